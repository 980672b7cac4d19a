#pragma once
// The bench of the exchange's placement and wallet screens: a core that
// formats amounts (8 decimals for platform tokens, 10 for the rest, "."
// as separator) and knows platform balances, and the UI core with the
// exchange's navigation recorded. The screens are made through the UI core.

#include <map>

#include "Form.DEXCurrency.h"
#include "Form.DEXMarkets.h"
#include "Form.DEXWallet.h"
#include "Lib.Format.h"
#include "ShellFormsTestSupport.h"

class TTradeCore : public TShellCore {
 public:
  std::map<std::string, long double> Balances;
  // The end of each offer sent, kept off the journal: it is new at every call.
  std::vector<TDateTime> OfferEnds;

  static bool IsToken(const std::string& symbol) { return symbol == "JXT" || symbol == "QVX"; }
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return FormatFixed(amount, 0, IsToken(symbol) ? 8 : 10, '.') + (withSymbol ? " " + symbol : "");
  }
  long double GetBalance(const std::string& symbol, bool available) override {
    TShellCore::GetBalance(symbol, available);
    const auto it = Balances.find(symbol);
    return it == Balances.end() ? 0 : it->second;
  }
  void CloudCreateOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                        long double amount, long double ratio, TDateTime endDate) override {
    Record("CloudCreateOffer", direction, symbol1, symbol2, amount, ratio);
    OfferEnds.push_back(endDate);
  }
};

class TTradeUICore : public TShellUICore {
 public:
  using TUICore::ActivateScreen;
  using TUICore::RequireScreen;
  void ShowDEXExchanges() override { Calls.push_back("ShowDEXExchanges"); }
  void ShowDEXOrders() override { Calls.push_back("ShowDEXOrders"); }
  void ShowDEXCurrency(const std::string& symbol, const std::string& amount,
                       const std::string& address) override {
    Calls.push_back("ShowDEXCurrency " + symbol + " " + amount + " " + address);
  }
  void ShowToastMessage(const std::string& text) override { Calls.push_back("ShowToastMessage " + text); }
};

class DEXTradeTest : public ShellFormsTest {
 protected:
  void SetUp() override {
    ShellFormsTest::SetUp();
    SetAppCore(Trade);
    // The shell's UI core goes before this one comes: one UI core at a time.
    SetUI(nullptr);
    UI.reset();
    UI = std::make_unique<TTradeUICore>();
    SetUI(UI.get());
    Application().CreateStartForms();
    RegisterDEXMarketsScreen();
    RegisterDEXWalletScreen();
    RegisterDEXCurrencyScreen();
    Trade->Balances["JXT"] = 12.5;
  }
  TTradeUICore& TradeUI() { return static_cast<TTradeUICore&>(*UI); }
  // The core's calls of these names and the UI core's calls since the last look.
  std::vector<std::string> Sent(std::initializer_list<const char*> names) {
    std::vector<std::string> sent;
    for (const std::string& line : Trade->Journal)
      for (const char* name : names)
        if (line == name || line.starts_with(std::string(name) + ' ')) sent.push_back(line);
    for (const std::string& line : UI->Calls) sent.push_back("UI." + line);
    Trade->Journal.clear();
    UI->Calls.clear();
    return sent;
  }
  static TPair Pair(const std::string& symbol1, const std::string& symbol2, long double percent = 0) {
    TPair pair;
    pair.Symbol1 = symbol1;
    pair.Symbol2 = symbol2;
    pair.Ratio = 0.5;
    pair.Volume = 1200;
    pair.High = 0.6;
    pair.Low = 0.4;
    pair.Percent = percent;
    return pair;
  }
  // The placement screen for that pair, as the chart's buy (1) or sell (2) button opens it.
  TDEXMarketsForm* OpenPlacement(const TPair& pair, int32_t direction) {
    UI->TUICore::SetCloudPairsSummary({pair});
    UI->TUICore::SelectCloudPair(pair.Symbol1, pair.Symbol2);
    UI->TUICore::ShowDEXMarkets(direction);
    auto* form = dynamic_cast<TDEXMarketsForm*>(UI->ScreenForm(TScreenSlot::DEXMarkets));
    EXPECT_NE(form, nullptr);
    if (form != nullptr) form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
    QCoreApplication::processEvents();
    return form;
  }

  std::shared_ptr<TTradeCore> Trade = std::make_shared<TTradeCore>();
};
