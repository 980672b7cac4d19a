// Scrolling 1,000 rows: a stack view of wallet-card rows and a recycler of
// records, each scrolled in 600 steps of 20 px. A step is timed from the
// viewport change to the finished paint of the window; the figures are the
// median and the 99th percentile beside the 16.7 ms frame of a 60 Hz display,
// and, for the recycler, the most row controls alive at once beside the rows
// a view can show. Runs on the display in DISPLAY (scripts/bench starts Xvfb),
// else offscreen.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "Frame.ScrollRecyclerView.h"
#include "Frame.ScrollView.h"
#include "ScreenBench.h"
#include "UI.Application.h"
#include "UI.BaseForm.h"

namespace {

constexpr int kRows = 1000;
constexpr int kSteps = 600;
constexpr int kStep = 20;
constexpr int kRowHeight = 72;
constexpr double kFrameMs = 1000.0 / 60;

// A wallet card: a rounded white card with the coin's name and its balance.
class TWalletCardRow final : public QWidget {
 public:
  explicit TWalletCardRow(QWidget* parent = nullptr) : QWidget(parent) {
    resize(330, kRowHeight);
    Name = new QLabel(this);
    Name->setGeometry(64, 12, 160, 22);
    Amount = new QLabel(this);
    Amount->setGeometry(64, 38, 160, 20);
    Amount->setStyleSheet("color: #6B7F9D");
  }
  void SetRecord(int index) {
    Name->setText(QString("Token %1").arg(index));
    Amount->setText(QString("%1.%2 ZT").arg(index * 37 % 10000).arg(index % 100));
  }
  QLabel* Name;
  QLabel* Amount;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xDF, 0xE4, 0xEB));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(8.5, 4.5, -8.5, -4.5), 12, 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x11, 0x67, 0xE7));
    painter.drawEllipse(QRectF(20, 20, 32, 32));
  }
};

struct TFigures {
  double P50 = 0, P99 = 0;
};

// Scrolls the box in steps and times each from the viewport change to the
// painted window.
TFigures TimeScroll(TBaseForm& form, TScrollBox& box) {
  std::vector<double> steps;
  steps.reserve(kSteps);
  QScrollBar* bar = box.verticalScrollBar();
  bar->setValue(0);
  form.repaint();
  for (int i = 1; i <= kSteps; ++i) {
    const auto start = std::chrono::steady_clock::now();
    bar->setValue(i * kStep);
    form.repaint();
    QCoreApplication::processEvents();
    steps.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(steps.begin(), steps.end());
  return {steps[steps.size() / 2], steps[steps.size() * 99 / 100]};
}

TFigures GStack, GRecycler;
int GLiveRows = 0;
int GVisibleRows = 0;

void BM_StackViewScroll(benchmark::State& state) {
  for (auto _ : state) {
    TBaseForm form;
    auto* view = new TScrollViewFrame(&form);
    view->setGeometry(form.rect());
    for (int i = 0; i < kRows; ++i) {
      auto* row = new TWalletCardRow(view->Content);
      row->SetRecord(i);
    }
    form.show();
    QCoreApplication::processEvents();
    view->Content->DoRealign();
    GStack = TimeScroll(form, *view->ScrollBox);
  }
  state.counters["p50_ms"] = GStack.P50;
  state.counters["p99_ms"] = GStack.P99;
}

void BM_RecyclerScroll(benchmark::State& state) {
  for (auto _ : state) {
    TBaseForm form;
    auto* view = new TScrollRecyclerViewFrame(&form);
    view->setGeometry(form.rect());
    std::vector<std::unique_ptr<TWalletCardRow>> pool;
    int live = 0;
    GLiveRows = 0;
    view->Content->FOnAppearEvent = [&](TRecyclerViewFrame&, int32_t index,
                                        TRecyclerViewFrame::TRecyclerControl& item) {
      TWalletCardRow* row = nullptr;
      for (auto& candidate : pool) {
        if (candidate->isHidden()) {
          row = candidate.get();
          break;
        }
      }
      if (row == nullptr) {
        pool.push_back(std::make_unique<TWalletCardRow>());
        row = pool.back().get();
      }
      row->SetRecord(index);
      item.Control = row;
      GLiveRows = std::max(GLiveRows, ++live);
    };
    view->Content->FOnDisappearEvent = [&](TRecyclerViewFrame&, int32_t,
                                           TRecyclerViewFrame::TRecyclerControl& item) {
      item.Control = nullptr;
      --live;
    };
    form.show();
    QCoreApplication::processEvents();
    view->Content->SetControlsCount(kRows);
    GVisibleRows = (view->ScrollBox->viewport()->height() + kRowHeight - 1) / kRowHeight + 1;
    GRecycler = TimeScroll(form, *view->ScrollBox);
    view->Content->SetControlsCount(0);
    // The rows go before the frame that holds them.
    for (auto& row : pool) row->setParent(nullptr);
  }
  state.counters["p50_ms"] = GRecycler.P50;
  state.counters["p99_ms"] = GRecycler.P99;
  state.counters["live_rows"] = GLiveRows;
}

BENCHMARK(BM_StackViewScroll)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecyclerScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RunScreenBenchmarks(argc, argv);
  std::printf(
      "stack view, %d rows, %d steps of %d px: p50 %.2f ms, p99 %.2f ms (60 Hz frame %.1f ms, target p99 <= "
      "frame)\n",
      kRows, kSteps, kStep, GStack.P50, GStack.P99, kFrameMs);
  std::printf(
      "recycler,   %d rows, %d steps of %d px: p50 %.2f ms, p99 %.2f ms (60 Hz frame %.1f ms, target p99 <= "
      "frame)\n",
      kRows, kSteps, kStep, GRecycler.P50, GRecycler.P99, kFrameMs);
  std::printf("recycler live row controls: at most %d (visible rows %d, target <= %d)\n", GLiveRows,
              GVisibleRows, GVisibleRows + 2);
  return 0;
}
