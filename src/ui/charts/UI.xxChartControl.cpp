/*
 * Runs the chart's layout and turns pointer input into range changes. Changed is the hub: unless
 * an update is open or the control is being destroyed, it calls RecalculateLayout and queues a
 * repaint. The layout derives ranges, measures labels, settles the axis strips, then places axes
 * and finally series. Mouse handlers alter the axes and reach Changed directly or through
 * EndUpdate, while paintEvent draws from the last layout without running one.
 */
#include "UI.xxChartControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <stdexcept>
#include <string>

TxxChartControl::TxxChartControl(QWidget* parent) : QWidget(parent) {
  // The axes' own setters report to the chart while it is still being made.
  FUpdateCount = 1;
  FAxisX = std::make_unique<TxxChartAxisX>(this);
  FAxisY = std::make_unique<TxxChartAxisY>(this);
  FSecondaryAxisX = std::make_unique<TxxChartSecondaryAxisX>(this);
  FSecondaryAxisY = std::make_unique<TxxChartSecondaryAxisY>(this);
  // Reset directly, not through EndUpdate, which would call Changed and run a layout; LayoutCount
  // is therefore still 0 when construction ends.
  FUpdateCount = 0;
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TxxChartControl::~TxxChartControl() {
  FDestroying = true;
  // Series hold the raw axis pointers given by AddSeries, so they are freed before the axes. A
  // Changed raised on the way returns at once because FDestroying is set.
  FSeries.clear();
  FSecondaryAxisY.reset();
  FSecondaryAxisX.reset();
  FAxisY.reset();
  FAxisX.reset();
}

TxxChartCustomSeries* TxxChartControl::GetSeries(int index) const {
  if (index < 0 || index >= SeriesCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return FSeries[static_cast<size_t>(index)].get();
}

void TxxChartControl::DetachSeries(TxxChartCustomSeries* series) {
  for (auto it = FSeries.begin(); it != FSeries.end(); ++it) {
    if (it->get() != series) continue;
    (void)it->release();
    // The entry was released first, so erasing it does not delete the series, whose destructor may
    // be the caller.
    FSeries.erase(it);
    return;
  }
}

std::vector<TxxChartCustomAxis*> TxxChartControl::Axes() const {
  return {FAxisX.get(), FAxisY.get(), FSecondaryAxisX.get(), FSecondaryAxisY.get()};
}

void TxxChartControl::Changed() {
  if (IsUpdating() || FDestroying) return;
  RecalculateLayout();
  ++FRepaintCount;
  update();
}

void TxxChartControl::EndUpdate() {
  // An unmatched call is ignored, which keeps the count from going negative. With two nested
  // updates the inner call takes it from 2 to 1, and only the outer one reaches Changed.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) Changed();
}

void TxxChartControl::SetPadding(const QMarginsF& padding) {
  FPadding = padding;
  Changed();
}

void TxxChartControl::RecalculateLayout() {
  if (IsUpdating() || FDestroying) return;
  ++FLayoutCount;
  const std::vector<TxxChartCustomAxis*> axes = Axes();
  for (TxxChartCustomAxis* axis : axes) axis->Recalculate(FSeries);
  // Labels of all axes are measured before any strip is cut, since a strip's thickness includes
  // the largest label size.
  for (TxxChartCustomAxis* axis : axes) axis->MeasureTickLabels();
  const QRectF d = QRectF(rect()).marginsRemoved(FPadding);
  FDiagramArea = d;
  // Each axis's strip depends on the others' only through their thickness,
  // which the labels fixed above; the bound keeps any label that still made
  // the strips move from looping.
  for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
    bool changed = false;
    // The X axes get what the Y strips leave, then the Y axes get what the X strips leave. A pass
    // that moves no bounds ends the loop.
    const QRectF dx = FSecondaryAxisY->ExcludeFromRect(FAxisY->ExcludeFromRect(d));
    FAxisX->UpdateBounds(dx, changed);
    FSecondaryAxisX->UpdateBounds(dx, changed);
    const QRectF dy = FSecondaryAxisX->ExcludeFromRect(FAxisX->ExcludeFromRect(d));
    FAxisY->UpdateBounds(dy, changed);
    FSecondaryAxisY->UpdateBounds(dy, changed);
    if (!changed) break;
  }
  FDiagramArea = FSecondaryAxisX->ExcludeFromRect(
      FAxisX->ExcludeFromRect(FSecondaryAxisY->ExcludeFromRect(FAxisY->ExcludeFromRect(d))));
  for (TxxChartCustomAxis* axis : axes) axis->Calculate(FDiagramArea);
  for (const auto& series : FSeries) series->CalculateCanvasPoints();
}

void TxxChartControl::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  for (TxxChartCustomAxis* axis : Axes()) axis->Paint(canvas);
  // QPainter's save and restore pair; the painter ends with the event.
  canvas.save();
  // Set only after the axes are painted, because their strips lie outside the diagram and would be
  // cut off.
  canvas.setClipRect(FDiagramArea, Qt::IntersectClip);
  canvas.setRenderHint(QPainter::Antialiasing, true);
  for (const auto& series : FSeries)
    if (series->Visible()) series->Paint(canvas);
  canvas.restore();
}

