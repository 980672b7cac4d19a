/*
 * Shows the pairs about to be created in a sheet, with the continue and back buttons below the
 * scrolled part. Each call that sets the pairs keeps a copy of them and of the configuration,
 * discards the old rows and builds new ones. The layout of the pairs area is the one record of
 * which rows exist.
 */
#include "Frame.ZToken.CreatePairs.h"

#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.TokenScreens.h"

TCreatePairsFrame::TCreatePairsFrame(QWidget* parent)
    : TDrawerPanel(parent, kCornerTopLeft | kCornerTopRight) {
  ClosedBar->ActionNameLabel->setText(UIText(TUIText::CreatePairs));
  SetTextWeightMedium(ClosedBar->ActionNameLabel);
  Rows->addSpacing(16);
  YouWillTradeLabel = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  YouWillTradeLabel->setWordWrap(true);
  SetTextWeightMedium(YouWillTradeLabel);
  Rows->addWidget(YouWillTradeLabel);
  Rows->addSpacing(8);
  CheckPairsText = MakeLabel(nullptr, UIText(TUIText::CheckPairsBeforeSubmitting), kTypeSmall, kSecondary);
  CheckPairsText->setWordWrap(true);
  Rows->addWidget(CheckPairsText);
  Rows->addSpacing(16);
  PairsLayout = new QWidget;
  auto* pairs = new QVBoxLayout(PairsLayout);
  pairs->setContentsMargins(0, 0, 0, 0);
  pairs->setSpacing(0);
  Rows->addWidget(PairsLayout);
  Rows->addStretch();
  VertScrollBox->SetEndOnWholeRow(true);
  // Continue and Back are pinned under the pairs, which scroll when their
  // texts run long: the fold never cuts the way out of the sheet.
  auto* buttons = new QWidget;
  auto* column = new QVBoxLayout(buttons);
  column->setContentsMargins(20, kSpaceLarge, 20, 20);
  column->setSpacing(10);
  ContinueRectangle = new TClickRectangle;
  ContinueLabel = SetUpTextButton(ContinueRectangle, UIText(TUIText::ButtonContinue), kAccent, kWhite);
  column->addWidget(ContinueRectangle);
  BackRectangle = new TClickRectangle;
  BackLabel = SetUpTextButton(BackRectangle, UIText(TUIText::Back), kAccentFaint, kAccent);
  column->addWidget(BackRectangle);
  MainRectangle->layout()->addWidget(buttons);
}

// Rows are recognised by their type, so anything else in the layout is skipped. The result is a
// separate list, which lets the caller take rows out of the layout while looping over it.
std::vector<TZMyPairItemFrame*> TCreatePairsFrame::PairRows() const {
  std::vector<TZMyPairItemFrame*> rows;
  QLayout* pairs = PairsLayout->layout();
  for (int i = 0; i < pairs->count(); ++i)
    if (auto* row = dynamic_cast<TZMyPairItemFrame*>(pairs->itemAt(i)->widget())) rows.push_back(row);
  return rows;
}

void TCreatePairsFrame::SetMyPairs(const TDexTokens& tokens, const TDexConfig& config) {
  FDexTokens = tokens;
  FDexConfig = config;
  // The title names only the first pair's token, so the pairs are expected to share it. An empty
  // list gives an empty name and no rows.
  const std::string token = tokens.empty() ? std::string() : tokens.front().Token;
  YouWillTradeLabel->setText(QString::fromStdString(FormatUIText(TUIText::YouWillTradeWith, {token})));
  for (TZMyPairItemFrame* row : PairRows()) {
    row->hide();
    // Dropping the parent takes the row out of the layout at once, while the deletion itself waits
    // for the event loop.
    row->setParent(nullptr);
    row->deleteLater();
  }
  std::vector<TZMyPairItemFrame*> rows;
  for (const TDexToken& pair : tokens) {
    auto* row = new TZMyPairItemFrame(PairsLayout);
    // The index is not reset here, so new rows do not reuse the names of those just removed.
    row->setObjectName(QString("MyPairItemFrame%1").arg(FNameIndex++));
    row->SetToken(pair);
    PairsLayout->layout()->addWidget(row);
    rows.push_back(row);
  }
  // The corners depend on a row's position and on the total, so they are set once all rows exist.
  for (size_t i = 0; i < rows.size(); ++i) rows[i]->SetCorners(PairRowCorners(i, rows.size()));
  ShowRowSeparators(PairsLayout, rows);
}
