// The two charts of the DEX pair screen: the price chart (candles, and the
// volumes on the secondary Y axis) and the market-depth chart.
#include <algorithm>
#include <cmath>

#include "Form.DEX.Trends.h"
#include "Lib.Format.h"
#include "UI.Chart.Measures.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"

namespace {

// The X label format of each time frame, codes 0 to 11.
const char* const kTimeFrameLabelFormats[] = {"hh:mm",    "hh:mm",    "hh:mm",    "hh:mm",
                                              "hh:mm",    "hh:mm",    "dd.MM",    "dd.MM",
                                              "dd.MM.yy", "dd.MM.yy", "dd.MM.yy", "MM.yyyy"};

// The axes' labels.
constexpr qreal kAxisFontSize = 9;
// The highest bar reaches about a fifth of the chart's height.
constexpr double kVolumeShare = 0.2;
// The lowest quarter of the price range stays free for the volume bars.
constexpr double kVolumeRoom = 0.25;

// The nominal length of each time frame in days, codes 0 to 11 (a month of
// 30.4375 days).
constexpr double kTimeFrameDays[] = {1.0 / 1440, 5.0 / 1440, 15.0 / 1440, 30.0 / 1440, 1.0 / 24, 2.0 / 24,
                                     4.0 / 24,   6.0 / 24,   12.0 / 24,   1,           7,        30.4375};

// The decimals that tell ticks `step` apart: one significant digit of it.
int StepDecimals(double step) {
  if (!(step > 0) || !std::isfinite(step)) return 0;
  return std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0,
                    TxxChartCustomAxis::kMaxLabelDecimals);
}

TxxChartControl* MakeChart(QWidget* layout) {
  auto* chart = new TxxChartControl;
  layout->layout()->addWidget(chart);
  return chart;
}

}  // namespace

void TDEXTrendsForm::CreatePriceChart() {
  FChartControlCandles = MakeChart(ChartCandlesLayout);
  FChartControlCandles->OnMouseEnter = [this] { ChartCandlesLayoutMouseEnter(); };
  FChartControlCandles->OnMouseLeave = [this] { ChartCandlesLayoutMouseLeave(); };
  TxxChartControl& chart = *FChartControlCandles;
  chart.BeginUpdate();
  TxxChartAxisX& x = *chart.AxisX();
  x.SetDataType(TxxChartDataType::Time);
  x.AllowScale = true;
  x.HotTrack = true;
  x.SetFont(ChartFont(kAxisFontSize));
  x.Color = kChartTimeAxisLine;
  x.GridLineColor = kChartFaintLine;
  x.TickThickness = 0;
  x.TickTextColor = kDexSecondary;
  // Without candles the axes have no time or price to name: their lone
  // ticks stay unlabelled rather than reading "0".
  x.OnGetTickLabelText = [this](TxxChartCustomAxis&, double value, QString& text) {
    if (CandleSeries->PointCount() == 0) {
      text.clear();
      return;
    }
    TimeLabel(value, text);
  };
  TxxChartAxisY& y = *chart.AxisY();
  y.SetAlignment(TxxChartAxisAlignment::Far);
  y.HotTrack = true;
  y.SetFont(ChartFont(kAxisFontSize));
  y.Color = kChartFaintLine;
  y.GridLineColor = kChartGridLine;
  y.TickTextColor = kDexSecondary;
  y.OnGetTickLabelText = [this](TxxChartCustomAxis& axis, double value, QString& text) {
    if (CandleSeries->PointCount() == 0) {
      text.clear();
      return;
    }
    FixedLabel(FDexPairConfig.MinCounter, axis.CalculatedStep(), value, text);
  };
  y.Range().SetWholeMin(0.01);
  TxxChartSecondaryAxisY& volumes = *chart.SecondaryAxisY();
  volumes.SetVisible(false);
  volumes.SetAlignment(TxxChartAxisAlignment::Far);
  volumes.Range().SetSideMargin(0);
  CandleSeries = chart.AddSeries<TxxChartCandleSeries>();
  CandleSeries->BearishColor = kDexSell;
  CandleSeries->BullishColor = kDexBuy;
  BarSeries = chart.AddSeries<TxxChartTrendBarSeries>();
  BarSeries->BearishColor = WithAlpha(kDexSell, kChartVolumeAlpha);
  BarSeries->BullishColor = WithAlpha(kDexBuy, kChartVolumeAlpha);
  BarSeries->SetAxisY(chart.SecondaryAxisY());
  chart.EndUpdate();
}

