#include "UI.xxChartSeries.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "UI.xxChartAxis.h"
#include "UI.xxChartControl.h"

TxxChartCustomSeries::TxxChartCustomSeries(TxxChartControl* chart) : FChartControl(chart) {}

TxxChartCustomSeries::~TxxChartCustomSeries() {
  if (FChartControl != nullptr && !FChartControl->IsDestroying()) {
    FChartControl->DetachSeries(this);
    FChartControl->Changed();
  }
}

void TxxChartCustomSeries::SetAxisX(TxxChartCustomAxisX* axis) {
  if (axis == nullptr) axis = FChartControl->AxisX();
  if (axis == FAxisX) return;
  FAxisX = axis;
  NotifyChanged();
}

void TxxChartCustomSeries::SetAxisY(TxxChartCustomAxisY* axis) {
  if (axis == nullptr) axis = FChartControl->AxisY();
  if (axis == FAxisY) return;
  FAxisY = axis;
  NotifyChanged();
}

void TxxChartCustomSeries::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  RecalculateRanges();
  NotifyChanged();
}

void TxxChartCustomSeries::DeletePoint(int index) {
  CheckIndex(index);
  DoDeletePoint(index);
  RecalculateRanges();
  NotifyChanged();
}

void TxxChartCustomSeries::Clear() {
  DoClear();
  RecalculateRanges();
  NotifyChanged();
}

void TxxChartCustomSeries::RecalculateRanges() {
  FRangeAssigned = false;
  if (GetPointCount() == 0 || !FVisible) {
    FArgumentRange.Empty();
    FValueRange.Empty();
    return;
  }
  for (int i = 0; i < GetPointCount(); ++i) UpdateRangeAt(i);
}

void TxxChartCustomSeries::UpdateRange(double argument, double value) {
  if (!FRangeAssigned) {
    FArgumentRange = {argument, argument};
    FValueRange = {value, value};
    FRangeAssigned = true;
    return;
  }
  FArgumentRange.Min = std::min(FArgumentRange.Min, argument);
  FArgumentRange.Max = std::max(FArgumentRange.Max, argument);
  FValueRange.Min = std::min(FValueRange.Min, value);
  FValueRange.Max = std::max(FValueRange.Max, value);
}

void TxxChartCustomSeries::RaiseValueMax(double value) { FValueRange.Max = std::max(FValueRange.Max, value); }

void TxxChartCustomSeries::NotifyChanged() {
  if (FChartControl != nullptr) FChartControl->Changed();
}

