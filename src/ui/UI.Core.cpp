#include "UI.Core.h"

#include <QPainter>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Lib.ExceptionHook.h"
#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "UI.BaseForm.h"
#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.FormHost.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.MessageForms.h"
#include "UI.PlatformServices.h"
#include "UI.QtMainLoop.h"
#include "UI.Resources.h"

namespace {

constexpr char kCaption[] = "Zentalor";
constexpr uint32_t kLockTimerIntervalMs = 100;
// Five minutes away lock the screen; an active application waits a day.
constexpr double kLockAfterSeconds = 300;
constexpr double kActiveLockSeconds = 24 * 3600;

// The application's exception event: the core's handler when a core is set.
void PassToAppCore(std::exception_ptr e) {
  if (!HasAppCore()) return HandleApplicationException(e);
  try {
    std::rethrow_exception(e);
  } catch (const EAbort&) {
  } catch (const std::exception& x) {
    AppCore().HandleException(x);
  } catch (...) {
    DefaultExceptionHook(std::current_exception());
  }
}

}  // namespace

TUICore::TUICore() {
  FAppActive = FCanLock = FEnableBackward = true;
  FNotificationIsGranted = false;
  FNetworkFillColor = kWhite;
  FNetworkTextColor = kBlack;
  CloudConnected = CloudConnecting = CloudNotificationsEnabled = false;
  // A new core starts with nobody logged in on no network.
  AccountState().EndSession();
  AccountState().SetAccount("");
  AccountState().SetNetwork("");

  // Qt's fonts need the application object, so it comes before the family.
  FApplication = TApplication::Instance();
  if (FApplication == nullptr) {
    FOwnedApplication = std::make_unique<TApplication>();
    FApplication = FOwnedApplication.get();
  }
  InstallDefaultFontFamily(kDefaultFontFamily);
  // Tests may bring their own loop; the program runs on Qt's.
  if (!::IsMainThread()) FMainLoop = std::make_unique<TQtMainLoop>();
  // Every screen is a page of one window, made before the first screen.
  FHost = std::make_unique<TFormHost>();
  FApplication->SetHost(FHost.get());

  RequireForm(ResourcesForm, false);

  FSubscriptions = {
      FApplication->FormBeforeShownMessage.Subscribe([this](TForm* form) { FormBeforeShown(form); }),
      FApplication->FormsCreatedMessage.Subscribe([this] { FormsCreated(); }),
      FApplication->ApplicationEventMessage.Subscribe([this](TApplicationEvent e) { ApplicationEvent(e); }),
      FApplication->FormActivateMessage.Subscribe([this](TForm* form) { FormActivated(form); }),
      FApplication->FormDeactivateMessage.Subscribe([this](TForm* form) { FormDeactivated(form); }),
  };
  FApplication->OnException = PassToAppCore;

  LockTimer.SetInterval(kLockTimerIntervalMs);
  LockTimer.SetEnabled(false);
  LockTimer.OnTimer = [this] { LockTimerTick(); };
  FNotificationCenter = CreateDesktopNotificationCenter();
}

TUICore::~TUICore() {
  LockTimer.SetEnabled(false);
  // Overlays without a parent are ours; those on a form go with it.
  for (QPointer<QWidget>& frame : FFrames) {
    if (frame != nullptr && frame->parentWidget() == nullptr) delete frame.data();
    frame = nullptr;
  }
  if (FDialogFrame != nullptr && FDialogFrame->parentWidget() == nullptr) delete FDialogFrame.data();
  if (FMessageFrame != nullptr && FMessageFrame->parentWidget() == nullptr) delete FMessageFrame.data();
  FreeToastForm();
  for (QPointer<QWidget>& dialog : FOpenDialogs) delete dialog.data();
  FOpenDialogs.clear();
  for (const std::string& error : FPendingErrors) WriteLog("ui", "error not shown: " + error);
  if (FNotificationIsGranted && FNotificationCenter) FNotificationCenter->CancelAll();
  if (FApplication != nullptr) {
    FApplication->FormBeforeShownMessage.Unsubscribe(FSubscriptions[0]);
    FApplication->FormsCreatedMessage.Unsubscribe(FSubscriptions[1]);
    FApplication->ApplicationEventMessage.Unsubscribe(FSubscriptions[2]);
    FApplication->FormActivateMessage.Unsubscribe(FSubscriptions[3]);
    FApplication->FormDeactivateMessage.Unsubscribe(FSubscriptions[4]);
    FApplication->OnException = nullptr;
    // The forms belong to the application; they go with the core that made them.
    FApplication->DestroyForms();
    FApplication->SetHost(nullptr);
  }
  // Before the application: a window needs it.
  FHost.reset();
  ResourcesForm = nullptr;
  FScreens.fill(nullptr);
  FMainLoop.reset();
  FOwnedApplication.reset();
}

