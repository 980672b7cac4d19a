#include "Form.CoinWallet.h"

#include <QCloseEvent>
#include <algorithm>
#include <limits>

#include "App.Intf.h"
#include "Cloud.Coins.h"
#include "Lib.Format.h"
#include "Lib.Math.h"
#include "Lib.UIText.h"
#include "UI.ControlNames.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.QRCode.h"
#include "UI.SendingButton.h"

TCoinWalletForm::TCoinWalletForm() {
  FRowTouchFeedback = false;
  // Receivers are outside addresses only: no account IDs here.
  SetPrompt(Transfer->EnterAddressEdit, UIText(TUIText::EnterWalletAddress));
  Transfer->FeeLabel->setText(UIText(TUIText::Fee));
  SetPrompt(Transfer->FeeEdit, UIText(TUIText::EnterFee));
  Transfer->FeeEdit->clear();
}

void TCoinWalletForm::SetImitation(bool imitation) { TWalletForm::SetImitation(imitation); }

void TCoinWalletForm::SetSymbol(const std::string& symbol, const std::string& symbolName) {
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
  FSymbol = symbol;
  // The rows of the coin (or the account) shown before are not this card's.
  ShowRows({}, 0);
  if (FIsImitation) {
    TakeSymbolLook(true, &TSymbolResource::Back);
    SetCaption(symbolName);
    ShowImitationBalance();
    return;
  }
  FHistoryAnswered = false;
  // The address, and with it the history, comes with the balance.
  LastTransaction->ShowLoading();
  SetAddress({}, false);
  TakeSymbolLook(true, &TSymbolResource::Background);
  SetCaption(AppCore().GetCloudTokenName(symbol));
  Deposit->AttentionDescriptionLabel->setText(QString::fromStdString(
      FormatUIText(TUIText::TransferOnlyCoinsToWallet, {AppCore().GetCloudDisplaySymbol(symbol)})));
  Deposit->AttentionDescriptionLabelResized();
  AccountBalanceValueLabel->clear();
  AccountDollarsBalanceValueLabel->clear();
  ShowBalanceLoading(true);
  ShowCoinActions(false);
  FAmount = 0;
  FFeeSymbol = CloudFeeSymbol(symbol);
  Transfer->SetSymbol(symbol, FFeeSymbol, true);
  // The fee of the coin shown before is not this one's: empty, and refused,
  // until the exchange names it; 0 where the exchange takes none.
  Transfer->FeeEdit->clear();
  if (FFeeSymbol.empty())
    Transfer->SetCommissionValue({}, 0);
  else
    Transfer->FeeEditChange();
  AppCore().CloudRequestBalance(symbol);
  if (!FFeeSymbol.empty() && FFeeSymbol != symbol) AppCore().CloudRequestBalance(FFeeSymbol);
  AppCore().CloudRequestCommission();
}

void TCoinWalletForm::SetCloudBalance(const std::string& symbol, const std::string& address,
                                      long double amount) {
  if (FIsImitation) return;
  if (symbol == FSymbol) {
    SetAddress(address, true);
    FAmount = amount;
    AccountBalanceValueLabel->setText(
        QString::fromStdString(AppCore().FormatCloudAmount(symbol, amount, true)));
    ShowBalanceLoading(false);
    ShowCoinActions(true);
    const long double rate = AppCore().GetRate(symbol, "USD");
    AccountDollarsBalanceValueLabel->setText(
        QString::fromStdString(rate > 0 ? FormatDollars(rate * amount) : GetUIText(TUIText::NoRate)));
  }
  Transfer->SetBalance(symbol, amount);
}

void TCoinWalletForm::ShowCoinActions(bool answered) {
  // The deposit address and the balance to send from both come with the
  // balance; the exchange screen needs neither.
  for (TClickRectangle* button : {DepositLayout, TransferLayout}) button->setEnabled(answered);
}

void TCoinWalletForm::SetAddress(const std::string& address, bool answered) {
  FAddressReceived = !address.empty();
  FWalletAddress = FAddressReceived ? address : GetUIText(TUIText::AddressNotReceived);
  ShowAddress(FAddressReceived);
  const bool asked = FAddressReceived && CloudCoinHasHistory(FSymbol);
  // Until its first answer the list is loading, not empty; a list already
  // answered stays until the next answer replaces it.
  if (answered && !FHistoryAnswered && !asked) LastTransaction->SetEmpty(true);
  if (asked) AppCore().GetWalletTransactions(address, FSymbol);
}

