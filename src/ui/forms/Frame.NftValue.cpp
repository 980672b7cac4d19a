#include "Frame.NftValue.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"

TNftValueFrame::TNftValueFrame(QWidget* parent) : QWidget(parent) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 10, 0, 0);
  rows->setSpacing(6);
  auto* head = new QHBoxLayout;
  ParameterLabel = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  ClearButton = MakeNftRowClearButton();
  ClearButton->OnClick = [this] { ClearButtonClick(); };
  head->addWidget(ParameterLabel, 1);
  head->addWidget(ClearButton);
  rows->addLayout(head);
  ParameterEdit = MakeNftRowEdit({}, kMaxLength);
  rows->addWidget(ParameterEdit);
}

void TNftValueFrame::ClearButtonClick() {
  if (FOnRemoveClick) FOnRemoveClick(this);
}

void TNftValueFrame::SetPrompt(const std::string& text) {
  ::SetPrompt(ParameterEdit, QString::fromStdString(text));
}

void TNftValueFrame::SetParamName(const std::string& name) {
  FParamName = name;
  QString shown = QString::fromStdString(name);
  if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
  ParameterLabel->setText(shown);
}

std::string TNftValueFrame::GetValue() const { return ParameterEdit->text().trimmed().toStdString(); }

void TNftValueFrame::SetValue(const std::string& text) {
  ParameterEdit->setText(QString::fromStdString(text));
}
