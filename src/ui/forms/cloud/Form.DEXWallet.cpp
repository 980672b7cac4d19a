#include "Form.DEXWallet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

#include "App.Intf.h"
#include "Form.DEXCurrency.h"
#include "Forms.Palette.h"
#include "Lib.Format.h"
#include "Lib.FormatString.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.BaseForm.h"
#include "UI.ControlNames.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.MakeFigure.h"
#include "UI.SendingButton.h"
#include "UI.WalletImages.h"

namespace {

constexpr int kCoinDecimals = 10;
// The currency screen's amount for a balance not answered yet.
constexpr const char* kUnknownAmount = "-";

// While its balance is asked for, a coin says so; a coin whose balance
// nobody asks for (ETH) is not loading, and says it has no data until an
// answer comes by.
QString CoinAmountText(const TWallet& wallet) {
  if (!wallet.Waiting) return QString::fromStdString(FormatAmount(wallet.Amount, kCoinDecimals));
  return UIText(wallet.SourceBalance == TSourceBalance::Cloud ? TUIText::Loading : TUIText::NoDataYet);
}

// A plain float text with the user's decimal separator.
std::string LocaleFloatText(long double value) {
  std::string text = FloatToStrGeneral(value);
  for (char& c : text)
    if (c == '.') c = LocaleDecimalSeparator();
  return text;
}

// An item of the bottom bar, captioned as the exchange's other bars are; the
// item of this screen is drawn in the accent colour, as there.
TClickRectangle* MakeBarItem(TUIText textNumber, bool current = false) {
  auto* item = new TClickRectangle;
  item->FillColor = 0;
  auto* column = new QVBoxLayout(item);
  column->setContentsMargins(2, 0, 2, 0);
  QLabel* label = MakeLabel(nullptr, UIText(textNumber), kTypeSmall, current ? kAccent : kTextSecondary);
  SetTextWeightMedium(label);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(label);
  return item;
}

// The bottom bar's ground: the fill and the top hair line of the kit's tab
// bars, under items placed as this screen places them.
class TWalletBarGround : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ArgbColor(kSurface));
    painter.fillRect(QRect(0, 0, width(), 1), ArgbColor(kHairline));
  }
};

std::string CoinEmblem(const QString& symbol) {
  return ResourceNameOrDefault("wallet_emblem_" + symbol.toStdString(), "wallet_emblem_JXT");
}

}  // namespace

TDEXWalletItem::TDEXWalletItem(int tag, QWidget* parent) : TClickRectangle(parent), Tag(tag) {
  setFixedHeight(kHeight);
  FillColor = kWhite;
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  Text = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  SetTextWeightMedium(Text);
  TextAmountCrypto = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  TextAmountCrypto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* label : {Text, TextAmountCrypto}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(Text);
  line->addWidget(TextAmountCrypto, 1);
}

