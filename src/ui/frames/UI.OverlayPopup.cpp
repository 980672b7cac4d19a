#include "UI.OverlayPopup.h"
#include "UI.DesignTokens.h"
#include "UI.FormHost.h"
#include "UI.Helpers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

QRect PopupRect(QPoint point, QSize content, QSize anchor, TTargetPosition position, QSize extra, int inset,
                QRect bounds) {
  QPoint p = point;
  const int dx = static_cast<int>(std::lround((content.width() - anchor.width()) / 2.0));
  switch (position) {
    case TTargetPosition::Leading: break;
    case TTargetPosition::Center: p.rx() -= dx; break;
    case TTargetPosition::Trailing: p.rx() = p.x() - content.width() + anchor.width(); break;
    case TTargetPosition::Inside:
      p -= QPoint(
          dx, static_cast<int>(std::lround((content.height() - anchor.height()) / 2.0)) + anchor.height());
      break;
  }
  QRect r(p, content + extra);
  const QRect area = bounds.adjusted(inset, inset, -inset, -inset);
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.top() < area.top()) r.moveTop(area.top());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  return r;
}

TOverlayPopup::TOverlayPopup(QWidget* parent) : TFadeWidget(parent) {
  Rectangle2 = new TRectangle(this);
  Rectangle2->FillColor = kDialogVeil;
  Rectangle2->setAttribute(Qt::WA_TransparentForMouseEvents);
  Rectangle1 = new TRectangle(this);
  ShowAnimation.Duration = kFadeDuration;
  ShowAnimation.StartValue = 0;
  ShowAnimation.StopValue = 1;
  ShowAnimation.Setter = [this](double value) { SetOpacity(value); };
  ShowAnimation.OnFinish = [this] { ShowAnimationFinish(); };
}

void TOverlayPopup::ShowAt(QWidget* control, QWidget* target, QPoint anchorPoint, TTargetPosition position,
                           const TPlacement& placement) {
  QWidget* form = FormOf(target);
  if (isHidden() || FForm != form) FReturnFocus = FocusToReturn(form, this);
  FForm = form;
  setParent(form);
  setGeometry(form->rect());
  Rectangle2->setGeometry(rect());
  FadeIn(ShowAnimation);
  control->setParent(Rectangle1);
  control->move(placement.ContentOffset);
  control->show();
  const QPoint point = mapFromGlobal(target->mapToGlobal(anchorPoint));
  Rectangle1->setGeometry(
      PopupRect(point, control->size(), target->size(), position, placement.Extra, placement.Inset, rect()));
  if (!FResizeWatched) {
    form->installEventFilter(this);
    FResizeWatched = true;
  }
  FKeyUp.Install(this, [this](uint16_t& key) { FrameKeyUp(key); });
  setFocus();
}

void TOverlayPopup::Hide() {
  ReturnFocus(FReturnFocus.data(), this);
  FReturnFocus = nullptr;
  if (FForm && FResizeWatched) FForm->removeEventFilter(this);
  FResizeWatched = false;
  FKeyUp.Restore();
  ShowAnimation.Inverse = true;
  ShowAnimation.Start();
}

void TOverlayPopup::CloseForLock() {
  if (isHidden()) return;
  Hide();
  ShowAnimation.Stop();
}

void TOverlayPopup::ShowAnimationFinish() {
  if (Opacity() > 0) return;
  // Hidden, not unparented: the form keeps owning the frame.
  hide();
}

void TOverlayPopup::FrameKeyUp(uint16_t& key) {
  if (key != kHardwareBackKey) return;
  key = 0;
  Hide();
}

void TOverlayPopup::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !Rectangle1->geometry().contains(event->position().toPoint()))
    Hide();
}

void TOverlayPopup::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    TFadeWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  Hide();
}

bool TOverlayPopup::focusNextPrevChild(bool next) { return FocusNextInside(this, next); }

bool TOverlayPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FForm && event->type() == QEvent::Resize) {
    setGeometry(FForm->rect());
    Rectangle2->setGeometry(rect());
    FormResized();
  }
  return TFadeWidget::eventFilter(watched, event);
}