void TUICore::Run() {
  FApplication->Run();
  Stop();
}

void TUICore::Stop() {
  SetUI(nullptr);
  // Shutdown releases the core: a second stop finds none.
  if (HasAppCore()) AppCore().Shutdown();
}

void TUICore::Terminate() {
  if (TForm* main = FApplication->MainForm()) {
    main->close();
  } else {
    FApplication->Terminate();
  }
}

void TUICore::ActivateForm(TForm* form, bool makeMain) {
  ReleasePendingForms();
  if (form == nullptr) return;
  if (form->isVisible()) form->DoShow();
  form->setWindowTitle(kCaption);
  form->Show();
  if (makeMain) SetMainForm(form);
  ApplyNetworkBanner(form);
}

void TUICore::CloseForm(TForm* form) {
  if (form != nullptr) form->close();
}

void TUICore::ReleasePendingForms() {
  auto forms = std::move(FReleaseForms);
  FReleaseForms.clear();
  for (TForm* form : forms) ReleaseForm(form);
}

void TUICore::ReleaseForm(TForm* form) { FApplication->ReleaseForm(form); }

void TUICore::SetMainForm(TForm* form) {
  if (form != nullptr) FApplication->SetMainForm(form);
}

TForm* TUICore::GetActiveForm() const { return FApplication->ActiveForm(); }

void TUICore::InvalidateActiveForm() {
  if (TForm* form = GetActiveForm()) form->update();
}

void TUICore::FormBeforeShown(TForm* form) {
  if (form == nullptr || form->IsModal() || form->IsPopup()) return;
  const bool page = FHost->Holds(form);
  if (form->parentWidget() != nullptr && !page) return;
  TForm* prev = GetActiveForm();
  if (prev == form) prev = nullptr;
  if (prev != nullptr && prev->focusWidget() != nullptr) prev->focusWidget()->clearFocus();
  PushBackward(prev);
  SetMainForm(form);
  if (page) {
    FitHost();
    if (prev != nullptr) prev->close();
  } else if (prev != nullptr) {
    TakePlaceOf(form, prev);
    prev->close();
  } else {
    KeepSteadySize(form, SteadySize(form->screen(), QSize()));
  }
  // A question stays asked when the screen changes under it.
  MoveDialogsTo(form);
  // Errors raised while no screen was shown: once this one is.
  if (!FPendingErrors.empty()) {
    QTimer::singleShot(0, FContext.get(), [this] { GuardedCall([this] { ShowPendingErrors(); }); });
  }
}

QPoint TUICore::InsideArea(QRect frame, const QScreen* screen) {
  if (screen == nullptr) return frame.topLeft();
  const QRect area = screen->availableGeometry();
  return {std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
          std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()))};
}

QSize TUICore::SteadySize(const QScreen* screen, QSize decoration) {
  QSize size(TBaseForm::kWidth, TBaseForm::kHeight);
  if (screen != nullptr) size = size.boundedTo(screen->availableGeometry().size() - decoration);
  return size;
}

void TUICore::KeepSteadySize(TForm* form, QSize size) {
  // A minimum of its own keeps the layout from lifting the window's minimum
  // to what the content asks for (which would widen it).
  form->setMinimumSize(1, 1);
  form->resize(size);
}

