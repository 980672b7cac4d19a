#pragma once
// An axis of the chart control: it maps data values to canvas coordinates and
// back, keeps the axis's range (TxxChartRange), chooses the tick step and
// builds the ticks with their labels, reserves its strip beside the diagram
// and paints its line, tick marks, labels, grid lines and the crosshair of
// hot tracking. All geometry is computed in the chart's layout pass and kept;
// Paint only draws it. Main thread only.

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "UI.xxChartRange.h"

class TxxChartControl;
class TxxChartCustomSeries;

// The tick step for a window of width `x`: the first of 0.1, 0.2, 0.5, 1, 2, 5
// and 10 times 10^Trunc(Log10(x)) that is at least x; 1 for 0 (and for a
// width that is not a finite positive number).
double ChooseTickStep(double x);
// `value` rounded to 10 significant digits and written with exactly
// `decimals` decimals (0 to 10) and the user's decimal separator.
std::string xxFormatFixed(double value, int decimals);

// One tick: its mark, label and grid line, all filled by the axis.
struct TxxChartAxisTick {
  uint32_t TickColor = 0;
  QRectF TickRect;  // a line from top-left to bottom-right, or a box
  double TickValue = 0;
  float TickPosition = 0;
  bool TickVisible = false;
  bool TickInVisibleRange = false;  // strictly inside the visible range
  TxxTickStyle TickStyle = TxxTickStyle::Line;
  uint32_t TextColor = 0;
  QString Text;
  Qt::Alignment TextAlignment = Qt::AlignCenter;
  QRectF TextRect;
  QSizeF TextSize;
  bool TextVisible = false;
  uint32_t GridLineColor = 0;
  QRectF GridLineRect;
  bool GridLineVisible = false;
  Qt::PenStyle GridLineStrokeDash = Qt::SolidLine;
};

// May replace the label text of a tick.
using TxxChartGetAxisTickLabelTextEvent =
    std::function<void(TxxChartCustomAxis& sender, double tickValue, QString& tickLabelText)>;

class TxxChartCustomAxis {
 public:
  // A tick list never grows beyond this; a fixed step that would give more
  // ticks in the visible window gives way to the automatic step.
  static constexpr int kMaxTickCount = 1000;
  // Labels have at most this many decimals.
  static constexpr int kMaxLabelDecimals = 10;

  explicit TxxChartCustomAxis(TxxChartControl* chart);
  virtual ~TxxChartCustomAxis() = default;
  TxxChartCustomAxis(const TxxChartCustomAxis&) = delete;
  TxxChartCustomAxis& operator=(const TxxChartCustomAxis&) = delete;

  TxxChartControl* ChartControl() const { return FChartControl; }
  TxxChartRange& Range() { return FRange; }
  const TxxChartRange& Range() const { return FRange; }
  // The chart's Changed.
  void Changed();

