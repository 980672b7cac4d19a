#include "UI.BottomDrawer.h"

#include <QMouseEvent>
#include <algorithm>

#include "UI.Application.h"
#include "UI.DesignTokens.h"

TBottomDrawer::TBottomDrawer(QWidget* parent) : QWidget(parent) {
  Cover = new TRectangle(this);
  Cover->FillColor = kOverlayCover;
  Cover->setAttribute(Qt::WA_TransparentForMouseEvents);
  MultiView1 = new QWidget(this);
  // A press inside that no control takes stays there: going on up it would
  // make the dimmed area take the pointer, and the control its release.
  MultiView1->setAttribute(Qt::WA_NoMousePropagation);
  hide();
}

bool TBottomDrawer::ShowOver(TForm* form) {
  FForm = form;
  if (form == nullptr) return false;
  FKeyUp.Install(form, [this](uint16_t& key) {
    if (key != kHardwareBackKey) return;
    key = 0;
    Close();
  });
  setParent(form);
  setGeometry(form->rect());
  show();
  raise();
  return true;
}

void TBottomDrawer::Close() {
  if (!isVisible()) return;
  hide();
  FKeyUp.Restore();
  ClearFormFocus(FForm);
  if (OnHidden) OnHidden();
}

// The dimmed area takes the press, so that its release closes the drawer.
void TBottomDrawer::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TBottomDrawer::mouseReleaseEvent(QMouseEvent* event) {
  if (!MultiView1->geometry().contains(event->position().toPoint())) GuardedCall([this] { Close(); });
}

void TBottomDrawer::resizeEvent(QResizeEvent*) {
  Cover->setGeometry(rect());
  const int drawer = std::clamp(DrawerHeight ? DrawerHeight(height()) : height(), 0, height());
  MultiView1->setGeometry(0, height() - drawer, width(), drawer);
  for (QObject* child : MultiView1->children())
    if (auto* content = qobject_cast<QWidget*>(child)) content->setGeometry(MultiView1->rect());
}
