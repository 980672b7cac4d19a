#include "UI.Application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.Assert.h"
#include "Lib.ExceptionHook.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.FormHost.h"
#include "UI.KitLabel.h"
#include "UI.MessageForms.h"
#include "UI.ReadingOrder.h"

namespace {

TApplication* GInstance = nullptr;

// QApplication keeps references to these for its whole life.
int GArgc = 1;
char GArgv0[] = "zentalor";
char* GArgv[] = {GArgv0, nullptr};

TScrollBox* EnclosingScrollBox(QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    if (auto* box = dynamic_cast<TScrollBox*>(w)) return box;
    if (FormOf(w) == w) break;
  }
  return nullptr;
}

// True when a control between `w` and its scroll box follows the drag itself.
bool PanSwallowed(QWidget* w, const TScrollBox* box) {
  for (; w != nullptr && w != box; w = w->parentWidget()) {
    if (auto* swallower = dynamic_cast<IPanSwallower*>(w); swallower != nullptr && swallower->SwallowsPan())
      return true;
  }
  return false;
}

// Qt's Back key, or the release of the mouse's back button. Escape is not one.
bool IsBackKey(const QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Back && !key->isAutoRepeat();
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    return static_cast<const QMouseEvent*>(event)->button() == Qt::BackButton;
  }
  return false;
}

}  // namespace

TApplication::TApplication() : QApplication(GArgc, GArgv) {
  Assert(GInstance == nullptr, "one application object at a time");
  GInstance = this;
  setQuitOnLastWindowClosed(false);
  // A text whose screen sets no size has the body size, in layout pixels too.
  QFont body = font();
  SetFontSize(body, kBodyTextSize);
  setFont(body);
  connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
      ApplicationEventMessage.Send(TApplicationEvent::BecameActive);
    } else if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
      ApplicationEventMessage.Send(TApplicationEvent::EnteredBackground);
    }
  });
}

TApplication::~TApplication() {
  DestroyForms();
  GInstance = nullptr;
}

TApplication* TApplication::Instance() { return GInstance; }

TApplication& Application() {
  Assert(GInstance != nullptr, "no application object");
  return *GInstance;
}

void TApplication::AdoptIntoHost(TForm* form) {
  if (FHost != nullptr && !form->IsPopup() && form->parentWidget() == nullptr) FHost->Adopt(form);
}

void TApplication::ReleaseForm(TForm* form) {
  if (form == nullptr) return;
  form->hide();
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  if (FMainForm == form) FMainForm = nullptr;
  form->deleteLater();
}

TForm* TApplication::ActiveForm() const {
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it) {
    if ((*it)->isVisible() && (*it)->isActiveWindow()) return *it;
  }
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it) {
    if ((*it)->isVisible()) return *it;
  }
  return nullptr;
}

