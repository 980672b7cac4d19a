#include "UI.ScrollBox.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.Form.h"
#include "UI.FormHost.h"
#include "UI.PlatformServices.h"

namespace {

// Where a view whose lower edge lies `fold` pixels below `label`'s top must
// end to cut none of the lines of its wrapped plain text: at the top of the
// line the edge cuts, else at `fold`; none when the label is no such text.
// The lines lie as the label draws them: each on a whole pixel after the
// font's leading, the text placed in the contents by its vertical alignment.
std::optional<int> WholeLinesEnd(const QLabel& label, int fold) {
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
  if (!label.wordWrap() || rich) return std::nullopt;
  const int margin = label.margin();
  const QRect room = label.contentsRect().marginsRemoved(QMargins(margin, margin, margin, margin));
  // The label breaks its lines at a newline too, as a line separator does.
  QTextLayout layout(QString(label.text()).replace(u'\n', QChar::LineSeparator), label.font());
  QTextOption option(label.alignment());
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  const qreal leading = QFontMetricsF(label.font()).leading();
  std::vector<std::pair<qreal, qreal>> lines;  // the top and bottom of each
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room.width());
    height = std::ceil(height + leading);
    lines.emplace_back(height, height + line.ascent() + line.descent());
    height = lines.back().second;
  }
  layout.endLayout();
  qreal offset = room.top();
  if (label.alignment() & Qt::AlignBottom)
    offset += room.height() - height;
  else if (label.alignment() & Qt::AlignVCenter)
    offset += (room.height() - height) / 2;
  for (const auto& [top, bottom] : lines)
    if (offset + bottom > fold && offset + top < fold) return static_cast<int>(std::floor(offset + top));
  return fold;
}

}  // namespace

TScrollIndicator::TScrollIndicator(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void TScrollIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(kScrollIndicator));
  painter.drawRoundedRect(QRectF(rect()), width() / 2.0, width() / 2.0);
}

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FIndicator = new TScrollIndicator(this);
  const TScrollingBehaviours behaviours = ScrollingBehaviour();
  FAnimation = behaviours.Animation;
  FTouchTracking = behaviours.TouchTracking;
  QScroller* scroller = Scroller();
  connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
    if (state != QScroller::Scrolling) FFlinging = false;
  });
  // Content that grows or shrinks under a drag or a glide bounds it anew.
  auto rebound = [this] {
    if (Scroller()->state() != QScroller::Inactive) Scroller()->resendPrepareEvent();
  };
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, rebound] {
    rebound();
    PlaceIndicator();
  });
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, rebound);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceIndicator(); });
}

QScroller* TScrollBox::Scroller() const { return QScroller::scroller(viewport()); }

QPointF TScrollBox::ViewportPosition() const {
  return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

bool TScrollBox::PointInObject(QPoint screenPoint) const {
  return rect().contains(mapFromGlobal(screenPoint));
}

void TScrollBox::Feed(QScroller::Input input, QPoint screenPoint) {
  if (!FTouchTracking) return;
  QScroller* scroller = Scroller();
  const QScroller::State before = scroller->state();
  scroller->handleInput(input, viewport()->mapFromGlobal(screenPoint), static_cast<qint64>(UITickCount()));
  const QScroller::State after = scroller->state();
  if (before != QScroller::Dragging && after == QScroller::Dragging) {
    if (auto* form = dynamic_cast<TForm*>(FormOf(this))) form->ReleaseCapturedControl();
  }
  if (input != QScroller::InputRelease || after != QScroller::Scrolling) return;
  if (FAnimation)
    FFlinging = before == QScroller::Dragging;
  else
    scroller->stop();
}

void TScrollBox::TrackPointer(QEvent::Type type, QPoint screenPoint) {
  switch (type) {
    case QEvent::MouseButtonPress: Feed(QScroller::InputPress, screenPoint); break;
    case QEvent::MouseMove: Feed(QScroller::InputMove, screenPoint); break;
    case QEvent::MouseButtonRelease: Feed(QScroller::InputRelease, screenPoint); break;
    default: break;
  }
}

void TScrollBox::DivertedPress(QPoint screenPoint) { Feed(QScroller::InputPress, screenPoint); }

void TScrollBox::EndTracking() {
  const QScroller::State state = Scroller()->state();
  if (state == QScroller::Pressed || state == QScroller::Dragging) StopGlide();
}

void TScrollBox::StopGlide() { Scroller()->stop(); }

void TScrollBox::ScrollTo(QPointF point, bool animated) {
  StopGlide();
  if (animated && FAnimation) {
    Scroller()->scrollTo(point);
    return;
  }
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(point.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(point.y())));
}

bool TScrollBox::event(QEvent* event) {
  // The box's own paint event; paintEvent is the view's.
  if (event->type() == QEvent::Paint && OnPulledPaint) {
    const QRect area = contentsRect();
    const QRect strip(area.left(), area.top(), area.width(), viewport()->y() - area.top());
    if (strip.height() > 0) {
      QPainter painter(this);
      painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
      OnPulledPaint(painter, strip);
    }
  }
  return QScrollArea::event(event);
}

