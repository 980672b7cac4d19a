#include "Form.WalletsItemReplenish.h"

#include <QHBoxLayout>

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.Resources.h"
#include "UI.WalletImages.h"
#include "UI.WalletsPages.h"

TWalletsItemReplenishForm::TWalletsItemReplenishForm() {
  QVBoxLayout* rows = nullptr;
  Rectangle1 = MakeWalletsPage(this, "Bitcoin", false, rows);
  lblCoin = MakeLabel(nullptr, UIText(TUIText::Wallet), kTypeBody, kSecondary);
  lblAmount = MakeLabel(nullptr, UIText(TUIText::Amount), kTypeHeadline, kHeadline);
  lblAmountDoll = MakeLabel(
      nullptr, QString::fromStdString(GetUIText(TUIText::Amount) + " " + GetUIText(TUIText::InLower) + " $"),
      kTypeSmall, kSecondary);
  for (QLabel* label : {lblCoin, lblAmount, lblAmountDoll}) rows->addWidget(label);
  Rectangle2 = new QWidget;
  auto* design = new QHBoxLayout(Rectangle2);
  design->setContentsMargins(0, 0, 0, 0);
  const std::string emblem =
      ResourceNameOrDefault(TSymbolResource::CreateBySymbol("BTC", true).Image, "wallet_emblem_JXT");
  auto* symbol = new TImagePanel(nullptr, emblem);
  symbol->setFixedSize(32, 32);
  design->addWidget(symbol);
  design->addWidget(MakeLabel(nullptr, "BTC", kTypeBody, kHeadline), 1);
  rows->addWidget(Rectangle2);
  WalletsReplenish = new TWalletsReplenish;
  WalletsReplenish->ClosedBar->hide();
  WalletsReplenish->EmblemImage->StyleLookup = emblem;
  WalletsReplenish->WalletAddressLabel->setText(UIText(TUIText::BTCWalletAddress));
  WalletsReplenish->CopyAddressLabel->setText(UIText(TUIText::CopyAddress));
  WalletsReplenish->AttentionLabel->setText(UIText(TUIText::Attention));
  WalletsReplenish->AttentionDescriptionLabel->setText(
      QString::fromStdString(FormatUIText(TUIText::TransferOnlyCoinsToWallet, {"BTC"})));
  WalletsReplenish->CopyAddressRectangle->OnClick = [this] { CopyAddress(); };
  // This chain is never given an address: there is none to wait for, and
  // none to copy.
  WalletsReplenish->AddressValueLabel->setText(kNoValue);
  WalletsReplenish->CopyAddressRectangle->setEnabled(false);
  WalletsReplenish->setMinimumHeight(480);
  rows->addWidget(WalletsReplenish);
  rows->addStretch();
}

void TWalletsItemReplenishForm::CopyAddress() { UI().ShowListWallet(); }

void RegisterWalletsItemReplenishScreen() {
  RegisterScreen(TScreenSlot::WalletsItemReplenish, [] { return new TWalletsItemReplenishForm; });
}
