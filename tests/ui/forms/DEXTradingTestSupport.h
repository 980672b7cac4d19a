#pragma once
// The bench of the DEX trading screen: a core that knows the available
// balances, the tokens the user created and their locked amounts, and records
// each placed order in full; the UI core records the screen's alerts and
// navigation. The screen is shown and active, on the pair ZBTC/NUBX.

#include <QTest>
#include <map>

#include "DEXTestSupport.h"
#include "Form.DEX.Trades.h"
#include "LocalizedText.h"
#include "UI.AccountState.h"

class TTradingCore : public TDEXCore {
 public:
  std::map<std::string, long double> Balances;
  std::vector<Queries::TIco> OwnedIcos;
  std::map<std::string, long double> TokenAmounts;
  long double GetBalance(const std::string& symbol, bool available) override {
    TDEXCore::GetBalance(symbol, available);
    const auto it = Balances.find(symbol);
    return it == Balances.end() ? 0 : it->second;
  }
  std::vector<Queries::TIco> GetOwnedIcos() override {
    TDEXCore::GetOwnedIcos();
    return OwnedIcos;
  }
  long double GetTokenAmount(const std::string& symbol) override {
    TDEXCore::GetTokenAmount(symbol);
    return TokenAmounts[symbol];
  }
  void DEXPlaceOrder(const TDexOrder& order, const std::string& symbol, long double amount) override {
    std::ostringstream line;
    line << "DEXPlaceOrder " << (order.Side ? "buy " : "sell ") << order.Pair << ' ' << order.Amount << " at "
         << order.Price << ", " << amount << ' ' << symbol;
    Journal.push_back(line.str());
    if (!Refusal.empty()) throw std::runtime_error(Refusal);
  }
  // When set, DEXPlaceOrder refuses with this message.
  std::string Refusal;
};

class TTradingUICore : public TDEXUICore {
 public:
  void ShowDEXAlertMessage(const std::string& message) override {
    Calls.push_back("ShowDEXAlertMessage " + message);
  }
  void ShowDEXTrends(const TDexPair& pair) override { Calls.push_back("ShowDEXTrends " + PairText(pair)); }
  void ShowDEXFilteredHistory(const TDexPair& pair, const TDexFilterOrder& filter) override {
    Calls.push_back("ShowDEXFilteredHistory " + PairText(pair) + " " + filter.Pair);
  }
  void SetDexNewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) override {
    std::ostringstream line;
    line << "SetDexNewestOrder " << order.Pair << ' ' << order.Amount << " at " << order.Price << ", "
         << amount << ' ' << symbol;
    Calls.push_back(line.str());
    Newest.push_back({order, symbol, amount});
  }
  struct TNewest {
    TDexOrder Order;
    std::string Symbol;
    long double Amount;
  };
  std::vector<TNewest> Newest;
};

class DEXTradingTest : public DEXFormsTest {
 protected:
  void SetUp() override {
    DEXFormsTest::SetUp();
    SetAppCore(Trading);
    SetUI(nullptr);
    UI.reset();
    UI = std::make_unique<TTradingUICore>();
    SetUI(UI.get());
    Application().CreateStartForms();
    Application().CreateForm(Form);
    Form->SetPair(Pair(), true);
    ShowForm(Form);
    Form->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(Application().ActiveForm(), Form);
    Calls();
  }
  static TDexPair Pair(const std::string& base = "ZBTC", const std::string& counter = "NUBX") {
    TDexPair pair;
    pair.SymbolBase = base;
    pair.SymbolCounter = counter;
    return pair;
  }
  TTradingUICore& TradingUI() { return static_cast<TTradingUICore&>(*UI); }
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const std::string& line : Trading->Journal)
      if (!line.starts_with("Get") && !line.starts_with("Format") && line != "IsDEXReady")
        calls.push_back(line);
    for (const std::string& line : UI->Calls) calls.push_back("UI." + line);
    Trading->Journal.clear();
    UI->Calls.clear();
    return calls;
  }
  // The pair's configuration: precisions (the smallest amount and price),
  // fees and the smallest total.
  void Configure(long double minBase, long double minCounter, long double feeBuy = 0, long double feeSell = 0,
                 long double minOrder = 0) {
    TDexPairConfig config;
    config.Pair = "ZBTC/NUBX";
    config.MinBase = minBase;
    config.MinCounter = minCounter;
    config.FeeBuy = feeBuy;
    config.FeeSell = feeSell;
    config.MinOrder = minOrder;
    Form->SetPairConfig(config);
  }
  // The available balances of the counter and the base token.
  void Fund(long double counter, long double base) {
    Trading->Balances["NUBX"] = counter;
    Trading->Balances["ZBTC"] = base;
    AccountState().SetBalance("NUBX", {"", "", counter});
  }
  // The pair listed by the DEX, with at most `maxOrders` active orders.
  void List(int32_t maxOrders = 10) {
    TDexConfig config;
    config.MaxOrders = maxOrders;
    Form->SetPairs({Pair()}, config);
  }
  // Typed by the user, one key at a time, after the edit was emptied; its
  // "." typed as the locale's separator.
  static void Type(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeMore(edit, text);
  }
  // Typed at the end of what the edit holds.
  static void TypeMore(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QString::fromStdString(Localized(text)));
  }
  static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
  static bool Red(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Text) == ArgbColor(kDexSell);
  }
  // How many segments of the percent bar are lit.
  int LitSegments() const {
    int lit = 0;
    for (TClickRectangle* segment : Form->ProgressRectangles) lit += segment->FillColor == kAccent;
    return lit;
  }

  std::shared_ptr<TTradingCore> Trading = std::make_shared<TTradingCore>();
  TDEXTradesForm* Form = nullptr;
};