TDEXWalletForm::TDEXWalletForm() {
  setWindowTitle("Zentalor");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QVBoxLayout* rows = nullptr;
  TScrollBox* box = MakeVertScrollBox(rows, 0, 16, 0, 16);
  rows->setSpacing(8);
  column->addWidget(box, 1);

  auto* head = new QVBoxLayout;
  head->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  head->setSpacing(6);
  lblWallet = AddTextLabel(head, TUIText::Wallet, kTypeHeadline, kHeadline);
  SetTextWeightMedium(lblWallet);
  lblFAB = AddTextLabel(head, TUIText::FullAccountBalance, kTypeSmall, kSecondary);
  lblAmountCrypt = MakeFigure(nullptr, UIText(TUIText::Loading), kTypeHeadline, kHeadline);
  head->addWidget(lblAmountCrypt);
  lblAmountCurrency = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  lblAmountCurrency->hide();
  head->addWidget(lblAmountCurrency);
  AddDepositWithdraw(head, AddButton, lblAdd, ExtrButton, lblExtr);
  lblHEB = MakeLabel(nullptr, UIText(TUIText::HideEmptyBalances), kTypeSmall, kSecondary);
  AlphabeticallyText = MakeLabel(nullptr, UIText(TUIText::SortAlphabetically), kTypeSmall, kSecondary);
  for (QLabel* hidden : {lblHEB, AlphabeticallyText}) {
    hidden->hide();
    head->addWidget(hidden);
  }
  rows->addLayout(head);

  lstCrypto = new QWidget;
  auto* list = new QVBoxLayout(lstCrypto);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(1);
  const struct {
    TDEXWalletItem*& Item;
    const char* Symbol;
    TSourceBalance Source;
  } coins[] = {{lstJXT, "JXT", TSourceBalance::Blockchain},
               {lstBTC, "BTC", TSourceBalance::Cloud},
               {lstLTC, "LTC", TSourceBalance::Cloud},
               {lstETH, "ETH", TSourceBalance::None}};
  for (const auto& coin : coins) {
    TWallet wallet;
    wallet.Symbol = coin.Symbol;
    wallet.SourceBalance = coin.Source;
    Wallets.push_back(wallet);
    coin.Item = new TDEXWalletItem(static_cast<int>(Wallets.size()) - 1);
    TDEXWalletItem* item = coin.Item;
    item->OnClick = [this, item] { GuardedCall([this, item] { ItemClick(item); }); };
    list->addWidget(item);
    ShowItem(item->Tag);
  }
  rows->addWidget(lstCrypto);
  rows->addStretch();

  BottomBar = new TWalletBarGround;
  MarketItem = MakeBarItem(TUIText::Market);
  OrdersItem = MakeBarItem(TUIText::Orders);
  WalletsItem = MakeBarItem(TUIText::Wallet, true);
  for (TClickRectangle* item : {MarketItem, OrdersItem, WalletsItem}) item->setParent(BottomBar);
  MarketItem->OnClick = [] { GuardedCall([] { UI().ShowDEXExchanges(); }); };
  OrdersItem->OnClick = [] { GuardedCall([] { UI().ShowDEXOrders(); }); };
  // This screen: the item stays where it is.
  WalletsItem->OnClick = [] {};
  column->addWidget(BottomBar);

  mltvwDepositWithdraw = new QWidget(this);
  mltvwDepositWithdraw->hide();
  Deposit = new TWalletsReplenish(mltvwDepositWithdraw);
  Deposit->ClosedBar->ActionNameLabel->setText(UIText(TUIText::Deposit));
  Deposit->WalletAddressLabel->setText(UIText(TUIText::WalletAddress));
  Deposit->CopyAddressLabel->setText(UIText(TUIText::CopyAddress));
  Deposit->AttentionLabel->setText(UIText(TUIText::Attention));
  Deposit->CopyAddressRectangle->OnClick = [this] {
    if (IsScrollMoving(Deposit->VertScrollBox)) return;
    GuardedCall([this] { UI().Copy(Deposit->AddressValueLabel->text().toStdString()); });
    CloseDrawer();
  };
  Deposit->ClosedBar->BackButton->OnClick = [this] { CloseDrawer(); };
  Deposit->hide();

  Transfer = new TWalletsTransfer(mltvwDepositWithdraw);
  Transfer->ClosedBar->ActionNameLabel->setText(UIText(TUIText::TransferInNetwork));
  Transfer->AddressLabel->setText(UIText(TUIText::Address));
  SetPrompt(Transfer->EnterAddressEdit, TransferAddressPrompt());
  SetPrompt(Transfer->AmountEdit, UIText(TUIText::EnterAmount));
  Transfer->YouWillTransferLabel->setText(UIText(TUIText::YouWillTransfer));
  Transfer->EnterAddressEdit->clear();
  Transfer->AmountEdit->clear();
  Transfer->MaxLabel->OnClick = [this] {
    Transfer->AmountEdit->setText(QString::fromStdString(LocaleFloatText(FAmount)));
  };
  Transfer->TransferRectangle->OnClick = [this] { GuardedCall([this] { TransferClick(); }); };
  Transfer->ClosedBar->BackButton->OnClick = [this] { CloseDrawer(); };
  Transfer->hide();

  OnShow = [this] { GuardedCall([this] { RefreshBalances(); }); };
}

void TDEXWalletForm::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  const double side = std::floor(height() / kBottomBarPart);
  // Even gaps before, between and after the three items: the bar stands in
  // the middle of the screen.
  const double gap = (width() - 3 * side) / 4;
  BottomBar->setFixedHeight(static_cast<int>(side));
  int index = 0;
  for (TClickRectangle* item : {MarketItem, OrdersItem, WalletsItem}) {
    const double x = (index + 1) * gap + index * side;
    item->setGeometry(static_cast<int>(std::lround(x)), 0, static_cast<int>(side), static_cast<int>(side));
    ++index;
  }
  mltvwDepositWithdraw->setGeometry(rect());
  for (QWidget* panel : {static_cast<QWidget*>(Deposit), static_cast<QWidget*>(Transfer)})
    panel->setGeometry(mltvwDepositWithdraw->rect());
}

void TDEXWalletForm::ShowItem(int index) {
  const TWallet& wallet = Wallets[static_cast<size_t>(index)];
  TDEXWalletItem* item = Items()[static_cast<size_t>(index)];
  item->Text->setText(QString::fromStdString(wallet.Symbol));
  item->TextAmountCrypto->setText(CoinAmountText(wallet));
}