void TDEXTrendsForm::CreateDepthChart() {
  FChartControlVolumes = MakeChart(ChartVolumesLayout);
  FChartControlVolumes->OnMouseEnter = [this] { ChartCandlesLayoutMouseEnter(); };
  FChartControlVolumes->OnMouseLeave = [this] { ChartCandlesLayoutMouseLeave(); };
  TxxChartControl& chart = *FChartControlVolumes;
  chart.BeginUpdate();
  TxxChartAxisX& x = *chart.AxisX();
  x.SetDataType(TxxChartDataType::Float);
  x.SetStep(1);
  x.Range().SetSideMargin(0);
  x.AllowScale = true;
  x.HotTrack = true;
  x.SetFont(ChartFont(kAxisFontSize));
  x.GridLineColor = kChartFaintLine;
  x.TickThickness = 0;
  x.Color = 0;
  // An empty book has no price or amount to name.
  x.OnGetTickLabelText = [this](TxxChartCustomAxis& axis, double value, QString& text) {
    if (DepthIsEmpty()) {
      text.clear();
      return;
    }
    FixedLabel(FDexPairConfig.MinCounter, axis.CalculatedStep(), value, text);
  };
  TxxChartAxisY& y = *chart.AxisY();
  y.SetDataType(TxxChartDataType::Float);
  y.SetAlignment(TxxChartAxisAlignment::Far);
  y.Range().SetSideMargin(0);
  y.HotTrack = true;
  y.SetFont(ChartFont(kAxisFontSize));
  y.GridLineColor = 0;
  y.TickThickness = 0;
  y.Color = 0;
  // The amount labels lie over the right edge of the diagram.
  y.TickAlign = false;
  y.OnGetTickLabelText = [this](TxxChartCustomAxis& axis, double value, QString& text) {
    if (DepthIsEmpty()) {
      text.clear();
      return;
    }
    FixedLabel(FDexPairConfig.MinBase, axis.CalculatedStep(), value, text);
  };
  AreaSeriesBuying = chart.AddSeries<TxxChatAreaSeries>();
  AreaSeriesBuying->Color = kDexBuy;
  AreaSeriesBuying->AreaColor = WithAlpha(kDexBuy, kChartDepthFillAlpha);
  AreaSeriesSelling = chart.AddSeries<TxxChatAreaSeries>();
  AreaSeriesSelling->Color = kDexSell;
  AreaSeriesSelling->AreaColor = WithAlpha(kDexSell, kChartDepthFillAlpha);
  chart.EndUpdate();
}

bool TDEXTrendsForm::DepthIsEmpty() const {
  return AreaSeriesBuying->PointCount() == 0 && AreaSeriesSelling->PointCount() == 0;
}

void TDEXTrendsForm::TimeLabel(double value, QString& text) const {
  const int frame = TimeFrameComboBox->currentIndex();
  if (frame < 0 || frame >= static_cast<int>(std::size(kTimeFrameLabelFormats))) return;
  text = QString::fromStdString(DEXFormatLocaleDateTime(value, kTimeFrameLabelFormats[frame]));
}

void TDEXTrendsForm::FixedLabel(long double minimum, double step, double value, QString& text) {
  // The decimals of the pair's smallest step: "0.01" gives 2; a step of 1
  // or more gives none. Ticks finer than that take the decimals of their
  // own step, so that neighbouring grid lines never read the same.
  const int decimals = std::max(0, static_cast<int>(FormatAmount(minimum, 10).size()) - 2);
  text = QString::fromStdString(xxFormatFixed(value, std::max(decimals, StepDecimals(step))));
}

void TDEXTrendsForm::SetCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                                const TDexCandles& candles) {
  if (pair != PairText() || !IsActive()) return;
  // An empty answer leaves the chart as it is.
  if (candles.empty()) return;
  FPeriod = period;
  FBegin = begin;
  FEnd = end;
  FDexCandles = candles;
  TxxChartControl& chart = *FChartControlCandles;
  chart.BeginUpdate();
  CandleSeries->Clear();
  BarSeries->Clear();
  // Newest first: element 0 is candle `begin`. The chart has a place for
  // every candle asked (never fewer than the screen asks for), so that a
  // short answer shows its candles at their usual width where they lie in
  // time, the newest at the right end, rather than a few filling the chart.
  const double newest = candles.front().DateTime;
  const int64_t asked = std::max<int64_t>(int64_t(end) - begin + 1, kCandlesEnd + 1);
  const int64_t places = std::max<int64_t>(asked, static_cast<int64_t>(candles.size()));
  const bool whole = static_cast<int64_t>(candles.size()) >= places && newest > candles.back().DateTime;
  const double frame = period >= 0 && period < static_cast<int32_t>(std::size(kTimeFrameDays))
                           ? kTimeFrameDays[period]
                           : kTimeFrameDays[0];
  const double span = whole ? newest - candles.back().DateTime : static_cast<double>(places - 1) * frame;
  const double n = static_cast<double>(places);
  TxxChartAxisX& x = *chart.AxisX();
  x.SetStep(span / 5 + 1e-11);
  x.Range().SetSideMargin(span / n / 2);
  x.Range().SetWholeMin(newest - span);
  x.Range().SetWholeMax(newest);
  BarSeries->BarWidth = static_cast<float>(std::max(1.0, chart.width() / n - 4));
  // Without two candles apart the automatic width would be the axis's step,
  // a fifth of the chart: a candle takes half its place instead, as it does
  // beside a neighbour.
  const bool neighbours =
      candles.size() >= 2 && candles[candles.size() - 1].DateTime != candles[candles.size() - 2].DateTime;
  CandleSeries->CandleWidth = neighbours ? 0 : static_cast<float>(std::max(1.0, chart.width() / n / 2));
  FPriceMax = static_cast<double>(candles.back().Max);
  FPriceMin = static_cast<double>(candles.back().Min);
  double largestVolume = 0;
  for (auto it = candles.rbegin(); it != candles.rend(); ++it) {
    CandleData = {it->DateTime, static_cast<double>(it->Min), static_cast<double>(it->Max),
                  static_cast<double>(it->Open), static_cast<double>(it->Close)};
    CandleSeries->AddPoint(CandleData);
    FPriceMax = std::max(FPriceMax, CandleData.High);
    FPriceMin = std::min(FPriceMin, CandleData.Low);
    BarData = {it->DateTime, static_cast<double>(it->Volume),
               it->Close > it->Open ? TxxChartCandleStickTrend::Bullish : TxxChartCandleStickTrend::Bearish};
    BarSeries->AddPoint(BarData);
    largestVolume = std::max(largestVolume, BarData.Value);
  }
  chart.AxisY()->Range().SetWholeMax(FPriceMax);
  chart.AxisY()->Range().SetWholeMin(FPriceMin - kVolumeRoom * (FPriceMax - FPriceMin));
  // The bars stand on 0, so the smallest volume has its height too.
  chart.SecondaryAxisY()->Range().SetWholeMin(0);
  chart.SecondaryAxisY()->Range().SetWholeMax(largestVolume / kVolumeShare);
  chart.EndUpdate();
}