void TCoinWalletForm::ShowAddress(bool received) {
  Deposit->QRcodeImageLayout->setVisible(received);
  Deposit->EmblemImage->setVisible(!received);
  Deposit->AddressValueLabel->setText(QString::fromStdString(FWalletAddress));
  Deposit->CopyAddressRectangle->setEnabled(received);
  if (!received) return;
  // To the far edges: every module of the code lands in the picture.
  FBitmap = PaintQRModulesToEdges(EncodeQRModules(FWalletAddress, kQuietZone), kQRSize);
  Deposit->SetBitmap(FBitmap);
}

void TCoinWalletForm::SetCloudCommission(long double commissionBTC, long double commissionLTC,
                                         long double commissionETH) {
  if (FIsImitation) return;
  const TCloudFee fee = CloudWithdrawalFee(FSymbol, commissionBTC, commissionLTC, commissionETH);
  Transfer->SetCommissionValue(fee.Symbol, fee.Amount);
}

void TCoinWalletForm::ShowWait(bool wait) {
  if (wait || FIsImitation || !DrawerShown() || Deposit->isHidden()) return;
  if (FAddressReceived)
    ShowAddress(true);
  else
    Deposit->AddressValueLabel->setText(QString::fromStdString(FWalletAddress));
}

void TCoinWalletForm::DoUpdateLastTransactions(const std::string&,
                                               const Balances::TTransactions& transactions) {
  if (FIsImitation) return;
  FHistoryAnswered = true;
  ShowRows(transactions, std::numeric_limits<int>::max());
}

void TCoinWalletForm::ShowTransactionsFailed(const std::string& symbol, const std::string&) {
  // The failure of another coin's history is not this card's.
  if (FIsImitation || symbol != FSymbol) return;
  LastTransaction->ShowFailed();
}

void TCoinWalletForm::MaxLabelClick() {
  // A fee in another ticker comes from that balance, not from this one.
  const long double fee =
      FFeeSymbol == FSymbol ? ParseFloatDef(Transfer->FeeEdit->text().toStdString(), 0) : 0;
  // A fee above the balance leaves nothing to send, never a debt.
  Transfer->SetAmountValue(std::max<long double>(FAmount - fee, 0));
}

void TCoinWalletForm::TransferRectangleClick() {
  if (IsScrollMoving(Transfer->VertScrollBox) || !Transfer->CheckAmount()) return;
  // The question shows the amount with the coin's decimals: one with more
  // digits would be confirmed as one amount and signed as another.
  const long double amount = Transfer->FAmountValue;
  const std::string shown = AppCore().FormatCloudAmount(FSymbol, amount, false);
  const size_t point = shown.find_first_not_of("-0123456789");
  const int shownDigits = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
  Require(FractionDigits(amount) <= shownDigits, TooManyDecimalsText(FSymbol));
  ConfirmFrame(ResourceNameOrDefault(FRes.Image, "wallet_emblem_JXT"))
      ->StartConfirm(this, FSymbol, Transfer->EnterAddressEdit->text().toStdString(), amount);
}

void TCoinWalletForm::ConfirmRectangleClick() {
  // Disabled first: a second press cannot withdraw twice, and a refusal
  // (raised by the core) leaves the question shown with the button disabled.
  FConfirmTransferFrame->ConfirmRectangle->setEnabled(false);
  // The question closes: the toasts tell that the withdrawal went and when the exchange took it.
  SendAnnounced([this] {
    AppCore().CloudTransfer(FSymbol, Transfer->EnterAddressEdit->text().toStdString(), Transfer->FAmountValue,
                            Transfer->FCommissionValue, kWithdrawConfirms);
  });
  FConfirmTransferFrame->Hide();
  Transfer->EnterAddressEdit->clearFocus();
  Transfer->AmountEdit->clearFocus();
  CloseMultiView();
  AppCore().CloudRequestBalance(FSymbol);
}

void TCoinWalletForm::closeEvent(QCloseEvent* event) { TBaseForm::closeEvent(event); }

void RegisterCoinWalletScreen() {
  RegisterScreen(TScreenSlot::CoinWallet, [] { return new TCoinWalletForm; });
}
