// A burst of 50 balance pushes (10 tickers × 5, each ticker with its own
// 256 × 256 logo) with the main menu, wallets and wallet screens open, timed
// from the first push to the three screens painted. Twice, alternating in the
// same run: with every logo new (a network change has emptied the cache, so
// each arrives and is decoded, and ended the session, so the screens make
// their cards again) and with every logo already cached (the token details
// changed: the same files arrive again; the floor). The figures are
// the medians, their ratio and the logos decoded per burst. Runs on the
// display in DISPLAY (scripts/bench starts Xvfb), else offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AppCoreDouble.h"
#include "Form.NewMainMenu.h"
#include "Form.Wallet.h"
#include "Form.Wallets.h"
#include "ScreenBench.h"
#include "UI.Application.h"
#include "UI.Core.h"
#include "UI.Resources.h"

namespace {

constexpr int kTickers = 10;
constexpr int kPushesPerTicker = 5;
constexpr int kLogoSide = 256;
constexpr int kRounds = 25;
constexpr char kNetwork[] = "devnet";

std::string Ticker(int i) { return "TK" + std::to_string(i); }

// The application core's side: each asked logo is downloaded already; its
// end reaches the UI from the event loop, as the real core's download does.
class TLogoCore final : public TAppCoreDouble {
 public:
  std::map<std::string, std::string> Logos;
  void LoadSymbolImage(const std::string& symbol, int64_t fileID) override {
    TAppCoreDouble::LoadSymbolImage(symbol, fileID);
    const auto it = Logos.find(symbol);
    const std::string path = it == Logos.end() ? std::string() : it->second;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [symbol, path] { UI().DoEndDownloadSymbolImage(symbol, path); },
        Qt::QueuedConnection);
  }
};

