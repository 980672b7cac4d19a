/*
 * Builds the page of one coin in the exchange's wallet and switches it between two states. The
 * constructor creates the details block hidden and the empty state beside it; SetInfo fills the
 * labels, picks the emblem and swaps the two. The Deposit and Withdraw pair comes from a helper
 * that other wallet screens call too, so a change there reaches them as well.
 */
#include "Form.DEXCurrency.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Forms.Palette.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.WalletImages.h"

// The four references are outputs: what the caller's pointers held before is overwritten. The
// widgets get their parent from the layout they are added to.
void AddDepositWithdraw(QBoxLayout* column, TClickRectangle*& add, QLabel*& addLabel, TClickRectangle*& extr,
                        QLabel*& extrLabel) {
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  add = new TClickRectangle;
  addLabel = SetUpTextButton(add, UIText(TUIText::DepositAction), kAccent, kWhite);
  extr = new TClickRectangle;
  extrLabel = SetUpTextButton(extr, UIText(TUIText::Withdraw), kWhite, kAccent);
  extr->StrokeColor = kStroke;
  buttons->addWidget(add, 1);
  buttons->addWidget(extr, 1);
  // The balance above them is the screen's figure: the buttons keep clear
  // of it whatever the column's own spacing.
  column->addSpacing(kSpaceLarge - column->spacing());
  column->addLayout(buttons);
}

TDEXCurrency::TDEXCurrency() {
  setWindowTitle("Zentalor");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kScreenMargin, 12, kScreenMargin, 20);
  column->setSpacing(10);
  Layout24 = new TClickRectangle;
  // An ARGB of 0 has no opacity, so the tap area shows just its text.
  Layout24->FillColor = 0;
  auto* back = new QHBoxLayout(Layout24);
  back->setContentsMargins(0, 4, 0, 4);
  QLabel* backText = MakeLabel(nullptr, UIText(TUIText::Back), kTypeBody, kAccent);
  // Presses pass through the label to Layout24, which holds the click handler.
  backText->setAttribute(Qt::WA_TransparentForMouseEvents);
  back->addWidget(backText);
  Layout24->OnClick = [] { UI().Backward(); };
  column->addWidget(Layout24, 0, Qt::AlignLeft);
  lblWallet = AddTextLabel(column, TUIText::Balance, kTypeHeadline, kHeadline);
  SetTextWeightMedium(lblWallet);

  // The coin's details, until SetInfo names the coin an empty state instead.
  Details = new QWidget;
  auto* details = new QVBoxLayout(Details);
  details->setContentsMargins(0, 0, 0, 0);
  details->setSpacing(10);
  auto* coin = new QHBoxLayout;
  coin->setSpacing(12);
  glyphCurrency = new TImagePanel;
  glyphCurrency->setFixedSize(40, 40);
  lblName = MakeLabel(nullptr, {}, kTypeTitle, kHeadline);
  SetTextWeightMedium(lblName);
  coin->addWidget(glyphCurrency);
  coin->addWidget(lblName, 1);
  details->addLayout(coin);
  lblSumm = AddTextLabel(details, TUIText::Total, kTypeSmall, kSecondary);
  lblSummAmount = MakeLabel(nullptr, {}, kTypeHeadline, kHeadline);
  details->addWidget(lblSummAmount);
  AddDepositWithdraw(details, AddButton, lblAdd, ExtrButton, lblExtr);
  column->addWidget(Details);
  Details->hide();
  NoInfoState = new TEmptyStateFrame("dex", UIText(TUIText::NoInfo));
  column->addWidget(NoInfoState);
  column->addStretch();
}

void TDEXCurrency::SetInfo(const std::string& symbol, const std::string& amount, const std::string& address) {
  lblName->setText(QString::fromStdString(symbol));
  // BTC gives 2 and its own emblem; another symbol, say LTC, gives 1 and the JXT emblem.
  GlyphImageIndex = symbol == "BTC" ? 2 : 1;
  glyphCurrency->StyleLookup = ResourceNameOrDefault(
      GlyphImageIndex == 2 ? "cloud_emblem_BTC" : "wallet_emblem_JXT", "wallet_emblem_JXT");
  glyphCurrency->update();
  lblSummAmount->setText(QString::fromStdString(amount));
  AddressCrypto = address;
  // Set on every call, so that a page reused after JXT gets its Withdraw button back.
  ExtrButton->setVisible(symbol != "JXT");
  NoInfoState->hide();
  Details->show();
}

void RegisterDEXCurrencyScreen() {
  RegisterScreen(TScreenSlot::DEXCurrency, [] { return new TDEXCurrency; });
}