void TUICore::TakePlaceOf(TForm* form, const TForm* prev) {
  // One steady window: every screen has the screens' own size, which its
  // content can neither grow nor shrink, at the same place, its frame kept
  // inside the available area of the screen it is on (a form moved partly
  // off it comes back).
  const QScreen* screen = prev->screen();
  const QRect frame = prev->frameGeometry();
  const QSize decoration = frame.size() - prev->size();
  const QSize size = SteadySize(screen, decoration);
  KeepSteadySize(form, size);
  form->move(InsideArea(QRect(frame.topLeft(), size + decoration), screen));
}

void TUICore::FitHost() {
  // The frame is the window manager's; it is known once the window shows.
  const bool shown = FHost->isVisible();
  const QSize decoration = shown ? FHost->frameGeometry().size() - FHost->size() : QSize();
  const QScreen* screen = FHost->screen();
  const QSize size = SteadySize(screen, decoration);
  if (size != FHost->ScreenSize()) FHost->SetScreenSize(size);
  if (!shown) {
    // Once shown, with the frame the window manager gave it.
    QTimer::singleShot(0, FContext.get(), [this] {
      GuardedCall([this] {
        if (FHost->isVisible()) FitHost();
      });
    });
  }
  // Where it is or last was; before it first shows, where it is to go (or
  // where the window manager puts it).
  const std::optional<QPoint> from = WindowPlace();
  if (!from) return;
  const QPoint place = InsideArea(QRect(*from, size + decoration), screen);
  if (place != FHost->pos() || !FHost->testAttribute(Qt::WA_Moved)) FHost->move(place);
}

std::optional<QPoint> TUICore::WindowPlace() const {
  // A window once shown keeps the place it last had when hidden.
  if (FHost->windowHandle() != nullptr) return FHost->pos();
  return FWindowPlace;
}

void TUICore::FormsCreated() {
  try {
    if (HasAppCore()) AppCore().Start();
    RequestNotificationPermission();
  } catch (...) {
    FApplication->HandleException(std::current_exception());
  }
}

void TUICore::ApplicationEvent(TApplicationEvent event) {
  switch (event) {
    case TApplicationEvent::BecameActive:
      InvalidateActiveForm();
      AppActivated();
      ShowPendingNotification();
      break;
    case TApplicationEvent::EnteredBackground: AppDeactivated(); break;
  }
}

void TUICore::FormActivated(TForm* form) {
  if (form != nullptr && form == FApplication->MainForm()) AppActivated();
}

void TUICore::FormDeactivated(TForm* form) {
  if (form != nullptr && form == FApplication->MainForm()) AppDeactivated();
}

void TUICore::PushBackward(TForm* prev) {
  if (FEnableBackward && prev != nullptr && prev->Tag != -1) FBackwardStack.push_back(prev);
}

void TUICore::TruncateBackwardAt(TForm* form) {
  auto it = std::find(FBackwardStack.begin(), FBackwardStack.end(), form);
  FBackwardStack.erase(it, FBackwardStack.end());
}

void TUICore::ApplyNetworkBanner(TForm* form) {
  if (auto* handler = dynamic_cast<IShowFormHandler*>(form)) {
    handler->SetHeaderOffset(0, kNetworkBandHeight);
    handler->SetNetworkColors(FNetworkFillColor, FNetworkTextColor);
    return;
  }
  if (form == nullptr) return;
  QMargins margins = form->contentsMargins();
  margins.setTop(kNetworkBandHeight);
  form->setContentsMargins(margins);
  form->OnPaint = [this, form](QPainter& painter) { PaintNetworkBanner(form, painter); };
  form->update(0, 0, form->width(), kNetworkBandHeight);
}

void TUICore::PaintNetworkBanner(TForm* form, QPainter& painter) {
  const QRect band(0, 0, form->width(), form->contentsMargins().top());
  const bool fault = !FExecutionFault.empty();
  // The node's state, when something keeps it from its work, in place of the network's name.
  painter.fillRect(band, QColor::fromRgba(fault ? kError : FNetworkFillColor));
  QFont font = painter.font();
  SetFontSize(font, kTypeCaption);
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(fault ? kWhite : FNetworkTextColor));
  const QRect textBand(band.left(), band.bottom() + 1 - kNetworkBandHeight, band.width(), kNetworkBandHeight);
  painter.drawText(textBand, Qt::AlignCenter | Qt::TextSingleLine,
                   fault ? ExecutionFaultBandText() : QString::fromStdString(FNetworkText));
  if (!FConnected) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(fault ? kWhite : kError));
    const int top = textBand.top() + static_cast<int>(std::lround(textBand.height() / 2.0)) - 2;
    painter.drawEllipse(QRectF(band.right() + 1 - 15, top, 4, 4));
  }
}

