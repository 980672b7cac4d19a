#include "UI.Core.h"

#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Lib.ExceptionHook.h"
#include "Lib.Exceptions.h"
#include "UI.Intf.h"
#include "UI.PlatformServices.h"
#include "UI.QtMainLoop.h"
#include "UI.Resources.h"

namespace {

constexpr char kCaption[] = "Zentalor";
constexpr uint32_t kLockTimerIntervalMs = 100;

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
  FNetworkFillColor = 0xFFFFFFFF;
  FNetworkTextColor = 0xFF000000;
  CloudConnected = CloudConnecting = CloudNotificationsEnabled = false;

  // Qt's fonts need the application object, so it comes before the family.
  FApplication = TApplication::Instance();
  if (FApplication == nullptr) {
    FOwnedApplication = std::make_unique<TApplication>();
    FApplication = FOwnedApplication.get();
  }
  InstallDefaultFontFamily(kDefaultFontFamily);
  // Tests may bring their own loop; the program runs on Qt's.
  if (!::IsMainThread()) FMainLoop = std::make_unique<TQtMainLoop>();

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
}

TUICore::~TUICore() {
  LockTimer.SetEnabled(false);
  if (FApplication != nullptr) {
    FApplication->FormBeforeShownMessage.Unsubscribe(FSubscriptions[0]);
    FApplication->FormsCreatedMessage.Unsubscribe(FSubscriptions[1]);
    FApplication->ApplicationEventMessage.Unsubscribe(FSubscriptions[2]);
    FApplication->FormActivateMessage.Unsubscribe(FSubscriptions[3]);
    FApplication->FormDeactivateMessage.Unsubscribe(FSubscriptions[4]);
    FApplication->OnException = nullptr;
    // The forms belong to the application; they go with the core that made them.
    FApplication->DestroyForms();
  }
  ResourcesForm = nullptr;
  FMainLoop.reset();
  FOwnedApplication.reset();
}

void TUICore::Run() {
  FApplication->Run();
  SetUI(nullptr);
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
  if (form == nullptr || form->IsModal() || form->parentWidget() != nullptr || form->IsPopup()) return;
  TForm* prev = GetActiveForm();
  if (prev == form) prev = nullptr;
  if (prev != nullptr && prev->focusWidget() != nullptr) prev->focusWidget()->clearFocus();
  PushBackward(prev);
  SetMainForm(form);
  if (prev != nullptr) {
    // Centred on the form it replaces (division truncating toward zero).
    form->move(prev->x() - (form->width() - prev->width()) / 2,
               prev->y() - (form->height() - prev->height()) / 2);
    prev->close();
  }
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
  QMargins margins = form->contentsMargins();
  margins.setTop(kNetworkBandHeight);
  form->setContentsMargins(margins);
}

void TUICore::RequestNotificationPermission() {
  // The desktop grants notifications at once.
  FNotificationIsGranted = true;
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
