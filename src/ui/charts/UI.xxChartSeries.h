#pragma once
// The series of the chart control: each keeps the data points in the order
// added (also the drawing order) and the canvas geometry computed from them in
// the chart's layout pass, through one horizontal and one vertical axis.
// Painting only draws the kept geometry, on a canvas already clipped to the
// diagram. Candles for price history, a line, a filled area under a line
// (market depth) and bars coloured by trend (volumes). Main thread only.

#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "UI.xxChartRange.h"

class TxxChartControl;
class TxxChartCustomAxisX;
class TxxChartCustomAxisY;

enum class TxxChartCandleStickTrend { Bearish, Bullish };

struct TxxChartDataPoint {
  double Argument = 0;
  double Value = 0;
};
struct TxxChartCandleDataPoint {
  double Argument = 0;
  double Low = 0;
  double High = 0;
  double Open = 0;
  double Close = 0;
};
struct TxxChartTrendBarDataPoint {
  double Argument = 0;
  double Value = 0;
  TxxChartCandleStickTrend Trend = TxxChartCandleStickTrend::Bearish;
};
struct TxxChartCandleStick {
  QRectF Stick;  // the wick, 1 pixel wide
  // The open-close span as (left, Y(lower end), right, Y(upper end)): its top
  // lies below its bottom on the canvas; drawn normalised.
  QRectF Body;
  uint32_t Color = 0;
};
struct TxxChartBar {
  QRectF Rect;
  uint32_t Color = 0;
};

class TxxChartCustomSeries {
 public:
  explicit TxxChartCustomSeries(TxxChartControl* chart);
  // Leaves the chart's list (unless the chart itself is being destroyed),
  // then the chart's Changed.
  virtual ~TxxChartCustomSeries();
  TxxChartCustomSeries(const TxxChartCustomSeries&) = delete;
  TxxChartCustomSeries& operator=(const TxxChartCustomSeries&) = delete;

  TxxChartControl* ChartControl() const { return FChartControl; }
  TxxChartCustomAxisX* AxisX() const { return FAxisX; }
  TxxChartCustomAxisY* AxisY() const { return FAxisY; }
  // nullptr selects the chart's primary axis.
  void SetAxisX(TxxChartCustomAxisX* axis);
  void SetAxisY(TxxChartCustomAxisY* axis);
  // A hidden series keeps its points and geometry but is neither painted nor
  // counted in the axis ranges.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // The two ranges hold data.
  bool RangeAssigned() const { return FRangeAssigned; }
  const TxxChartDataRange& ArgumentRange() const { return FArgumentRange; }
  const TxxChartDataRange& ValueRange() const { return FValueRange; }

  int PointCount() const { return GetPointCount(); }
  // Deletes the point and recalculates the ranges from all points; an index
  // outside the list raises std::out_of_range.
  void DeletePoint(int index);
  // Deletes every point.
  void Clear();
  // `FRangeAssigned` false, then the ranges from every point of a visible
  // series (empty otherwise).
  void RecalculateRanges();

  virtual void CalculateCanvasPoints() = 0;
  virtual void Paint(QPainter& canvas) const = 0;

 protected:
  virtual void DoDeletePoint(int index) = 0;
  virtual void DoClear() = 0;
  virtual int GetPointCount() const = 0;
  virtual void UpdateRangeAt(int index) = 0;
  // The first point after a reset sets both ranges; later ones widen them.
  void UpdateRange(double argument, double value);
  void RaiseValueMax(double value);
  void NotifyChanged();
  void CheckIndex(int index) const;
  float X(double value) const;
  float Y(double value) const;
  // The Y axis's start point on the canvas: the bottom of its visible range.
  float YStart() const;
  // The automatic candle (and bar) width: half the distance of the first two
  // arguments when they differ, else the X axis's step, 0 without points.
  float AutomaticWidth(int count, double argument0, double argument1) const;