void TDEXWalletForm::RefreshBalances() {
  for (size_t index = 0; index < Wallets.size(); ++index) {
    TWallet& wallet = Wallets[index];
    if (wallet.SourceBalance == TSourceBalance::Blockchain) {
      wallet.Amount = AppCore().GetBalance(wallet.Symbol, false);
      wallet.Waiting = false;
    } else {
      // Until the answer, nothing of the balance shown before (perhaps of the
      // account before) stays to be shown or handed on.
      wallet.Waiting = true;
      wallet.Amount = 0;
      wallet.Address.clear();
      if (wallet.Symbol == "BTC") lblAmountCrypt->setText(UIText(TUIText::Loading));
      if (wallet.SourceBalance == TSourceBalance::Cloud) AppCore().CloudRequestBalance(wallet.Symbol);
    }
    ShowItem(static_cast<int>(index));
  }
}

void TDEXWalletForm::SetCloudBalance(const std::string& address, long double amount,
                                     const std::string& symbol) {
  for (size_t index = 0; index < Wallets.size(); ++index) {
    TWallet& wallet = Wallets[index];
    if (wallet.Symbol != symbol) continue;
    if (symbol == "BTC")
      lblAmountCrypt->setText(QString::fromStdString(FormatAmount(amount, kCoinDecimals) + " BTC"));
    wallet.Amount = amount;
    wallet.Address = address;
    wallet.Waiting = false;
    ShowItem(static_cast<int>(index));
  }
}

void TDEXWalletForm::ItemClick(const TDEXWalletItem* item) {
  const TWallet& wallet = Wallets[static_cast<size_t>(item->Tag)];
  // A balance still asked for goes on as the row shows it, unknown.
  const std::string amount = wallet.Waiting ? std::string(kUnknownAmount) : LocaleFloatText(wallet.Amount);
  UI().ShowDEXCurrency(wallet.Symbol, amount, wallet.Address);
}

void TDEXWalletForm::ShowDrawer(QWidget* panel) {
  panel->setGeometry(mltvwDepositWithdraw->rect());
  panel->show();
  mltvwDepositWithdraw->show();
  mltvwDepositWithdraw->raise();
}

void TDEXWalletForm::ShowDeposit(const TDEXWalletItem* item) {
  const TWallet& wallet = Wallets[static_cast<size_t>(item->Tag)];
  Deposit->AttentionDescriptionLabel->setText(QString::fromStdString(
      FormatString(GetUIText(TUIText::TransferOnlyCoinsToWallet), {item->Text->text().toStdString()})));
  Deposit->AddressValueLabel->setText(QString::fromStdString(wallet.Address));
  Deposit->EmblemImage->StyleLookup = CoinEmblem(item->Text->text());
  ShowDrawer(Deposit);
  Deposit->AttentionDescriptionLabelResized();
}

void TDEXWalletForm::ShowWithdraw(const TDEXWalletItem* item) {
  const TWallet& wallet = Wallets[static_cast<size_t>(item->Tag)];
  FSymbol = wallet.Symbol;
  FAmount = wallet.Amount;
  Transfer->SetSymbol(FSymbol, FSymbol, false);
  Transfer->AmountLabel->setText(QString::fromStdString("0 " + FSymbol));
  Transfer->TransferLabel->setText(UIText(TUIText::Transfer) + " " + QString::fromStdString(FSymbol));
  Transfer->EmblemImage->StyleLookup = CoinEmblem(item->Text->text());
  ShowDrawer(Transfer);
  Transfer->AmountToTransferLabelResized();
}

void TDEXWalletForm::TransferClick() {
  if (IsScrollMoving(Transfer->VertScrollBox)) return;
  // The drawer closes before the core is asked, so that a second tap finds no button.
  const std::string address = Transfer->EnterAddressEdit->text().toStdString();
  const std::string amount = Transfer->AmountEdit->text().toStdString();
  CloseDrawer();
  const long double value = ParseFloat(amount);
  // The drawer is gone: the toasts tell that the transfer went and when it is done.
  SendAnnounced([this, address, value] { AppCore().Transfer(FSymbol, address, value); });
}

void TDEXWalletForm::CloseDrawer() {
  ClearFormFocus(this);
  mltvwDepositWithdraw->hide();
  Deposit->hide();
  Transfer->hide();
}

void RegisterDEXWalletScreen() {
  RegisterScreen(TScreenSlot::DEXWallet, [] { return new TDEXWalletForm; });
}
