#pragma once
// What a window manager does when a dialog closes and the offscreen platform
// does not: the window under it becomes active again at once. Without it the
// program stays inactive between a dialog's close and the case's next step,
// and a message that comes in that gap turns into a notification.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

class TActivateAfterDialogs : public QObject {
 public:
  // `under` names the window below every dialog (the screen shown), or
  // nullptr; it is asked each time a dialog closes. The application object
  // must outlive this one.
  explicit TActivateAfterDialogs(std::function<QWidget*()> under) : FUnder(std::move(under)) {
    QApplication::instance()->installEventFilter(this);
  }
  ~TActivateAfterDialogs() override { QApplication::instance()->removeEventFilter(this); }
  TActivateAfterDialogs(const TActivateAfterDialogs&) = delete;
  TActivateAfterDialogs& operator=(const TActivateAfterDialogs&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide)
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isWindow()) Activate(dialog);
    return false;
  }

 private:
  void Activate(const QDialog* closed) {
    // A dialog still open below the closed one comes first, as its owner's.
    QWidget* next = QApplication::activeModalWidget();
    if (next == closed || (next != nullptr && !next->isVisible())) next = nullptr;
    if (next == nullptr) next = FUnder();
    if (next == nullptr || !next->isVisible() || next->isActiveWindow()) return;
    // Made active here, inside the close: the platform's own activation comes
    // only with a later turn of the event loop, after what the close started.
    QApplication::setActiveWindow(next);
    next->activateWindow();
  }

  std::function<QWidget*()> FUnder;
};
