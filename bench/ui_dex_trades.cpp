// The DEX screens' long lists filled through the screens' interface, as the
// DEX's answers fill them, with 2,000 and then 5,000 orders: on the trading
// screen of one pair the opened orders, the history and the order book of
// 1,000 lines a side (then the book again with other amounts, as every update
// of the DEX brings it whole); on the history screen its two tabs, the opened
// orders and the closed ones. The program's own application object runs the
// screens, with its Tab order pass. Each answer is timed as the main-loop
// turn it is, and then the layout and painting of the window it causes (the
// turns that follow it, together); the figures are the longest of each over
// the rounds, beside the 50 ms a turn may take, the controls the screen
// holds after each fill, and how much longer 5,000 rows take than 2,000
// (linear: at most 2.75 times).
// Runs on the display in DISPLAY (scripts/bench starts Xvfb), else offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "AppCoreDouble.h"
#include "Form.DEX.History.h"
#include "Form.DEX.Trades.h"
#include "ScreenBench.h"
#include "UI.Application.h"
#include "UI.Core.h"

namespace {

constexpr int kFewOrders = 2000, kManyOrders = 5000;
constexpr int kBookLines = 1000;  // a side
constexpr int kRounds = 3;
constexpr double kTurnBudgetMs = 50;
constexpr double kLinearRatio = 2.75;
const char kPair[] = "ZBTC/NUBX";

TDexPair Pair() {
  TDexPair pair;
  pair.SymbolBase = "ZBTC";
  pair.SymbolCounter = "NUBX";
  return pair;
}

// The user's orders of the pair, the opened ones partly filled, the history's
// closed.
TDexInfoOrders Orders(int count, bool closed) {
  TDexInfoOrders orders(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    TDexInfoOrder& order = orders[size_t(i)];
    order.ID = (closed ? 100'000 : 1) + i;
    order.Side = i % 2 == 0 ? "b" : "s";
    order.Amount = 1 + i % 17;
    order.Balance = closed ? 0 : order.Amount / 2;
    order.Price = 765.4321L + i % 100;
    order.PriceAvg = order.Price;
    order.Status = closed ? 2 : 1;
    order.dtCreate = 45000.5 + i / 1440.0;
    order.dtClose = closed ? order.dtCreate + 0.01 : 0;
    order.Fee = closed ? 0.001L * order.Amount : 0;
  }
  return orders;
}

// Sells above the last price, buys below it; `round` moves the amounts.
TDexOrderBook Book(int round) {
  TDexOrderBook book;
  for (int i = 0; i < kBookLines; ++i) {
    book.Sell.push_back({1 + (i * 7 + round) % 50 + 0.5L, 800 + (kBookLines - i) * 0.01L});
    book.Buy.push_back({1 + (i * 11 + round) % 50 + 0.25L, 799 - i * 0.01L});
  }
  return book;
}

struct TTurns {
  double AnswerMs = 0, PaintMs = 0;
  int Controls = 0;
};
// The figures of each list by the orders it was given.
std::map<std::string, std::map<int, TTurns>> GTurns;
bool GShown = true;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A screen of the DEX opened as the program opens it, in a window of the
// phone's size.
class TScreenBench {
 public:
  TScreenBench(const std::function<void()>& registerScreen, TScreenSlot slot,
               const std::function<void(TUICore&)>& open) {
    SetAppCore(Core);
    Ui = std::make_unique<TUICore>();
    SetUI(Ui.get());
    registerScreen();
    Application().CreateStartForms();
    Ui->SetNetwork("devnet", nlohmann::json());
    open(*Ui);
    Form = Ui->ScreenForm(slot);
    if (Form == nullptr) return;
    Form->resize(346, 614);
    Form->show();
    QCoreApplication::processEvents();
  }
  ~TScreenBench() {
    Ui.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetUI(nullptr);
    SetAppCore(nullptr);
  }
  bool Ready() const { return Form != nullptr; }

  // The answer's turn, then the window's layout and painting.
  void Time(TTurns& turns, const std::function<void()>& answer) {
    auto start = std::chrono::steady_clock::now();
    answer();
    turns.AnswerMs = std::max(turns.AnswerMs, Since(start));
    start = std::chrono::steady_clock::now();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    Form->repaint();
    turns.PaintMs = std::max(turns.PaintMs, Since(start));
    // What the rows left behind goes before the next answer is timed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    turns.Controls = int(Form->findChildren<QWidget*>().size());
  }

  std::shared_ptr<TAppCoreDouble> Core = std::make_shared<TAppCoreDouble>();
  std::unique_ptr<TUICore> Ui;
  TForm* Form = nullptr;
};

void BM_TradesScreenFills(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TScreenBench bench(RegisterDEXTradesScreen, TScreenSlot::DEXTrades,
                       [](TUICore& ui) { ui.ShowDEXTrades(Pair(), true); });
    if (!bench.Ready()) {
      GShown = false;
      state.SkipWithError("the trading screen did not open");
      return;
    }
    const TDexInfoOrders active = Orders(count, false), history = Orders(count, true);
    for (int round = 0; round < kRounds; ++round) {
      bench.Time(GTurns["trading: opened orders"][count],
                 [&] { bench.Ui->SetDEXActiveOrders(kPair, active); });
      bench.Time(GTurns["trading: history"][count], [&] { bench.Ui->SetDEXHistoryOrders(kPair, history); });
      // The book is as deep whatever the orders.
      if (count != kFewOrders) continue;
      const TDexOrderBook book = Book(2 * round), update = Book(2 * round + 1);
      bench.Time(GTurns["trading: order book"][2 * kBookLines],
                 [&] { bench.Ui->SetDEXOrderBook(kPair, book); });
      bench.Time(GTurns["trading: order book updated"][2 * kBookLines],
                 [&] { bench.Ui->SetDEXOrderBook(kPair, update); });
    }
  }
}

void BM_HistoryScreenFills(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TScreenBench bench(RegisterDEXHistoryScreen, TScreenSlot::DEXHistory, [](TUICore& ui) {
      TDexFilterOrder filter;
      filter.Pair = kPair;
      filter.CheckBuy = filter.CheckSell = true;
      ui.ShowDEXFilteredHistory(Pair(), filter);
    });
    auto* form = dynamic_cast<TDEXHistoryForm*>(bench.Form);
    if (form == nullptr) {
      GShown = false;
      state.SkipWithError("the history screen did not open");
      return;
    }
    const TDexInfoOrders active = Orders(count, false), history = Orders(count, true);
    for (int round = 0; round < kRounds; ++round) {
      form->OpenedLayoutClick();
      bench.Time(GTurns["history: opened"][count], [&] { bench.Ui->SetDEXActiveOrders(kPair, active); });
      form->ClosedLayoutClick();
      bench.Time(GTurns["history: closed"][count], [&] { bench.Ui->SetDEXHistoryOrders(kPair, history); });
    }
  }
}

