#include "Frame.Slider.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "UI.FrameHelpers.h"
#include "UI.KitScroll.h"

namespace {

class TDotStrip final : public QWidget {
 public:
  TDotStrip(TSliderFrame& owner) : QWidget(&owner), FOwner(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    FOwner.PaintDots(painter, QRectF(rect()));
  }

 private:
  TSliderFrame& FOwner;
};

}  // namespace

TSliderFrame::TSliderFrame(QWidget* parent) : QWidget(parent) {
  resize(326, 173);
  Content = new QWidget(this);
  // The frame takes every pointer event; pages get their clicks from it.
  Content->setAttribute(Qt::WA_TransparentForMouseEvents);
  Layout1 = new TDotStrip(*this);
  SetUpKitCalculator(FAniCalc);
  FAniCalc.OnChanged = [this] { PositionContent(); };
}

TSliderFrame::~TSliderFrame() { FAniCalc.OnChanged = nullptr; }

std::vector<QWidget*> TSliderFrame::Pages() const {
  std::vector<QWidget*> pages;
  for (QObject* child : Content->children()) {
    if (child->isWidgetType()) pages.push_back(static_cast<QWidget*>(child));
  }
  return pages;
}

void TSliderFrame::AddControl(QWidget* control) {
  control->setParent(Content);
  control->show();
  DoRealign();
}

void TSliderFrame::DoRealign() {
  const QMargins padding = Content->contentsMargins();
  int x = padding.left();
  const int y = padding.top();
  for (QWidget* page : Pages()) {
    page->move(x, y);
    x = page->geometry().right() + 1 + Spacing;
  }
  if (!Pages().empty()) x -= Spacing;
  Content->resize(x + padding.right(), height() - kDotStripHeight);
  ContentSize = QPointF(std::max(0, Content->width() - width()), std::max(0, Content->height() - height()));
  FAniCalc.SetTargets(QPointF(0, 0), ContentSize);
  PositionContent();
}

void TSliderFrame::resizeEvent(QResizeEvent*) {
  Layout1->setGeometry(0, height() - kDotStripHeight, width(), kDotStripHeight);
  DoRealign();
}

void TSliderFrame::PositionContent() {
  const QPointF p = FAniCalc.ViewportPosition();
  Content->move(static_cast<int>(std::lround(-p.x())), static_cast<int>(std::lround(-p.y())));
  Layout1->update();
}

void TSliderFrame::SetTumbColors(uint32_t inactive, uint32_t active) {
  TumbInactiveColor = inactive;
  TumbActiveColor = active;
  Layout1->update();
}

QWidget* TSliderFrame::PageAtPoint(QPointF point) const {
  const QPointF local = point - QPointF(Content->pos());
  QWidget* nearest = nullptr;
  qreal best = std::numeric_limits<qreal>::max();
  for (QWidget* page : Pages()) {
    const QRectF bounds(page->geometry());
    if (bounds.contains(local)) return page;
    const qreal distance = std::abs(local.x() - bounds.center().x()) - bounds.width() / 2;
    if (distance < best) {
      best = distance;
      nearest = page;
    }
  }
  return nearest;
}

QWidget* TSliderFrame::PageAtCentre() const { return PageAtPoint(QPointF(width() / 2.0, height() / 2.0)); }

void TSliderFrame::ScrollToPage(QWidget* page, bool immediate) {
  if (page == nullptr) return;
  CurrentControl = page;
  const qreal x = std::clamp(page->x() - (width() - page->width()) / 2.0, 0.0, ContentSize.x());
  const QPointF target(x, 0);
  if (immediate) {
    FAniCalc.SetViewportPosition(target);
  } else {
    FAniCalc.MouseTarget(TAniCalculations::TTargetKind::Other, target);
  }
}

void TSliderFrame::Leave() { FAniCalc.MouseLeave(); }

void TSliderFrame::FrameMouseDown(QPointF point) {
  CurrentControl = PageAtPoint(point);
  FPressPoint = point;
  FGesture.Down(point);
}

void TSliderFrame::FrameMouseMove(QPointF point) { FGesture.Move(point, FOnGestureHandled); }

void TSliderFrame::FrameMouseUp(QPointF point) {
  if (CurrentControl == nullptr) return;
  FAniCalc.MouseUp(point);
  if (FGesture.Settled) return;
  const double v = FAniCalc.Velocity().x();
  QWidget* target = nullptr;
  const std::vector<QWidget*> pages = Pages();
  if (std::abs(v) < kFlickVelocity) {
    target = PageAtCentre();
  } else {
    const auto current = std::find(pages.begin(), pages.end(), CurrentControl) - pages.begin();
    const auto index = std::clamp<std::ptrdiff_t>(current + (v < 0 ? -1 : 1), 0, std::ssize(pages) - 1);
    target = pages[static_cast<size_t>(index)];
  }
  ScrollToPage(target, false);
}

void TSliderFrame::FrameMouseLeave() {
  if (!FAniCalc.Down()) return;
  FAniCalc.MouseLeave();
  if (!FGesture.Settled) ScrollToPage(PageAtCentre(), false);
  FGesture.Settled = true;
}

void TSliderFrame::FrameClick() {
  QWidget* page = PageAtPoint(FPressPoint);
  if (page == nullptr || FLocked || FGesture.Moved) return;
  const int left = page->x() + Content->x();
  if (left < 0 || left + page->width() > width()) ScrollToPage(page, true);
  FGesture.Settled = true;
  // A page is a button, or shows one (a market's token chip).
  auto* button = qobject_cast<QAbstractButton*>(page);
  if (button == nullptr) button = page->findChild<QAbstractButton*>();
  if (button != nullptr) button->click();
}

void TSliderFrame::PaintDots(QPainter& painter, QRectF rect) const {
  const std::vector<QWidget*> pages = Pages();
  QWidget* current = PageAtCentre();
  const qreal side = rect.height();
  const qreal step = (TumbDistanceScale + 1) * side;
  QRectF square(rect.center().x() - side / 2, rect.top(), side, side);
  square.translate(-step * (static_cast<qreal>(pages.size()) / 2 - 0.5), 0);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (QWidget* page : pages) {
    painter.setBrush(ArgbColor(page == current ? TumbActiveColor : TumbInactiveColor));
    const QRectF snapped(std::round(square.left()), std::round(square.top()), side, side);
    painter.drawEllipse(snapped);
    square.translate(step, 0);
  }
}

void TSliderFrame::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FrameMouseDown(event->position());
}

void TSliderFrame::mouseMoveEvent(QMouseEvent* event) { FrameMouseMove(event->position()); }

void TSliderFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The release the form sends at (-1, -1) when a surrounding list took the
  // drag: the press ends where the row is, without a move to that point.
  if (event->position() == QPointF(-1, -1)) {
    FrameMouseLeave();
    return;
  }
  FrameMouseUp(event->position());
  if (rect().contains(event->position().toPoint())) FrameClick();
}

void TSliderFrame::leaveEvent(QEvent*) { FrameMouseLeave(); }