void TScrollBox::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  PlaceIndicator();
  PlaceFold();
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
  const bool handled = QScrollArea::eventFilter(watched, event);
  // The content's layout places its rows (and a card's) only after this
  // filter has seen the content's new size.
  if (watched == widget() && event->type() == QEvent::Resize)
    QMetaObject::invokeMethod(
        this, [this] { PlaceFold(); }, Qt::QueuedConnection);
  return handled;
}

bool TScrollBox::viewportEvent(QEvent* event) {
  const bool handled = QScrollArea::viewportEvent(event);
  // Drags scroll up and down only: a sideways drag is left to the carousel or
  // slider under the finger, and wider content moves by the wheel alone.
  if (event->type() == QEvent::ScrollPrepare && event->isAccepted()) {
    auto* prepare = static_cast<QScrollPrepareEvent*>(event);
    const QRectF range = prepare->contentPosRange();
    prepare->setContentPosRange(QRectF(prepare->contentPos().x(), range.top(), 0, range.height()));
  }
  return handled;
}

void TScrollBox::SetEndOnWholeRow(bool on) {
  if (on && !FEndOnWholeRow)
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
      if (value == 0) PlaceFold();
    });
  FEndOnWholeRow = on;
  if (!on) setViewportMargins(0, 0, 0, 0);
  PlaceFold();
}

void TScrollBox::PlaceFold() {
  if (!FEndOnWholeRow || widget() == nullptr || verticalScrollBar()->value() != 0) return;
  // The view's full height, whatever margin it has now (no bars are shown).
  const int fold = contentsRect().height();
  int margin = 0;
  // A row that the edge cuts by no more than its last pixels (padding) reads whole.
  const auto cut = [fold](const QRect& place) {
    return place.top() < fold && place.bottom() >= fold + kSpaceHair;
  };
  // Ends the view on the last whole line of `row` when it is a wrapped text
  // (true), however much of it lies above; `offset` is where its parent lies
  // in the content.
  const auto endOnWholeLine = [&](const QWidget* row, QPoint offset) {
    auto* label = qobject_cast<const QLabel*>(row);
    const int top = row->geometry().translated(offset).top();
    const std::optional<int> end = label == nullptr ? std::nullopt : WholeLinesEnd(*label, fold - top);
    if (end) margin = std::max(margin, fold - top - *end);
    return end.has_value();
  };
  // Leaves `row` below the edge when the edge would cut it with no more than a
  // third of the box above. A field's caption (the label whose buddy it is)
  // goes below with it.
  const auto leaveBelow = [&](const QWidget* row, QPoint offset) {
    const QRect place = row->geometry().translated(offset);
    if (!cut(place) || endOnWholeLine(row, offset) || fold - place.top() > fold / 3) return;
    int top = place.top();
    for (const QObject* sibling : row->parentWidget()->children()) {
      auto* caption = qobject_cast<const QLabel*>(sibling);
      if (caption != nullptr && caption->buddy() == row && !caption->isHidden())
        top = std::min(top, std::max(caption->geometry().translated(offset).top(), fold - fold / 3));
    }
    margin = std::max(margin, fold - top);
  };
  for (const QObject* child : widget()->children()) {
    auto* row = qobject_cast<const QWidget*>(child);
    if (row == nullptr || row->isHidden()) continue;
    const QRect place = row->geometry();
    if (!cut(place) || endOnWholeLine(row, QPoint(0, 0))) continue;
    if (fold - place.top() <= fold / 3) {
      leaveBelow(row, QPoint(0, 0));
      continue;
    }
    // Taller above the edge than a third of the box: a card of rows ends on
    // its last whole row, a page of its own is cut as any.
    for (const QObject* inner : row->children()) {
      auto* innerRow = qobject_cast<const QWidget*>(inner);
      if (innerRow != nullptr && !innerRow->isHidden()) leaveBelow(innerRow, place.topLeft());
    }
  }
  if (margin != viewportMargins().bottom()) setViewportMargins(0, 0, 0, margin);
}

void TScrollBox::PlaceIndicator() {
  const QScrollBar* bar = verticalScrollBar();
  const QRect view = viewport()->geometry();
  const int content = bar->maximum() - bar->minimum() + bar->pageStep();
  if (bar->maximum() <= bar->minimum() || content <= 0 || view.height() <= 0) {
    FIndicator->hide();
    return;
  }
  const int track = view.height() - 2 * TScrollIndicator::kInset;
  const int length =
      std::max(TScrollIndicator::kShortest, static_cast<int>(int64_t{track} * bar->pageStep() / content));
  const int travel = std::max(0, track - length);
  const int offset =
      static_cast<int>(int64_t{travel} * (bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum()));
  FIndicator->setGeometry(view.right() + 1 - TScrollIndicator::kInset - TScrollIndicator::kWidth,
                          view.top() + TScrollIndicator::kInset + offset, TScrollIndicator::kWidth, length);
  FIndicator->show();
  FIndicator->raise();
}

void TScrollBox::wheelEvent(QWheelEvent* event) {
  if (!WheelEnabled) {
    event->ignore();
    return;
  }
  // The wheel takes over from a glide rather than fight it.
  StopGlide();
  QScrollArea::wheelEvent(event);
}