  // Setters that store only a different value and then call Changed.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  TxxChartAxisAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TxxChartAxisAlignment value);
  TxxChartDataType DataType() const { return FDataType; }
  void SetDataType(TxxChartDataType value);
  bool TickLabelVisible() const { return FTickLabelVisible; }
  void SetTickLabelVisible(bool value);
  bool TickVisible() const { return FTickVisible; }
  void SetTickVisible(bool value);
  bool GridLineVisible() const { return FGridLineVisible; }
  void SetGridLineVisible(bool value);
  // 0 selects the automatic step.
  double Step() const { return FStep; }
  void SetStep(double value);
  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& font);

  // Plain settings, read at the next layout.
  uint32_t Color;
  float Thickness = 1;
  float TickLabelOffset = 5;
  float TickLength = 2;
  float TickThickness = 1;
  uint32_t TickTextColor;
  // A vertical axis on the Far side reserves its label strip only when true.
  bool TickAlign = true;
  uint32_t GridLineColor;
  float GridLineThickness = 1;
  uint32_t HotTrackColor;
  Qt::PenStyle HotTrackStrokeDash = Qt::DashLine;
  uint32_t HotTrackTextColor;
  bool AllowScale = false;
  bool HotTrack = false;
  TxxChartGetAxisTickLabelTextEvent OnGetTickLabelText;

  // The crosshair: shown while hot, at the hot value.
  bool IsHot() const { return FIsHot; }
  void SetIsHot(bool value) { FIsHot = value; }
  double HotTrackDataValue() const { return FHotTrackDataValue; }
  void SetHotTrackDataValue(double value) { FHotTrackDataValue = value; }

  // The results of the last layout.
  double CalculatedStep() const { return FCalculatedStep; }
  double StartPoint() const { return FStartPoint; }
  double Scale() const { return FScale; }
  const QRectF& BoundsRect() const { return FBoundsRect; }
  const QRectF& LineRect() const { return FLineRect; }
  int TickCount() const { return FTickCount; }
  double TickStart() const { return FTickStart; }
  double TickFinish() const { return FTickFinish; }
  float TickLabelMaxSize() const { return FTickLabelMaxSize; }
  // The regular ticks, then the hot-track tick while hot.
  const std::vector<std::unique_ptr<TxxChartAxisTick>>& Ticks() const { return FTicks; }

  // The range and the ticks from the series (the first step of a layout).
  void Recalculate(const std::vector<std::unique_ptr<TxxChartCustomSeries>>& series);
  virtual void UpdateBounds(const QRectF& rect, bool& changed);
  virtual void BuildTicks();
  virtual void MeasureTickLabels();
  virtual void SetBoundsRect(const QRectF& rect) { FBoundsRect = rect; }
  // Scale, line, tick, grid and label rectangles inside `diagramArea`, then
  // overlapping labels hidden.
  virtual void Calculate(const QRectF& diagramArea);
  virtual bool IsSeriesAxis(const TxxChartCustomSeries& series) const = 0;
  virtual double GetSeriesMin(const TxxChartCustomSeries& series) const = 0;
  virtual double GetSeriesMax(const TxxChartCustomSeries& series) const = 0;
  virtual double GetAxisLength(const QSizeF& size) const = 0;
  // `rect` less the strip this axis takes (unchanged while hidden).
  virtual QRectF ExcludeFromRect(const QRectF& rect) const = 0;
  virtual float DataValueToCanvasValue(double value) const;
  virtual double CanvasValueToDataValue(float position) const;
  virtual void Paint(QPainter& canvas) const;

  // Zooms the range by the sign of `delta`, then Changed.
  void Zoom(float delta);
  // Pans the window by `pixels` (previous pointer coordinate - current),
  // never beyond the extended range.
  void Scroll(float pixels);

 protected:
  virtual void CalculateLineRect() = 0;
  virtual void CalculateTickRects(const QRectF& diagramArea);
  // The strip's thickness across the axis.
  float StripThickness() const { return TickLength + TickLabelOffset + FTickLabelMaxSize; }
  void MeasureLabel(TxxChartAxisTick& tick) const;
  void SetupTick(TxxChartAxisTick& tick, int decimals, double value);
  QString FormatTickLabel(int decimals, double value);
  void HideOverlappingLabels();
  bool IsVertical() const { return FVertical; }

  bool FVertical = false;
  double FStartPoint = 0;
  double FScale = 0;
  QRectF FBoundsRect;
  QRectF FLineRect;
  float FTickLabelMaxSize = 0;
  std::vector<std::unique_ptr<TxxChartAxisTick>> FTicks;

 private:
  void RecalculateWholeRange(const std::vector<std::unique_ptr<TxxChartCustomSeries>>& series);
  void ChooseStep();
  void PlaceTicks();

  TxxChartControl* FChartControl;
  double FCalculatedStep = 0;
  TxxChartDataType FDataType = TxxChartDataType::Float;
  double FStep = 0;
  TxxChartRange FRange;
  double FHotTrackDataValue = 0;
  TxxChartAxisAlignment FAlignment = TxxChartAxisAlignment::Near;
  int FTickCount = 0;
  double FTickStart = 0;
  double FTickFinish = 0;
  QFont FFont;
  bool FTickLabelVisible = true;
  bool FTickVisible = true;
  bool FGridLineVisible = true;
  bool FVisible = true;
  bool FIsHot = false;
};

// All geometry of a horizontal axis.
class TxxChartCustomAxisX : public TxxChartCustomAxis {
 public:
  using TxxChartCustomAxis::TxxChartCustomAxis;
  void MeasureTickLabels() override;
  void SetBoundsRect(const QRectF& rect) override;
  bool IsSeriesAxis(const TxxChartCustomSeries& series) const override;
  double GetSeriesMin(const TxxChartCustomSeries& series) const override;
  double GetSeriesMax(const TxxChartCustomSeries& series) const override;
  double GetAxisLength(const QSizeF& size) const override { return size.width(); }
  QRectF ExcludeFromRect(const QRectF& rect) const override;
  float DataValueToCanvasValue(double value) const override;
  double CanvasValueToDataValue(float position) const override;

 protected:
  void CalculateLineRect() override;
  void CalculateTickRects(const QRectF& diagramArea) override;
};

// All geometry of a vertical axis.
class TxxChartCustomAxisY : public TxxChartCustomAxis {
 public:
  explicit TxxChartCustomAxisY(TxxChartControl* chart) : TxxChartCustomAxis(chart) { FVertical = true; }
  void MeasureTickLabels() override;
  void SetBoundsRect(const QRectF& rect) override;
  bool IsSeriesAxis(const TxxChartCustomSeries& series) const override;
  double GetSeriesMin(const TxxChartCustomSeries& series) const override;
  double GetSeriesMax(const TxxChartCustomSeries& series) const override;
  double GetAxisLength(const QSizeF& size) const override { return size.height(); }
  QRectF ExcludeFromRect(const QRectF& rect) const override;
  float DataValueToCanvasValue(double value) const override;
  double CanvasValueToDataValue(float position) const override;

 protected:
  void CalculateLineRect() override;
  void CalculateTickRects(const QRectF& diagramArea) override;
};

class TxxChartAxisX : public TxxChartCustomAxisX {
 public:
  using TxxChartCustomAxisX::TxxChartCustomAxisX;
};
class TxxChartAxisY : public TxxChartCustomAxisY {
 public:
  using TxxChartCustomAxisY::TxxChartCustomAxisY;
};
// Hidden and without grid lines until the owner shows them.
class TxxChartSecondaryAxisX : public TxxChartCustomAxisX {
 public:
  explicit TxxChartSecondaryAxisX(TxxChartControl* chart);
};
class TxxChartSecondaryAxisY : public TxxChartCustomAxisY {
 public:
  explicit TxxChartSecondaryAxisY(TxxChartControl* chart);
};