void TDEXTrendsForm::CandleUpdate(const TDexCandleUpdate& update) {
  if (update.Pair != PairText() || update.Period != FPeriod || !IsActive()) return;
  FDexCandleUpdate = update;
  // Before any candle there is none to rewrite: the update only gives the
  // header its last price.
  if (CandleSeries->PointCount() > 0 && BarSeries->PointCount() > 0) {
    TxxChartControl& chart = *FChartControlCandles;
    chart.BeginUpdate();
    CandleSeries->DeletePoint(CandleSeries->PointCount() - 1);
    BarSeries->DeletePoint(BarSeries->PointCount() - 1);
    CandleData.Low = static_cast<double>(update.Min);
    CandleData.High = static_cast<double>(update.Max);
    CandleData.Close = static_cast<double>(update.Ratio);
    CandleData.Open = static_cast<double>(update.Open);
    FPriceMax = std::max(FPriceMax, CandleData.High);
    FPriceMin = std::min(FPriceMin, CandleData.Low);
    CandleSeries->AddPoint(CandleData);
    BarData.Value = static_cast<double>(update.Volume);
    BarData.Trend = CandleData.Close > CandleData.Open ? TxxChartCandleStickTrend::Bullish
                                                       : TxxChartCandleStickTrend::Bearish;
    BarData.Argument = CandleData.Argument;
    BarSeries->AddPoint(BarData);
    chart.AxisY()->Range().SetWholeMax(FPriceMax);
    chart.AxisY()->Range().SetWholeMin(FPriceMin - kVolumeRoom * (FPriceMax - FPriceMin));
    TxxChartRange& volumes = chart.SecondaryAxisY()->Range();
    if (BarData.Value / kVolumeShare > volumes.WholeMax()) volumes.SetWholeMax(BarData.Value / kVolumeShare);
    chart.EndUpdate();
  }
  RefreshHeader();
}

void TDEXTrendsForm::FillDepthChart(const TDexOrderBook& orderBook, double priceMin, double priceMax,
                                    double amountMin, double amountMax) {
  TxxChartControl& chart = *FChartControlVolumes;
  chart.BeginUpdate();
  // About five intervals, cut to hundredths: a spread below 0.05 gives 0,
  // the automatic step.
  chart.AxisX()->SetStep(std::trunc((priceMax - priceMin) * 20) / 100);
  chart.AxisX()->Range().SetWholeMax(priceMax);
  chart.AxisX()->Range().SetWholeMin(priceMin);
  chart.AxisY()->SetStep(std::trunc((amountMax - amountMin) * 20) / 100);
  chart.AxisY()->Range().SetWholeMax(amountMax);
  chart.AxisY()->Range().SetWholeMin(amountMin);
  AreaSeriesBuying->Clear();
  AreaSeriesSelling->Clear();
  for (const TDexLineBook& line : orderBook.Buy)
    AreaSeriesBuying->AddPoint({static_cast<double>(line.Price), static_cast<double>(line.Amount)});
  for (const TDexLineBook& line : orderBook.Sell)
    AreaSeriesSelling->AddPoint({static_cast<double>(line.Price), static_cast<double>(line.Amount)});
  chart.EndUpdate();
}