BENCHMARK(BM_TradesScreenFills)
    ->Arg(kFewOrders)
    ->Arg(kManyOrders)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryScreenFills)
    ->Arg(kFewOrders)
    ->Arg(kManyOrders)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void Print(const char* what, int rows, const TTurns& turns) {
  std::printf(
      "  %-28s %5d rows: answer %8.2f ms, layout and paint %8.2f ms (target <= %.0f ms each); %d controls\n",
      what, rows, turns.AnswerMs, turns.PaintMs, kTurnBudgetMs, turns.Controls);
}

double Total(const TTurns& turns) { return turns.AnswerMs + turns.PaintMs; }

}  // namespace

int main(int argc, char** argv) {
  RunScreenBenchmarks(argc, argv);
  if (!GShown) return 1;
  std::printf("DEX screens, 346 x 614, longest turns over %d rounds:\n", kRounds);
  for (const auto& [what, byRows] : GTurns) {
    for (const auto& [rows, turns] : byRows) Print(what.c_str(), rows, turns);
    const auto few = byRows.find(kFewOrders), many = byRows.find(kManyOrders);
    if (few != byRows.end() && many != byRows.end() && Total(few->second) > 0)
      std::printf("  %-28s %d rows over %d rows: %.2fx (target <= %.2fx)\n", what.c_str(), kManyOrders,
                  kFewOrders, Total(many->second) / Total(few->second), kLinearRatio);
  }
  return 0;
}