// A logo of its own per ticker: a gradient with rings, so that the file is
// as costly to decode as a real picture.
void WriteLogo(const QString& path, int seed) {
  QImage image(kLogoSide, kLogoSide, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient gradient(kLogoSide / 2.0, kLogoSide / 2.0, kLogoSide / 2.0);
  gradient.setColorAt(0, QColor::fromHsv(seed * 36 % 360, 200, 255));
  gradient.setColorAt(1, QColor::fromHsv((seed * 36 + 120) % 360, 255, 120));
  painter.setBrush(gradient);
  painter.setPen(QPen(Qt::white, 3));
  for (int ring = 0; ring < 6; ++ring) {
    const double inset = ring * 18.0 + seed;
    painter.drawEllipse(QRectF(inset, inset, kLogoSide - 2 * inset, kLogoSide - 2 * inset));
  }
  painter.end();
  image.save(path, "PNG");
}

struct TBurstFigures {
  double NewMs = 0, CachedMs = 0;
  double NewMinMs = 0, NewMaxMs = 0, CachedMinMs = 0, CachedMaxMs = 0;
  double NewDecodes = 0, CachedDecodes = 0;
};
TBurstFigures GFigures;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class TBurstBench {
 public:
  TBurstBench() {
    Logos.setAutoRemove(true);
    for (int i = 0; i < kTickers; ++i) {
      const QString path = Logos.filePath(QString("logo%1.png").arg(i));
      WriteLogo(path, i);
      Core->Logos[Ticker(i)] = path.toStdString();
    }
    SetAppCore(Core);
    Ui = std::make_unique<TUICore>();
    SetUI(Ui.get());
    RegisterNewMainMenuScreen();
    RegisterWalletsScreen();
    RegisterWalletScreen();
    Application().CreateStartForms();
    Ui->SetNetwork(kNetwork, nlohmann::json());
    Ui->ShowMenu();
    Ui->ShowListWallet();
    Ui->ShowWallet(Ticker(0));
    Screens = {Ui->ScreenForm(TScreenSlot::NewMainMenu), Ui->ScreenForm(TScreenSlot::Wallets),
               Ui->ScreenForm(TScreenSlot::Wallet)};
    // Every card, block and logo made once, so that each burst only updates.
    Burst(kTickers);
  }
  ~TBurstBench() {
    Ui.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetUI(nullptr);
    SetAppCore(nullptr);
  }

  bool Ready() const {
    return std::all_of(Screens.begin(), Screens.end(), [](const TForm* form) { return form != nullptr; });
  }

  // One burst with every logo new or every logo cached: its milliseconds and
  // the logos decoded.
  std::pair<double, int64_t> TimedBurst(bool newLogos) {
    if (newLogos) {
      Ui->SetNetwork(kNetwork, nlohmann::json());
    } else {
      Ui->DoTokensChange();
    }
    Core->Journal.clear();
    QCoreApplication::processEvents();
    // The cards a network change let go are gone before the burst, as the
    // program's event loop deletes them between the two.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int64_t decodes = ResourcesForm->LogoDecodes();
    const auto start = std::chrono::steady_clock::now();
    Burst(newLogos ? kTickers : 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {ms, ResourcesForm->LogoDecodes() - decodes};
  }

 private:
  // The pushes, the logos that arrive meanwhile (`decodes` of them new: the
  // burst ends once they are decoded and cached), and the three screens painted.
  void Burst(int64_t decodes) {
    const int64_t before = ResourcesForm->LogoDecodes();
    ++FBurst;
    for (int round = 0; round < kPushesPerTicker; ++round) {
      for (int i = 0; i < kTickers; ++i) {
        const long double amount = 100.0L * i + round + 1 + (FBurst % 2) / 2.0L;
        const std::string text = Core->FormatAmount(Ticker(i), amount, false);
        Ui->SetWalletBalance(Ticker(i), "ZTX" + std::string(31, static_cast<char>('A' + i)), text, amount);
      }
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QTimer limit;  // wakes the wait below after 10 s at the latest
    limit.setSingleShot(true);
    limit.start(10'000);
    while (ResourcesForm->LogoDecodes() - before < decodes && limit.isActive())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (TForm* form : Screens) {
      if (Canvas.size() != form->size()) Canvas = QImage(form->size(), QImage::Format_ARGB32_Premultiplied);
      form->render(&Canvas);
    }
  }

  QTemporaryDir Logos;
  std::shared_ptr<TLogoCore> Core = std::make_shared<TLogoCore>();
  std::unique_ptr<TUICore> Ui;
  std::vector<TForm*> Screens;
  QImage Canvas;
  int FBurst = 0;
};

void BM_BalanceBurst(benchmark::State& state) {
  for (auto _ : state) {
    TBurstBench bench;
    if (!bench.Ready()) {
      state.SkipWithError("the three screens did not open");
      return;
    }
    std::vector<double> fresh, cached;
    int64_t freshDecodes = 0, cachedDecodes = 0;
    for (int round = 0; round < kRounds; ++round) {
      const auto [newMs, newDecodes] = bench.TimedBurst(true);
      const auto [cachedMs, cachedLogoDecodes] = bench.TimedBurst(false);
      fresh.push_back(newMs);
      cached.push_back(cachedMs);
      freshDecodes += newDecodes;
      cachedDecodes += cachedLogoDecodes;
    }
    GFigures.NewMs = Median(fresh);
    GFigures.CachedMs = Median(cached);
    GFigures.NewMinMs = *std::min_element(fresh.begin(), fresh.end());
    GFigures.NewMaxMs = *std::max_element(fresh.begin(), fresh.end());
    GFigures.CachedMinMs = *std::min_element(cached.begin(), cached.end());
    GFigures.CachedMaxMs = *std::max_element(cached.begin(), cached.end());
    GFigures.NewDecodes = static_cast<double>(freshDecodes) / kRounds;
    GFigures.CachedDecodes = static_cast<double>(cachedDecodes) / kRounds;
  }
  state.counters["new_ms"] = GFigures.NewMs;
  state.counters["cached_ms"] = GFigures.CachedMs;
  state.counters["decodes"] = GFigures.NewDecodes;
}

BENCHMARK(BM_BalanceBurst)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RunScreenBenchmarks(argc, argv);
  const TBurstFigures& f = GFigures;
  std::printf("balance burst, %d pushes (%d tickers x %d), %dx%d logos, %d rounds, medians:\n",
              kTickers * kPushesPerTicker, kTickers, kPushesPerTicker, kLogoSide, kLogoSide, kRounds);
  std::printf("  logos new:    %.2f ms (%.2f to %.2f), logo decodes per burst %.1f (target %d)\n", f.NewMs,
              f.NewMinMs, f.NewMaxMs, f.NewDecodes, kTickers);
  std::printf("  logos cached: %.2f ms (%.2f to %.2f), logo decodes per burst %.1f (floor)\n", f.CachedMs,
              f.CachedMinMs, f.CachedMaxMs, f.CachedDecodes);
  if (f.CachedMs > 0) {
    std::printf("  new / cached: %.2fx (target <= 1.5x)\n", f.NewMs / f.CachedMs);
  }
  return 0;
}
