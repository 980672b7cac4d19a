#pragma once
// The program's own chart control: one diagram framed by up to four axes
// (primary X below, primary Y left, secondary X and Y hidden by default) and
// any number of series painted over it, clipped to the diagram. It derives
// each axis's range from the series, lays the axes out around the diagram,
// and lets the user pan by dragging, zoom each primary axis that allows it
// with the mouse wheel, and read values with the crosshair while pressed
// (on the axes that hot-track). Every setter of an axis, range or series ends
// in Changed: outside an update that is one layout and one repaint; between
// BeginUpdate and the outermost EndUpdate nothing, then one of each. Main
// thread only.

#include <QMarginsF>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "UI.ScrollBox.h"
#include "UI.xxChartAxis.h"
#include "UI.xxChartSeries.h"

class TxxChartControl : public QWidget, public IPanSwallower {
 public:
  // The layout settles the axes' strips in at most this many passes and
  // keeps the last bounds.
  static constexpr int kMaxLayoutPasses = 8;

  explicit TxxChartControl(QWidget* parent = nullptr);
  ~TxxChartControl() override;

  // A new series of class T on the primary axes, last in painting order. It
  // triggers no layout: callers add series inside an update.
  template <class T>
  T* AddSeries() {
    auto series = std::make_unique<T>(this);
    T* added = series.get();
    added->SetAxisX(FAxisX.get());
    added->SetAxisY(FAxisY.get());
    FSeries.push_back(std::move(series));
    return added;
  }
  // The series at `index`; std::out_of_range outside 0 .. SeriesCount() - 1.
  TxxChartCustomSeries* GetSeries(int index) const;
  int SeriesCount() const { return static_cast<int>(FSeries.size()); }

  TxxChartAxisX* AxisX() const { return FAxisX.get(); }
  TxxChartAxisY* AxisY() const { return FAxisY.get(); }
  TxxChartSecondaryAxisX* SecondaryAxisX() const { return FSecondaryAxisX.get(); }
  TxxChartSecondaryAxisY* SecondaryAxisY() const { return FSecondaryAxisY.get(); }

  void Changed();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }
  bool IsDestroying() const { return FDestroying; }
  void RecalculateLayout();

  // Room kept free inside the control's rectangle.
  QMarginsF Padding() const { return FPadding; }
  void SetPadding(const QMarginsF& padding);
  QRectF DiagramArea() const { return FDiagramArea; }
  bool IsDragging() const { return FIsDragging; }
  // The layouts run and the repaints asked for since creation.
  int LayoutCount() const { return FLayoutCount; }
  int RepaintCount() const { return FRepaintCount; }

  // The pointer entered or left the control.
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

  // The pan of an enclosing scroll box is swallowed while a primary axis
  // hot-tracks, so that a drag on the chart never scrolls the screen.
  bool SwallowsPan() const override;

  // Takes `series` out of the list without freeing it (its destructor).
  void DetachSeries(TxxChartCustomSeries* series);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::vector<TxxChartCustomAxis*> Axes() const;
  void SetHotValues(QPointF point);

  std::unique_ptr<TxxChartAxisX> FAxisX;
  std::unique_ptr<TxxChartAxisY> FAxisY;
  std::unique_ptr<TxxChartSecondaryAxisX> FSecondaryAxisX;
  std::unique_ptr<TxxChartSecondaryAxisY> FSecondaryAxisY;
  QRectF FDiagramArea;
  std::vector<std::unique_ptr<TxxChartCustomSeries>> FSeries;
  QPointF FLastDragPoint;
  bool FIsDragging = false;
  bool FCapturing = false;
  bool FDestroying = false;
  int FUpdateCount = 0;
  QMarginsF FPadding;
  int FLayoutCount = 0;
  int FRepaintCount = 0;
};
