#pragma once
// The bench of the wallet screens: an application core that formats amounts
// (up to 8 decimals for tokens, 6 for cloud coins, "." as separator), knows
// rates, names and the accounts that can be paid, answers the network's fees,
// game rules and addresses, and the UI core with the wallet navigation
// recorded. The screens are made by the real UI core through IUI.

#include <QCoreApplication>
#include <QTest>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

// Results carry UTF-8 text.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "Crypto.Address.h"
#include "Form.Wallet.h"
#include "Form.Wallets.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.Format.h"
#include "Smartcontract.Storage.Payments.h"
#include "Smartcontract.System.Utils.h"
#include "Smartcontract.Token.Payments.h"
#include "WindowClick.h"
#include "WindowWait.h"

class TWalletCore : public TAppCoreDouble {
 public:
  // By (from, to); a missing rate is 0.
  std::map<std::pair<std::string, std::string>, long double> Rates;
  // By the text typed; an account not listed is unknown.
  std::map<std::string, TReceiver> Receivers;

  static std::string Amount(long double amount, int decimals, const std::string& symbol, bool withSymbol) {
    return FormatFixed(amount, 0, decimals, '.') + (withSymbol ? " " + symbol : "");
  }
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return Amount(amount, 8, symbol, withSymbol);
  }
  std::string FormatCloudAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return Amount(amount, 6, symbol, withSymbol);
  }
  int GetTokenDecimals(const std::string&) override { return 8; }
  TReceiver FindReceiver(const std::string& receiver) override {
    Record("FindReceiver", receiver);
    const auto it = Receivers.find(receiver);
    return it == Receivers.end() ? TReceiver{} : it->second;
  }
  long double GetRate(const std::string& from, const std::string& to) override {
    const auto it = Rates.find({from, to});
    return it == Rates.end() ? 0 : it->second;
  }
  std::string GetTokenName(const std::string& symbol) override { return symbol + " token"; }
  std::string GetCloudTokenName(const std::string& symbol) override { return symbol + " coin"; }
  std::string GetCloudDisplaySymbol(const std::string& symbol) override {
    return symbol == "TRON_USDT" ? "USDT" : symbol;
  }
  // The fee of an account that pays for its new tokens.
  TFee CreationFee = {GetTokenPrice(1), GetTokenPaySymbol(1)};
  TFee GetTokenCreationFee() override { return CreationFee; }
  TFee GetUploadFee(int64_t fileSize) override {
    return {GetStoragePrice(fileSize, 1), GetStoragePaySymbol(1)};
  }
  long double GetGameMinBet(const std::string& currency) override { return GetMinBet(currency); }
  long double GetDiceWin(int32_t faces, long double stake) override { return CalcDiceWin(faces, stake); }
  std::string NewAccountAddress(int64_t accountID) override { return EncodeAccountAddress(accountID, 32); }
  int64_t GetAddressAccountID(const std::string& address) override { return DecodeAccountAddress(address); }
};

class TWalletUICore : public TRecordingUICore {
 public:
  using TUICore::ActivateScreen;
  using TUICore::RequireScreen;
  void ShowWallet(const std::string& symbol) override { Calls.push_back("ShowWallet " + symbol); }
  void ShowCloudWallet(const std::string& symbol) override { Calls.push_back("ShowCloudWallet " + symbol); }
  void ShowCloudWalletImmitation(const std::string& symbol, const std::string& name) override {
    Calls.push_back("ShowCloudWalletImmitation " + symbol + " " + name);
  }
  void Copy(const std::string& text) override { Calls.push_back("Copy " + text); }
  void ShowToastMessage(const std::string& text) override { Calls.push_back("ShowToastMessage " + text); }
  void ShowWalletsDeposit() override { Calls.push_back("ShowWalletsDeposit"); }
  void ShowTwoFA() override { Calls.push_back("ShowTwoFA"); }
  void ShowPopupMail() override { Calls.push_back("ShowPopupMail"); }
  void ShowReplenishItem() override { Calls.push_back("ShowReplenishItem"); }
  void ShowUnderConstruction() override { Calls.push_back("ShowUnderConstruction"); }
  void ShowDEXStart(const std::string& symbol, bool savePoint) override {
    Calls.push_back("ShowDEXStart " + symbol + (savePoint ? " true" : " false"));
  }
  void ShowTransactionDetails(const std::string& kind, const std::string& token, const std::string& amount,
                              const std::string& date, const std::string& address,
                              const std::string& hash) override {
    Calls.push_back("ShowTransactionDetails " + kind + " " + token + " " + amount + " " + address + " " +
                    hash);
  }
};

class WalletScreensTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    SetAppCore(Core);
    UI = MakeUI();
    SetUI(UI.get());
    RegisterWalletsScreen();
    RegisterWalletScreen();
    Application().CreateStartForms();
  }
  void TearDown() override {
    // Released screens are freed from the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UI.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetUI(nullptr);
    ClearScreenRegistry();
    SetAppCore(nullptr);
    FramesTest::TearDown();
  }
  // The UI core of the bench; a bench that records more navigation makes its own.
  virtual std::unique_ptr<TWalletUICore> MakeUI() { return std::make_unique<TWalletUICore>(); }
  // The wallets screen as the "Crypto" tab shows it on `network`.
  TWalletsForm* ShowWallets(const std::string& network) {
    UI->SetNetwork(network, nlohmann::json());
    UI->TUICore::ShowListWallet();
    return dynamic_cast<TWalletsForm*>(UI->ScreenForm(TScreenSlot::Wallets));
  }
  TWalletForm* ShowWallet(const std::string& symbol) {
    UI->TUICore::ShowWallet(symbol);
    return dynamic_cast<TWalletForm*>(UI->ScreenForm(TScreenSlot::Wallet));
  }
  // The transfer's question is shown over `form`.
  static bool QuestionShown(const TWalletForm* form) {
    TConfirmTransferFrame* frame = form->FConfirmTransferFrame;
    return frame != nullptr && frame->parentWidget() == form && !frame->isHidden();
  }
  // Opens the send panel of `form` and types the receiver and the amount.
  static void TypeTransfer(TWalletForm* form, const char* receiver, const char* amount) {
    Tap(form->TransferLayout);
    QTest::keyClicks(form->Transfer->EnterAddressEdit, receiver);
    QTest::keyClicks(form->Transfer->AmountEdit, amount);
  }
  // A left click at the middle of `control`, at its place in the shown window.
  static void Tap(QWidget* control) { ClickThroughWindow(control); }

  std::shared_ptr<TWalletCore> Core = std::make_shared<TWalletCore>();
  std::unique_ptr<TWalletUICore> UI;
};

// The text of the QR code that `qr` shows in `form` on the display, read
// from the screen's pixels once they are drawn; empty when none decodes
// within the window wait's cap.
inline std::string DecodeShownQRCode(QWidget& form, const QWidget* qr) {
  std::string text;
  WaitForWindowEvent([&] {
    const QRect area(qr->mapTo(&form, QPoint(0, 0)), qr->size());
    const QImage shot = DisplayShot(form).copy(area).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(shot.constBits(), shot.width(), shot.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(shot.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (result.isValid()) text = result.text();
    return result.isValid();
  });
  return text;
}