QRect TApplication::WorkArea() const {
  const QScreen* screen = primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

void TApplication::Run() {
  if (FTerminated) return;
  QTimer::singleShot(0, this, [this] { CreateStartForms(); });
  exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  quit();
}

void TApplication::CreateStartForms() {
  if (FStartFormsCreated) return;
  FStartFormsCreated = true;
  auto pending = std::move(FStartForms);
  FStartForms.clear();
  for (auto& entry : pending) entry.second();
  FormsCreatedMessage.Send();
}

void TApplication::HandleException(std::exception_ptr e) noexcept {
  if (!OnException) return HandleApplicationException(e);
  try {
    OnException(e);
  } catch (...) {
    // The exception event itself failed: at least say what happened.
    DefaultExceptionHook(e);
    DefaultExceptionHook(std::current_exception());
  }
}

void GuardedCall(const std::function<void()>& proc) noexcept {
  try {
    proc();
  } catch (...) {
    if (TApplication* app = TApplication::Instance()) {
      app->HandleException(std::current_exception());
    } else {
      HandleApplicationException(std::current_exception());
    }
  }
}

void TApplication::FormBeforeShown(TForm* form) { FormBeforeShownMessage.Send(form); }

void TApplication::FormActivated(TForm* form, bool active) {
  if (active) {
    FormActivateMessage.Send(form);
  } else {
    FormDeactivateMessage.Send(form);
  }
}

void TApplication::FormClosed(TForm* form) {
  if (form != nullptr && form == FMainForm) Terminate();
}

void TApplication::FormDestroyed(TForm* form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  if (FMainForm == form) FMainForm = nullptr;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return Dispatch(receiver, event);
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

bool TApplication::Dispatch(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel) && HasAppCore())
    AppCore().NoteUserInput();
  if (IsBackKey(event) && receiver->isWidgetType()) {
    // Over an open question the back key answers it (Cancel) and leaves the
    // screen where it is.
    QWidget* window = FormOf(static_cast<QWidget*>(receiver));
    const std::vector<TKitDialog*> open = OpenKitDialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if (FormOf(*it) == window && (*it)->isVisible()) {
        (*it)->Reject();
        return true;
      }
    }
    if (auto* form = dynamic_cast<TForm*>(window); form && form->OnKeyUp) {
      uint16_t key = kHardwareBackKey;
      form->OnKeyUp(key);
      return true;
    }
  }
  // A tab bar would turn the wheel into tab changes; on a screen the wheel
  // scrolls the list the bar sits in, as it does everywhere else.
  if (type == QEvent::Wheel && qobject_cast<QTabBar*>(receiver) != nullptr) {
    if (TScrollBox* box = EnclosingScrollBox(static_cast<QWidget*>(receiver))) {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      const QPointF global = wheel->globalPosition();
      QWheelEvent scroll(box->viewport()->mapFromGlobal(global), global, wheel->pixelDelta(),
                         wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                         wheel->inverted(), wheel->source());
      QApplication::notify(box->viewport(), &scroll);
      return true;
    }
  }
  if (receiver->isWidgetType()) NoteReadingOrderEvent(static_cast<QWidget*>(receiver), type);
  const bool pointer =
      type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
  if (!pointer || !receiver->isWidgetType()) return QApplication::notify(receiver, event);

  auto* widget = static_cast<QWidget*>(receiver);
  auto* mouse = static_cast<QMouseEvent*>(event);
  auto* form = dynamic_cast<TForm*>(FormOf(widget));
  const QPoint global = mouse->globalPosition().toPoint();
  const bool left = mouse->button() == Qt::LeftButton || (mouse->buttons() & Qt::LeftButton);
  // Our own release to a captured control ends its press and nothing more.
  const bool synthetic = type == QEvent::MouseButtonRelease && mouse->position() == QPointF(-1, -1);

  if (type == QEvent::MouseButtonPress && form != nullptr && left) {
    QWidget* target = form->ObjectAtPoint(global);
    auto* box = dynamic_cast<TScrollBox*>(target);
    // A touch on any other list while it glides stops that glide too, and is
    // no tap on the row under it.
    if (box == nullptr) {
      if (TScrollBox* enclosing = EnclosingScrollBox(widget); IsScrollMoving(enclosing)) box = enclosing;
    }
    if (box != nullptr && box != widget) {
      box->DivertedPress(global);
      FDivertedFrom = widget;
      return true;
    }
    FDivertedFrom = nullptr;
    form->SetCapturedControl(widget);
  }
  if (left && !synthetic) {
    if (TScrollBox* box = EnclosingScrollBox(widget); box != nullptr && !PanSwallowed(widget, box)) {
      const bool held = form != nullptr && form->CapturedControl() == widget;
      box->TrackPointer(type, global);
      // A drag that took the control's press takes the rest of its gesture
      // too: the finger lifts over the control it carried along.
      if (held && form->CapturedControl() == nullptr) FDivertedFrom = widget;
    }
  }
  if (left && widget == FDivertedFrom) {
    if (type == QEvent::MouseButtonRelease) FDivertedFrom = nullptr;
    return true;
  }
  const bool result = QApplication::notify(receiver, event);
  if (type == QEvent::MouseButtonRelease && form != nullptr && form->CapturedControl() == widget) {
    form->SetCapturedControl(nullptr);
  }
  return result;
}

void TApplication::DestroyForms() {
  FMainForm = nullptr;
  FStartForms.clear();
  FStartFormsCreated = false;
  FTerminated = false;
  // Newest first, so that no form outlives one it was made after.
  while (!FForms.empty()) {
    TForm* form = FForms.back();
    FForms.pop_back();
    delete form;
  }
}