void TxxChartCustomSeries::CheckIndex(int index) const {
  if (index < 0 || index >= GetPointCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

float TxxChartCustomSeries::X(double value) const { return FAxisX->DataValueToCanvasValue(value); }

float TxxChartCustomSeries::Y(double value) const { return FAxisY->DataValueToCanvasValue(value); }

float TxxChartCustomSeries::YStart() const { return Y(FAxisY->StartPoint()); }

float TxxChartCustomSeries::AutomaticWidth(int count, double argument0, double argument1) const {
  if (count >= 2 && !xxSameValue(argument0, argument1)) return (X(argument1) - X(argument0)) / 2;
  if (count >= 1) return X(FAxisX->CalculatedStep()) - X(0);
  return 0;
}

// Candles.

void TxxChartCandleSeries::UpdateRangeAt(int index) {
  const TxxChartCandleDataPoint& p = DataPoints()[static_cast<size_t>(index)];
  UpdateRange(p.Argument, p.Low);
  RaiseValueMax(p.High);
}

void TxxChartCandleSeries::CalculateCanvasPoints() {
  FCanvasPoints.clear();
  FCanvasPoints.reserve(DataPoints().size());
  const int n = GetPointCount();
  const float w = !xxIsZero(CandleWidth) ? CandleWidth
                                         : AutomaticWidth(n, n > 0 ? DataPoints()[0].Argument : 0,
                                                          n > 1 ? DataPoints()[1].Argument : 0);
  for (const TxxChartCandleDataPoint& p : DataPoints()) {
    const double x = X(p.Argument);
    TxxChartCandleStick stick;
    stick.Stick = QRectF(QPointF(x - 0.5, Y(p.High)), QPointF(x + 0.5, Y(p.Low)));
    const double left = x - w / 2.0;
    const double top = Y(std::min(p.Open, p.Close));
    const double bottom = std::min<double>(Y(std::max(p.Open, p.Close)), top - 0.5);
    stick.Body = QRectF(QPointF(left, top), QPointF(left + w, bottom));
    stick.Color = p.Close > p.Open ? BullishColor : BearishColor;
    FCanvasPoints.push_back(stick);
  }
}

void TxxChartCandleSeries::Paint(QPainter& canvas) const {
  canvas.setPen(Qt::NoPen);
  for (const TxxChartCandleStick& stick : FCanvasPoints) {
    const QColor color = QColor::fromRgba(stick.Color);
    canvas.fillRect(stick.Stick.normalized(), color);
    canvas.fillRect(stick.Body.normalized(), color);
  }
}

// Lines.

void TxxChartLineSeries::UpdateRangeAt(int index) {
  const TxxChartDataPoint& p = DataPoints()[static_cast<size_t>(index)];
  UpdateRange(p.Argument, p.Value);
}

void TxxChartLineSeries::CalculateCanvasPoints() {
  FCanvasPoints.clear();
  FCanvasPoints.reserve(DataPoints().size());
  for (const TxxChartDataPoint& p : DataPoints()) FCanvasPoints.emplace_back(X(p.Argument), Y(p.Value));
}

void TxxChartLineSeries::PaintLine(QPainter& canvas) const {
  QPen pen = canvas.pen();
  pen.setColor(QColor::fromRgba(Color));
  pen.setStyle(Qt::SolidLine);
  canvas.setPen(pen);
  if (FCanvasPoints.size() >= 2)
    canvas.drawPolyline(FCanvasPoints.data(), static_cast<int>(FCanvasPoints.size()));
}

void TxxChartLineSeries::Paint(QPainter& canvas) const { PaintLine(canvas); }

// Trend bars.

void TxxChartTrendBarSeries::UpdateRangeAt(int index) {
  const TxxChartTrendBarDataPoint& p = DataPoints()[static_cast<size_t>(index)];
  UpdateRange(p.Argument, p.Value);
}

void TxxChartTrendBarSeries::CalculateCanvasPoints() {
  FCanvasPoints.clear();
  FCanvasPoints.reserve(DataPoints().size());
  const int n = GetPointCount();
  const float w = !xxIsZero(BarWidth) ? BarWidth
                                      : AutomaticWidth(n, n > 0 ? DataPoints()[0].Argument : 0,
                                                       n > 1 ? DataPoints()[1].Argument : 0);
  const double base = YStart();
  for (const TxxChartTrendBarDataPoint& p : DataPoints()) {
    const double left = X(p.Argument) - w / 2.0;
    TxxChartBar bar;
    bar.Rect = QRectF(QPointF(left, Y(p.Value)), QPointF(left + w, base));
    bar.Color = p.Trend == TxxChartCandleStickTrend::Bullish ? BullishColor : BearishColor;
    FCanvasPoints.push_back(bar);
  }
}

void TxxChartTrendBarSeries::Paint(QPainter& canvas) const {
  canvas.setPen(Qt::NoPen);
  for (const TxxChartBar& bar : FCanvasPoints)
    canvas.fillRect(bar.Rect.normalized(), QColor::fromRgba(bar.Color));
}

// Areas.

void TxxChatAreaSeries::CalculateCanvasPoints() {
  TxxChartLineSeries::CalculateCanvasPoints();
  FPoligon.clear();
  const std::vector<QPointF>& points = CanvasPoints();
  if (points.empty()) return;
  const double base = YStart();
  FPoligon.reserve(static_cast<qsizetype>(points.size()) + 2);
  FPoligon << QPointF(points.front().x(), base);
  for (const QPointF& p : points) FPoligon << p;
  FPoligon << QPointF(points.back().x(), base);
}

void TxxChatAreaSeries::Paint(QPainter& canvas) const {
  const QPen pen = canvas.pen();
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(QColor::fromRgba(AreaColor));
  if (!FPoligon.isEmpty()) canvas.drawPolygon(FPoligon);
  canvas.setBrush(Qt::NoBrush);
  canvas.setPen(pen);
  PaintLine(canvas);
}
