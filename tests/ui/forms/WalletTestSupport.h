#pragma once
// The bench of the wallet screens: an application core that formats amounts
// (up to 8 decimals for tokens, 6 for cloud coins, "." as separator), knows
// rates and names, and the UI core with the wallet navigation recorded. The
// screens are made by the real UI core through IUI.

#include <QCoreApplication>
#include <QTest>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "Form.Wallet.h"
#include "Form.Wallets.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.Format.h"
#include "WindowClick.h"

class TWalletCore : public TAppCoreDouble {
 public:
  // By (from, to); a missing rate is 0.
  std::map<std::pair<std::string, std::string>, long double> Rates;

  static std::string Amount(long double amount, int decimals, const std::string& symbol, bool withSymbol) {
    return FormatFixed(amount, 0, decimals, '.') + (withSymbol ? " " + symbol : "");
  }
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return Amount(amount, 8, symbol, withSymbol);
  }
  std::string FormatCloudAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return Amount(amount, 6, symbol, withSymbol);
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
  // A left click at the middle of `control`, at its place in the shown window.
  static void Tap(QWidget* control) { ClickThroughWindow(control); }

  std::shared_ptr<TWalletCore> Core = std::make_shared<TWalletCore>();
  std::unique_ptr<TWalletUICore> UI;
};
