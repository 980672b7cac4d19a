#pragma once
// The main menu's tests: a core that formats amounts plainly ("5 QVX"), knows
// dollar rates by ticker, stakes QVX and can answer the menu's asks for the
// account's stake, payment requests and hidden wallets, and a UI core that
// notes the navigation calls of the menu and its frames.

#include <map>
#include <sstream>

#include "FramesRecordingUI.h"

class TMenuCore : public TAppCoreDouble {
 public:
  std::map<std::string, long double> Rates;
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    TAppCoreDouble::FormatAmount(symbol, amount, withSymbol);
    std::ostringstream text;
    text << static_cast<double>(amount);
    if (withSymbol) text << ' ' << symbol;
    return text.str();
  }
  long double GetRate(const std::string& symbolFrom, const std::string& symbolTo) override {
    TAppCoreDouble::GetRate(symbolFrom, symbolTo);
    const auto it = Rates.find(symbolFrom);
    return symbolTo == "USD" && it != Rates.end() ? it->second : 0;
  }
  std::string GetStakingSymbol() override {
    TAppCoreDouble::GetStakingSymbol();
    return "QVX";
  }
  // While `Answers` holds, the account's stake, payment requests and hidden
  // wallets are answered at once to the screens' asks, as the real core does.
  bool Answers = false;
  long double Staked = 0;
  TPayments Payments;
  std::string Hidden;
  void UpdateStaking() override {
    TAppCoreDouble::UpdateStaking();
    if (Answers) UI().SetStakingBalance("QVX", Staked);
  }
  void UpdatePayments() override {
    TAppCoreDouble::UpdatePayments();
    if (Answers) UI().DoContractPayments(Payments);
  }
  void UpdateWallets() override {
    TAppCoreDouble::UpdateWallets();
    if (Answers) UI().DoChangeHiddenWallets(Hidden);
  }
};

class TMenuUICore : public TRecordingUICore {
 public:
  void ShowNetworkInit() override { Calls.push_back("ShowNetworkInit"); }
  void ShowWallet(const std::string& symbol) override { Calls.push_back("ShowWallet " + symbol); }
  void ShowStorage() override { Calls.push_back("ShowStorage"); }
  void ShowStorageSettings() override { Calls.push_back("ShowStorageSettings"); }
  void ShowDEXStart(const std::string& symbolBase, bool savePointFlag) override {
    Calls.push_back("ShowDEXStart '" + symbolBase + "' " + (savePointFlag ? "true" : "false"));
  }
  void ShowImportQVX() override { Calls.push_back("ShowImportQVX"); }
  void ShowGameCoin() override { Calls.push_back("ShowGameCoin"); }
  void ShowZPayments() override { Calls.push_back("ShowZPayments"); }
  void ShowStakingList() override { Calls.push_back("ShowStakingList"); }
  void ShowPaymentPaid(const TPayment& payment) override {
    Calls.push_back("ShowPaymentPaid " + std::to_string(payment.ID));
  }
  void ShowTransactionDetails(const std::string& kind, const std::string& token, const std::string& amount,
                              const std::string& date, const std::string& address,
                              const std::string& hash) override {
    Calls.push_back("ShowTransactionDetails " + kind + '|' + token + '|' + amount + '|' + date + '|' +
                    address + '|' + hash);
  }
};

// Installs the two for a case.
struct TMenuScope {
  TMenuScope() {
    SetAppCore(Core);
    SetUI(UI.get());
  }
  ~TMenuScope() {
    SetUI(nullptr);
    UI.reset();
    SetAppCore(nullptr);
  }
  std::shared_ptr<TMenuCore> Core = std::make_shared<TMenuCore>();
  std::unique_ptr<TMenuUICore> UI = std::make_unique<TMenuUICore>();
};
