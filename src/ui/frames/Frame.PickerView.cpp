#include "Frame.PickerView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.Form.h"
#include "UI.Helpers.h"
#include "UI.KitMarkers.h"

namespace {

// Where a full-screen drawer begins: 40 below the top of the form's client
// area, and never across the form's own top bar, so that the bar's icons stay
// whole beside the drawer's header.
int FullScreenTop(const TForm* form) {
  const int client = form->contentsRect().top();
  int top = client + 40;
  for (const QWidget* bar : form->findChildren<QWidget*>()) {
    if (!IsKitPiece(bar, TKitPiece::TopBar) || !bar->isVisibleTo(form)) continue;
    bool inDrawer = false;  // a drawer's own header
    for (const QWidget* w = bar; w != form && !inDrawer; w = w->parentWidget())
      inDrawer = dynamic_cast<const TPickerViewFrame*>(w) != nullptr;
    const QPoint at = bar->mapTo(form, QPoint(0, 0));
    if (!inDrawer && at.y() <= client + 40) top = std::max(top, at.y() + bar->height());
  }
  return top;
}

}  // namespace

TPickerViewFrame::TPickerViewFrame(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  MultiView1 = new QWidget(this);
  MultiView1->setAutoFillBackground(true);
  MultiView1->hide();
}

void TPickerViewFrame::ShowFrame(TForm* form, QWidget* control, bool fullScreen) {
  if (form == nullptr) return;
  if (isHidden() || FForm != form) FReturnFocus = FocusToReturn(form, this);
  FForm = form;
  FKeyUp.Install(form, [this](uint16_t& key) { FrameKeyUp(key); });
  setParent(form);
  setGeometry(form->rect());
  show();
  raise();
  const int height = fullScreen ? form->rect().bottom() + 1 - FullScreenTop(form) : control->height();
  MultiView1->setGeometry(0, this->height() - height, width(), height);
  control->setParent(MultiView1);
  control->setGeometry(MultiView1->rect());
  control->show();
  MultiView1->show();
  ViewControl = control;
  // Unless the content took it already (its field).
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !isAncestorOf(focused)) setFocus(Qt::OtherFocusReason);
}

bool TPickerViewFrame::IsShowFrame(const QWidget* control) const {
  return control != nullptr && control == ViewControl && MultiView1->isVisible();
}

void TPickerViewFrame::Close() {
  if (!MultiView1->isVisible()) return;
  MultiView1->hide();
  MultiView1Hidden();
}

void TPickerViewFrame::MultiView1Hidden() {
  FKeyUp.Restore();
  ReturnFocus(FReturnFocus.data(), this);
  FReturnFocus = nullptr;
  // Hidden, not unparented: whoever owns the frame and the content keeps them.
  hide();
  if (ViewControl) ViewControl->hide();
  ViewControl = nullptr;
}

void TPickerViewFrame::paintEvent(QPaintEvent* /*event*/) {
  if (!MultiView1->isVisible()) return;
  // The form beside the drawer is behind it: its bar and its buttons are veiled,
  // so that the drawer's own header is the one that reads as in front.
  QPainter painter(this);
  const QRegion beside = QRegion(rect()).subtracted(MultiView1->geometry());
  for (const QRect& part : beside) painter.fillRect(part, ArgbColor(kDialogVeil));
}

void TPickerViewFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  Close();
}

bool TPickerViewFrame::focusNextPrevChild(bool next) { return FocusNextInside(this, next); }

void TPickerViewFrame::FrameKeyUp(uint16_t& key) {
  if (key != kHardwareBackKey || FKeyboardVisible) return;
  key = 0;
  Close();
}
