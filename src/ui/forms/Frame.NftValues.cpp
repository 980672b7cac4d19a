#include "Frame.NftValues.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Lib.UIText.h"
#include "UI.KitButton.h"

namespace {

std::string ParameterNumber(size_t number) {
  return FormatUIText(TUIText::ParameterNumber, {"#" + std::to_string(number)});
}

}  // namespace

TNftValuesFrame::TNftValuesFrame(QWidget* parent) : QWidget(parent) {
  FColumn = new QVBoxLayout(this);
  FColumn->setContentsMargins(0, 0, 0, 0);
  FColumn->setSpacing(0);
  AddValueLayout = MakeNftAddRow(TUIText::AddParameter, AddButton, AddLabel);
  AddButton->OnClick = [this] { AddButtonClick(); };
  FColumn->addWidget(AddValueLayout);
  AddValueLayout->setVisible(FCanChange);
  FitToContent(this, FColumn);
}

void TNftValuesFrame::SetCanChange(bool value) {
  FCanChange = value;
  AddValueLayout->setVisible(FCanChange && FRows.size() < kMaxRows);
  for (TNftValueFrame* row : FRows) row->ClearButton->setVisible(FCanChange);
  FitToContent(this, FColumn);
}

void TNftValuesFrame::AddButtonClick() { AddRow({}, GetUIText(TUIText::EnterParameterName)); }

void TNftValuesFrame::AddRow(const std::string& name, const std::string& prompt) {
  TNftValueFrame* row;
  if (!FSpare.empty()) {
    row = FSpare.front();
    FSpare.erase(FSpare.begin());
  } else {
    row = new TNftValueFrame(this);
  }
  row->FOnRemoveClick = [this](TNftValueFrame* sender) { RemoveButtonClick(sender); };
  FColumn->insertWidget(static_cast<int>(FRows.size()), row);
  FRows.push_back(row);
  row->SetPrompt(prompt);
  row->SetParamName(name);
  row->SetValue({});
  row->ClearButton->setVisible(FCanChange);
  row->show();
  AddValueLayout->setVisible(FCanChange && FRows.size() < kMaxRows);
  Renumber();
  FitToContent(this, FColumn);
}

void TNftValuesFrame::RemoveButtonClick(QWidget* sender) {
  auto* row = dynamic_cast<TNftValueFrame*>(sender);
  if (row == nullptr || std::find(FRows.begin(), FRows.end(), row) == FRows.end()) return;
  Detach(row);
  AddValueLayout->setVisible(FCanChange);
  Renumber();
  FitToContent(this, FColumn);
}

void TNftValuesFrame::Reset() {
  while (!FRows.empty()) Detach(FRows.front());
  AddValueLayout->setVisible(FCanChange);
  FitToContent(this, FColumn);
}

void TNftValuesFrame::Detach(TNftValueFrame* row) {
  FColumn->removeWidget(row);
  row->hide();
  FRows.erase(std::find(FRows.begin(), FRows.end(), row));
  FSpare.push_back(row);
}

void TNftValuesFrame::Renumber() {
  if (!FCanChange) return;
  for (size_t i = 0; i < FRows.size(); ++i) FRows[i]->SetParamName(ParameterNumber(i + 1));
}

std::string TNftValuesFrame::ParameterJSON(bool keyEveryRow) const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  char key = 'a';
  for (const TNftValueFrame* row : FRows) {
    const std::string text = row->GetValue();
    if (!text.empty()) object[std::string(1, key)] = text;
    if (keyEveryRow || !text.empty()) ++key;
  }
  // Compact, with every character outside ASCII as \uXXXX.
  return object.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

std::string TNftValuesFrame::GetKeys() const { return ParameterJSON(false); }

std::string TNftValuesFrame::GetValues() const { return ParameterJSON(true); }

void TNftValuesFrame::SetKeys(const std::string& text) {
  Reset();
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(text, nullptr, false);
  std::vector<std::string> names;
  if (object.is_object()) {
    for (const auto& [key, value] : object.items())
      names.push_back(value.is_string() ? value.get<std::string>() : value.dump());
  } else if (!text.empty()) {
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
      names.push_back(text.substr(start, comma - start));
    names.push_back(text.substr(start));
  } else {
    names.push_back(ParameterNumber(1));
  }
  // Never more rows than the list holds, whatever the chain's text.
  if (names.size() > kMaxRows) names.resize(kMaxRows);
  for (const std::string& name : names) AddRow(name, GetUIText(TUIText::EnterParameterValue));
}