// Qt repaints a resized widget by itself, so this skips Changed and RepaintCount does not grow.
// During an update the layout waits for EndUpdate.
void TxxChartControl::resizeEvent(QResizeEvent*) { RecalculateLayout(); }

void TxxChartControl::SetHotValues(QPointF point) {
  if (FAxisX->HotTrack)
    FAxisX->SetHotTrackDataValue(FAxisX->CanvasValueToDataValue(static_cast<float>(point.x())));
  if (FAxisY->HotTrack)
    FAxisY->SetHotTrackDataValue(FAxisY->CanvasValueToDataValue(static_cast<float>(point.y())));
}

// The control takes its own presses, so that the moves of a drag come to it.
void TxxChartControl::mousePressEvent(QMouseEvent* event) {
  event->accept();
  FLastDragPoint = event->position();
  FIsDragging = true;
  // Without hot tracking a press only starts the drag; nothing visible has changed yet, so no
  // layout is needed.
  if (!FAxisX->HotTrack && !FAxisY->HotTrack) return;
  FCapturing = true;
  if (isVisible()) grabMouse();
  FAxisX->SetIsHot(FAxisX->HotTrack);
  FAxisY->SetIsHot(FAxisY->HotTrack);
  SetHotValues(event->position());
  // SetIsHot and SetHotTrackDataValue only store their values, so the crosshair needs this
  // explicit call to appear.
  Changed();
}

void TxxChartControl::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!FIsDragging) return;
  const QPointF point = event->position();
  // Both scrolls and the new hot values share one layout and one repaint, requested even when
  // neither axis moved.
  BeginUpdate();
  // Previous minus current: dragging from x = 100 to x = 90 scrolls by +10. The drag point then
  // advances, so each move pans only by its own distance.
  FAxisX->Scroll(static_cast<float>(FLastDragPoint.x() - point.x()));
  FAxisY->Scroll(static_cast<float>(FLastDragPoint.y() - point.y()));
  FLastDragPoint = point;
  SetHotValues(point);
  EndUpdate();
}

void TxxChartControl::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Cleared before the early return, so that a drag also ends on a chart without hot tracking.
  FIsDragging = false;
  if (!FAxisX->HotTrack && !FAxisY->HotTrack) return;
  if (FCapturing && QWidget::mouseGrabber() == this) releaseMouse();
  FCapturing = false;
  FAxisX->SetIsHot(false);
  FAxisY->SetIsHot(false);
  Changed();
}

// The event goes on to the control's parents as it came.
void TxxChartControl::wheelEvent(QWheelEvent* event) {
  QWidget::wheelEvent(event);
  if (!FAxisX->AllowScale && !FAxisY->AllowScale) return;
  const int delta = event->angleDelta().y();
  // Only the direction counts: a delta of 120 or 240 zooms by one step, and a purely horizontal
  // wheel movement gives 0, which leaves the window as it is.
  const float sign = delta > 0 ? 1.0F : (delta < 0 ? -1.0F : 0.0F);
  BeginUpdate();
  if (FAxisX->AllowScale) FAxisX->Zoom(sign);
  if (FAxisY->AllowScale) FAxisY->Zoom(sign);
  EndUpdate();
}

bool TxxChartControl::SwallowsPan() const { return FAxisX->HotTrack || FAxisY->HotTrack; }

void TxxChartControl::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter();
}

void TxxChartControl::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave();
}