QString TUICore::ExecutionFaultBandText() const {
  return FExecutionFault.empty() ? QString() : UIText(TUIText::NodeCannotExecute);
}

void TUICore::RequestNotificationPermission() {
  // The desktop grants notifications at once.
  FNotificationIsGranted = true;
}

void TUICore::SetNotificationCenter(std::unique_ptr<INotificationCenter> center) {
  FNotificationCenter = std::move(center);
}

// The screen lock.

void TUICore::AppDeactivated() {
  FAppActive = false;
  FLockTime = UIClockNow() + kLockAfterSeconds;
}

void TUICore::AppActivated() {
  FAppActive = true;
  if (FCanLock && UIClockNow() > FLockTime) LockTimer.SetEnabled(true);
  FLockTime = UIClockNow() + kActiveLockSeconds;
}

void TUICore::LockTimerTick() {
  LockTimer.SetEnabled(false);
  if (HasAppCore()) AppCore().LockScreen();
}

bool TUICore::ScreenLockIsOn() const { return HasAppCore() && AppCore().IsLocked(); }

// The screens of the slots.

bool TUICore::RequireScreen(TScreenSlot slot, int32_t tag, bool makeMain,
                            const std::function<void()>& afterCreate) {
  TForm*& variable = FScreens[static_cast<size_t>(slot)];
  if (variable != nullptr) return true;
  const TScreenFactory& make = ScreenFactory(slot);
  if (!make) return false;
  FApplication->CreateFormBy(variable, [make, tag]() -> TForm* {
    TForm* form = make();
    if (form != nullptr) form->Tag = tag;
    return form;
  });
  if (variable == nullptr) return false;
  // A screen freed behind our back must not stay in its slot.
  QObject::connect(variable, &QObject::destroyed, FContext.get(), [this, slot, form = variable] {
    TForm*& current = FScreens[static_cast<size_t>(slot)];
    if (current == form) current = nullptr;
    std::erase(FBackwardStack, form);
    std::erase(FReleaseForms, form);
    if (CancelForm == form) CancelForm = nullptr;
  });
  ClampHeight(variable);
  if (makeMain) SetMainForm(variable);
  if (afterCreate) afterCreate();
  return true;
}

void TUICore::ActivateScreen(TScreenSlot slot, bool makeMain) {
  TForm* form = ScreenForm(slot);
  // While the screen lock is on, a screen the core asks for waits behind the
  // lock screen: unlocking (Backward) opens it. Log-out still replaces it.
  if (form != nullptr && slot != TScreenSlot::LockScreen && slot != TScreenSlot::Start &&
      IsActiveScreen<ILockScreenForm>() && ScreenLockIsOn()) {
    ReleasePendingForms();
    if (FBackwardStack.empty() || FBackwardStack.back() != form) FBackwardStack.push_back(form);
    return;
  }
  ActivateForm(form, makeMain);
}

void TUICore::ReleaseScreen(TScreenSlot slot, bool immediate) {
  TForm*& variable = FScreens[static_cast<size_t>(slot)];
  TForm* form = variable;
  variable = nullptr;
  ReleaseTakenForm(form, immediate);
}

void TUICore::ClampHeight(TForm* form) const {
  if (!FApplication->StartFormsCreated()) return;
  const int workHeight = FApplication->WorkArea().height();
  if (workHeight > 0 && form->height() > workHeight) form->resize(form->width(), workHeight);
}

void TUICore::ReleaseTakenForm(TForm* form, bool immediate) {
  CloseForm(form);
  TruncateBackwardAt(form);
  if (form == nullptr) return;
  if (immediate) {
    ReleaseForm(form);
  } else {
    FReleaseForms.push_back(form);
  }
}
