#include "UI.FormHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QTimer>

#include "UI.Application.h"
#include "UI.Form.h"

TFormHost::TFormHost() : QWidget(nullptr, Qt::Window) {
  // No maximise button, and a fixed size (SetScreenSize): the window manager
  // offers neither a resize nor a maximise.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_QuitOnClose, false);
}

void TFormHost::Adopt(TForm* form) {
  form->hide();
  form->setParent(this, Qt::Widget);
  form->installEventFilter(this);
  if (FScreenSize.isValid()) form->setGeometry(QRect(QPoint(0, 0), FScreenSize));
}

bool TFormHost::Holds(const TForm* form) const {
  return form != nullptr && form->parentWidget() == this && !form->IsPopup();
}

void TFormHost::SetScreenSize(QSize size) {
  FScreenSize = size;
  setFixedSize(size);
  for (QObject* child : children()) {
    if (auto* page = dynamic_cast<TForm*>(child); page != nullptr && !page->IsPopup())
      page->setGeometry(QRect(QPoint(0, 0), size));
  }
}

TForm* TFormHost::ShownPage() const {
  const QObjectList& pages = children();
  // The last raised lies last among the children.
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    auto* page = dynamic_cast<TForm*>(*it);
    if (page != nullptr && !page->IsPopup() && !page->isHidden()) return page;
  }
  return nullptr;
}

bool TFormHost::eventFilter(QObject* watched, QEvent* event) {
  auto* page = dynamic_cast<TForm*>(watched);
  if (page == nullptr || page->parentWidget() != this) return false;
  switch (event->type()) {
    case QEvent::ShowToParent:
      // Shown before anyone sized the window: the window takes the page's size.
      if (!FScreenSize.isValid()) SetScreenSize(page->size());
      page->setGeometry(QRect(QPoint(0, 0), FScreenSize));
      page->raise();
      // A message laid over the screens stays over the new one.
      for (QObject* child : children()) {
        if (auto* popup = dynamic_cast<TForm*>(child);
            popup != nullptr && popup->IsPopup() && !popup->isHidden())
          popup->raise();
      }
      setWindowTitle(page->windowTitle());
      // The keys go to the screen shown, not to one it covers nor to nobody:
      // a screen's own Escape and back key, and Tab from its first control.
      if (QWidget* focus = QApplication::focusWidget(); focus == nullptr || !page->isAncestorOf(focus))
        page->setFocus(Qt::OtherFocusReason);
      // A screen shown makes the window the active one, as a screen shown in
      // a window of its own did.
      if (isHidden()) {
        show();
      } else if (!isActiveWindow()) {
        activateWindow();
      }
      break;
    case QEvent::HideToParent: HideWhenEmpty(); break;
    case QEvent::WindowTitleChange:
      if (page == ShownPage()) setWindowTitle(page->windowTitle());
      break;
    default: break;
  }
  return false;
}

void TFormHost::HideWhenEmpty() {
  // Later: a screen change hides the old screen before it shows the new one,
  // and the window must not blink (nor be placed anew) in between.
  QTimer::singleShot(0, this, [this] {
    if (ShownPage() == nullptr) hide();
  });
}

void TFormHost::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  static constexpr Qt::WindowStates kStretched = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (event->type() == QEvent::WindowStateChange && (windowState() & kStretched) != 0) {
    // Asked for all the same (a desktop's key, a script): the screens' size
    // stays the window's. Later, as the state is being changed right now.
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~kStretched); });
    return;
  }
  if (event->type() != QEvent::ActivationChange) return;
  TApplication* app = TApplication::Instance();
  TForm* page = ShownPage();
  if (app != nullptr && page != nullptr) app->FormActivated(page, isActiveWindow());
}

void TFormHost::closeEvent(QCloseEvent* event) {
  // The application's quit asks every window too, from inside the close of
  // the main screen: the window ends with it.
  if (TApplication* app = TApplication::Instance(); app != nullptr && app->Terminated()) {
    event->accept();
    return;
  }
  if (TForm* page = ShownPage()) page->close();
  // A screen that refused keeps the window.
  event->setAccepted(ShownPage() == nullptr);
}

QWidget* FormOf(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w->isWindow() || dynamic_cast<const TFormHost*>(w->parentWidget()) != nullptr)
      return const_cast<QWidget*>(w);
  }
  return nullptr;
}
