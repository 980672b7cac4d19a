// The DEX trading screen of one pair filled through the screens' interface,
// as the DEX's answers fill it: the opened orders and the history, 2,000
// orders each, and the order book of 1,000 lines a side, then the book again
// with other amounts, as every update of the DEX brings it whole. Each answer
// is timed as the main-loop turn it is, and then the layout and painting of
// the window it causes (the turns that follow it, together); the figures are
// the longest of each over the rounds, beside the 50 ms a turn may take, and
// the controls the screen holds after each fill beside the rows it was given.
// Runs on the display in DISPLAY (scripts/bench starts Xvfb), else offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "AppCoreDouble.h"
#include "Form.DEX.Trades.h"
#include "ScreenBench.h"
#include "UI.Application.h"
#include "UI.Core.h"

namespace {

constexpr int kOrders = 2000;
constexpr int kBookLines = 1000;  // a side
constexpr int kRounds = 3;
constexpr double kTurnBudgetMs = 50;
const char kPair[] = "ZBTC/NUBX";

TDexPair Pair() {
  TDexPair pair;
  pair.SymbolBase = "ZBTC";
  pair.SymbolCounter = "NUBX";
  return pair;
}

// The user's orders of the pair, the opened ones partly filled, the history's
// closed.
TDexInfoOrders Orders(bool closed) {
  TDexInfoOrders orders(kOrders);
  for (int i = 0; i < kOrders; ++i) {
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
TTurns GActive, GHistory, GBook, GBookUpdate;
bool GShown = false;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class TTradesBench {
 public:
  TTradesBench() {
    SetAppCore(Core);
    Ui = std::make_unique<TUICore>();
    SetUI(Ui.get());
    RegisterDEXTradesScreen();
    Application().CreateStartForms();
    Ui->SetNetwork("devnet", nlohmann::json());
    Ui->ShowDEXTrades(Pair(), true);
    Form = Ui->ScreenForm(TScreenSlot::DEXTrades);
    if (Form == nullptr) return;
    Form->resize(346, 614);
    Form->show();
    QCoreApplication::processEvents();
  }
  ~TTradesBench() {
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
  for (auto _ : state) {
    TTradesBench bench;
    GShown = bench.Ready();
    if (!GShown) {
      state.SkipWithError("the trading screen did not open");
      return;
    }
    const TDexInfoOrders active = Orders(false), history = Orders(true);
    for (int round = 0; round < kRounds; ++round) {
      bench.Time(GActive, [&] { bench.Ui->SetDEXActiveOrders(kPair, active); });
      bench.Time(GHistory, [&] { bench.Ui->SetDEXHistoryOrders(kPair, history); });
      const TDexOrderBook book = Book(2 * round), update = Book(2 * round + 1);
      bench.Time(GBook, [&] { bench.Ui->SetDEXOrderBook(kPair, book); });
      bench.Time(GBookUpdate, [&] { bench.Ui->SetDEXOrderBook(kPair, update); });
    }
  }
  state.counters["active_ms"] = std::max(GActive.AnswerMs, GActive.PaintMs);
  state.counters["history_ms"] = std::max(GHistory.AnswerMs, GHistory.PaintMs);
  state.counters["book_ms"] = std::max(GBook.AnswerMs, GBook.PaintMs);
  state.counters["book_update_ms"] = std::max(GBookUpdate.AnswerMs, GBookUpdate.PaintMs);
}

BENCHMARK(BM_TradesScreenFills)->Iterations(1)->Unit(benchmark::kMillisecond);

void Print(const char* what, int rows, const TTurns& turns) {
  std::printf(
      "  %-30s %5d rows: answer %8.2f ms, layout and paint %8.2f ms (target <= %.0f ms each); %d controls\n",
      what, rows, turns.AnswerMs, turns.PaintMs, kTurnBudgetMs, turns.Controls);
}

}  // namespace

int main(int argc, char** argv) {
  RunScreenBenchmarks(argc, argv);
  if (!GShown) return 1;
  std::printf("DEX trading screen, 346 x 614, longest turns over %d rounds:\n", kRounds);
  Print("opened orders", kOrders, GActive);
  Print("history", kOrders, GHistory);
  Print("order book", 2 * kBookLines, GBook);
  Print("order book updated", 2 * kBookLines, GBookUpdate);
  return 0;
}
