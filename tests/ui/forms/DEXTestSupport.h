#pragma once
// What the DEX screen tests share: the UI core with the DEX screens' calls
// recorded instead of performed, and a core whose readiness, favourites and
// amounts a case sets.

#include <QCoreApplication>
#include <QVBoxLayout>
#include <iomanip>
#include <sstream>

#include "Lib.UIText.h"
#include "ShellFormsTestSupport.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "WindowClick.h"

inline std::string PairText(const TDexPair& pair) { return pair.SymbolBase + "/" + pair.SymbolCounter; }

// An order of the user created on 15 March 2023 at 12:00, not closed.
inline TDexInfoOrder DexInfoOrder(int32_t id, const std::string& side, int32_t status, long double amount,
                                  long double balance, long double price) {
  TDexInfoOrder order;
  order.ID = id;
  order.Side = side;
  order.Status = status;
  order.Amount = amount;
  order.Balance = balance;
  order.Price = price;
  // A date counted in days, with the time as the fraction: 45000 days after 30 December 1899 is 15
  // March 2023, and .5 is noon.
  order.dtCreate = 45000.5;
  return order;
}

// The overrides do not call the base class, so no screen opens. Tests compare these lines as whole
// strings, so a change of wording here breaks them.
class TDEXUICore : public TShellUICore {
 public:
  void ShowDEXSafeStart(const TDexPair& pair) override {
    Calls.push_back("ShowDEXSafeStart " + PairText(pair));
  }
  void ShowDEXTrades(const TDexPair& pair, bool orderType) override {
    Calls.push_back("ShowDEXTrades " + PairText(pair) + (orderType ? " true" : " false"));
  }
  void ShowListICOSafe(const TDexPair& pair, bool savePoint) override {
    Calls.push_back("ShowListICOSafe " + PairText(pair) + (savePoint ? " true" : " false"));
  }
  void ShowDEXTradeInfo(const TDexInfoOrder& order, const TDexPair& pair) override {
    Calls.push_back("ShowDEXTradeInfo " + std::to_string(order.ID) + " " + PairText(pair));
  }
  void SetDEXMarketToken(const std::string& symbol) override {
    // The quotes keep an empty symbol visible in the recorded line.
    Calls.push_back("SetDEXMarketToken \"" + symbol + "\"");
  }
  void SetDexCanceledOrder(int32_t orderID) override {
    Calls.push_back("SetDexCanceledOrder " + std::to_string(orderID));
  }
  void SetDEXOrderData(const TDexPair& pair, const TDexLineBook& line) override {
    // A stream prints six significant digits and no trailing zeros: 2 stays "2", but 1234.5678
    // becomes "1234.57".
    std::ostringstream text;
    text << "SetDEXOrderData " << PairText(pair) << ' ' << line.Amount << ' ' << line.Price;
    Calls.push_back(text.str());
  }
  void SetDEXOrderPrice(long double price) override {
    std::ostringstream text;
    text << "SetDEXOrderPrice " << price;
    Calls.push_back(text.str());
  }
  void SetFirstConnection() override { Calls.push_back("SetFirstConnection"); }
  void CheckDEXClosing() override { Calls.push_back("CheckDEXClosing"); }
  void SetDEXHistoryFilter(const TDexFilterOrder& filter) override {
    // Only the pair and the two sides are recorded; a filter with both sides set ends in " buy
    // sell".
    Calls.push_back("SetDEXHistoryFilter \"" + filter.Pair + "\"" + (filter.CheckBuy ? " buy" : "") +
                    (filter.CheckSell ? " sell" : ""));
  }
};

// Each override first calls the base class, drops any result it gives, and then answers from the
// fields here.
class TDEXCore : public TShellCore {
 public:
  bool Ready = true;
  std::string Favourites;
  bool IsDEXReady() override {
    TShellCore::IsDEXReady();
    return Ready;
  }
  std::string GetFavoriteDEXPairs() override {
    TShellCore::GetFavoriteDEXPairs();
    return Favourites;
  }
  // The filter of the last order request.
  TDexFilterOrder LastFilter;
  void DEXRequestActiveOrders(const TDexFilterOrder& filter) override {
    TShellCore::DEXRequestActiveOrders(filter);
    // Active and history requests share this field, so the later of the two overwrites the
    // earlier.
    LastFilter = filter;
  }
  void DEXRequestHistoryOrders(const TDexFilterOrder& filter) override {
    TShellCore::DEXRequestHistoryOrders(filter);
    LastFilter = filter;
  }
  // The amount with three decimals and the symbol: "6.000 NUBX".
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    TShellCore::FormatAmount(symbol, amount, withSymbol);
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << static_cast<double>(amount);
    return text.str() + (withSymbol ? " " + symbol : "");
  }
};

class DEXFormsTest : public ShellFormsTest {
 protected:
  void SetUp() override {
    ShellFormsTest::SetUp();
    SetAppCore(Dex);
    UI = std::make_unique<TDEXUICore>();
    // SetUI receives a plain pointer while the fixture keeps ownership, so it must be called again
    // whenever UI is replaced.
    SetUI(UI.get());
  }
  // The cast is unchecked: a derived fixture may replace UI only with a TDEXUICore or a class
  // derived from it.
  TDEXUICore& DexUI() { return static_cast<TDEXUICore&>(*UI); }
  // Leaves out the core's queries (Get, Format, IsDEXReady) and lists its remaining calls before
  // those of the UI, which get the prefix "UI.". The order between a core call and a UI call is
  // therefore lost.
  std::vector<std::string> TakeDexCalls() {
    std::vector<std::string> calls;
    for (const std::string& line : Dex->Journal)
      if (!line.starts_with("Get") && !line.starts_with("Format") && line != "IsDEXReady")
        calls.push_back(line);
    for (const std::string& line : UI->Calls) calls.push_back("UI." + line);
    Dex->Journal.clear();
    UI->Calls.clear();
    return calls;
  }
  // Shows `form` at the window's size, ready to be clicked.
  static void ShowForm(QWidget* form) {
    form->resize(346, 614);
    form->show();
    QCoreApplication::processEvents();
  }
  // Shown and the application's active form, as the UI core leaves a screen.
  static void ShowActive(TForm* form) {
    ShowForm(form);
    form->activateWindow();
    QCoreApplication::processEvents();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(Application().ActiveForm(), form);
  }

  std::shared_ptr<TDEXCore> Dex = std::make_shared<TDEXCore>();
};
