/*
 * Keeps the co-author rows in two lists: FRows, shown above the add button, and FSpare, hidden and
 * waiting for reuse. Adding takes a spare row or makes a new one, removing moves it back through
 * Detach, and both end in Relayout.
 */
#include "Frame.NftCoautors.h"

#include <algorithm>

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.KitButton.h"
#include "UI.NftRows.h"

TNftCoautorsFrame::TNftCoautorsFrame(QWidget* parent) : QWidget(parent) {
  FColumn = new QVBoxLayout(this);
  FColumn->setContentsMargins(0, 0, 0, 0);
  FColumn->setSpacing(0);
  AddAgentLayout = MakeNftAddRow(TUIText::AddAgent, AddButton, AddLabel);
  AddButton->OnClick = [this] { AddButtonClick(); };
  FColumn->addWidget(AddAgentLayout);
  Relayout();
}

void TNftCoautorsFrame::AddButtonClick() {
  TNftCoautorFrame* row;
  if (!FSpare.empty()) {
    row = FSpare.front();
    FSpare.erase(FSpare.begin());
  } else {
    row = new TNftCoautorFrame(this);
  }
  row->Reset();
  row->FOnRemoveClick = [this](TNftCoautorFrame* sender) { RemoveButtonClick(sender); };
  // The rows fill the column's first places, so the count before push_back is the add button's
  // index: with two rows the new one goes in at 2 and the button moves to 3.
  FColumn->insertWidget(static_cast<int>(FRows.size()), row);
  row->show();
  FRows.push_back(row);
  // Hiding the button at the third row is what keeps the limit; the count is not checked on entry.
  AddAgentLayout->setVisible(FRows.size() < kMaxRows);
  Relayout();
}

void TNftCoautorsFrame::RemoveButtonClick(QWidget* sender) {
  auto* row = dynamic_cast<TNftCoautorFrame*>(sender);
  if (row == nullptr || std::find(FRows.begin(), FRows.end(), row) == FRows.end()) return;
  Detach(row);
  AddAgentLayout->show();
  Relayout();
}

std::vector<TCoautor> TNftCoautorsFrame::GetCoautors() const {
  std::vector<TCoautor> coautors;
  for (const TNftCoautorFrame* row : FRows)
    if (row->IsExists()) coautors.push_back(row->GetCoautor());
  return coautors;
}

void TNftCoautorsFrame::Reset() {
  while (!FRows.empty()) Detach(FRows.front());
  AddAgentLayout->show();
  Relayout();
}

// The row must be in FRows, since erasing a row that was not found is undefined.
void TNftCoautorsFrame::Detach(TNftCoautorFrame* row) {
  FColumn->removeWidget(row);
  row->hide();
  FRows.erase(std::find(FRows.begin(), FRows.end(), row));
  FSpare.push_back(row);
}

void TNftCoautorsFrame::Relayout() { FitToContent(this, FColumn); }