 private:
  friend class TxxChartControl;
  TxxChartControl* FChartControl;
  TxxChartCustomAxisX* FAxisX = nullptr;
  TxxChartCustomAxisY* FAxisY = nullptr;
  bool FVisible = true;
  bool FRangeAssigned = false;
  TxxChartDataRange FArgumentRange;
  TxxChartDataRange FValueRange;
};

// A series whose data points are records of type P, kept in the order added.
template <class P>
class TxxChartPointSeries : public TxxChartCustomSeries {
 public:
  using TxxChartCustomSeries::TxxChartCustomSeries;
  // Appends the point, widens the ranges to it, then the chart's Changed.
  void AddPoint(const P& point) {
    FDataPoints.push_back(point);
    UpdateRangeAt(GetPointCount() - 1);
    NotifyChanged();
  }
  // std::out_of_range outside the list.
  const P& GetPoint(int index) const {
    CheckIndex(index);
    return FDataPoints[static_cast<size_t>(index)];
  }

 protected:
  void DoDeletePoint(int index) override { FDataPoints.erase(FDataPoints.begin() + index); }
  void DoClear() override { FDataPoints.clear(); }
  int GetPointCount() const override { return static_cast<int>(FDataPoints.size()); }
  const std::vector<P>& DataPoints() const { return FDataPoints; }

 private:
  std::vector<P> FDataPoints;
};

class TxxChartCandleSeries : public TxxChartPointSeries<TxxChartCandleDataPoint> {
 public:
  using TxxChartPointSeries::TxxChartPointSeries;
  const std::vector<TxxChartCandleStick>& CanvasPoints() const { return FCanvasPoints; }
  void CalculateCanvasPoints() override;
  void Paint(QPainter& canvas) const override;

  uint32_t BearishColor = 0;
  uint32_t BullishColor = 0;
  // The body width in pixels; 0 (at most 1e-4) selects the automatic width.
  float CandleWidth = 0;

 protected:
  void UpdateRangeAt(int index) override;

 private:
  std::vector<TxxChartCandleStick> FCanvasPoints;
};

class TxxChartLineSeries : public TxxChartPointSeries<TxxChartDataPoint> {
 public:
  using TxxChartPointSeries::TxxChartPointSeries;
  const std::vector<QPointF>& CanvasPoints() const { return FCanvasPoints; }
  void CalculateCanvasPoints() override;
  void Paint(QPainter& canvas) const override;

  uint32_t Color = 0;

 protected:
  void UpdateRangeAt(int index) override;
  // The polyline in Color with the canvas's stroke thickness.
  void PaintLine(QPainter& canvas) const;

 private:
  std::vector<QPointF> FCanvasPoints;
};

class TxxChartTrendBarSeries : public TxxChartPointSeries<TxxChartTrendBarDataPoint> {
 public:
  using TxxChartPointSeries::TxxChartPointSeries;
  const std::vector<TxxChartBar>& CanvasPoints() const { return FCanvasPoints; }
  void CalculateCanvasPoints() override;
  void Paint(QPainter& canvas) const override;

  uint32_t BearishColor = 0;
  uint32_t BullishColor = 0;
  // 0 (at most 1e-4) selects the automatic width.
  float BarWidth = 0;

 protected:
  void UpdateRangeAt(int index) override;

 private:
  std::vector<TxxChartBar> FCanvasPoints;
};

// A line over the filled area down to the Y axis's start point.
class TxxChatAreaSeries : public TxxChartLineSeries {
 public:
  using TxxChartLineSeries::TxxChartLineSeries;
  // With n points: (first x, Y(start)), the n points, (last x, Y(start)).
  const QPolygonF& Poligon() const { return FPoligon; }
  void CalculateCanvasPoints() override;
  void Paint(QPainter& canvas) const override;

  uint32_t AreaColor = 0;

 private:
  QPolygonF FPoligon;
};
