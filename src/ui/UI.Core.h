#pragma once
// TUICore: creates every screen at most once into its form variable, shows one
// at a time as the application's main form, and alone hears the application's
// form messages. The program entry creates it right after the application core
// and calls Run. Main thread only; no lock.

#include <QColor>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lib.Timer.h"
#include "UI.Application.h"

class TResourcesForm;
class TQtMainLoop;

class TUICore {
 public:
  // Uses the application object when one exists (tests), else creates and
  // owns it; installs the Qt main loop when none is installed.
  TUICore();
  virtual ~TUICore();
  TUICore(const TUICore&) = delete;
  TUICore& operator=(const TUICore&) = delete;

  // Runs the message loop; afterwards clears the process-wide IUI reference
  // and calls the core's Shutdown.
  void Run();
  // Closes the main form (which ends the loop); without one ends the loop.
  void Terminate();
  bool IsDesktop() const { return true; }
  bool IsMobile() const { return !IsDesktop(); }

  // Creates the screen into `variable` when that is nil. Once the start forms
  // exist, a form taller than the work area gets the work area's height.
  template <class T>
  void RequireForm(T*& variable, bool makeMain, const std::function<void()>& afterCreate = {}) {
    if (variable != nullptr) return;
    FApplication->CreateForm(variable);
    if (variable == nullptr) return;  // recorded until the loop creates the start forms
    ClampHeight(variable);
    if (makeMain) SetMainForm(variable);
    if (afterCreate) afterCreate();
  }
  // Shows an existing form: pending releases first, the show handler again when
  // it is already visible, caption "Zentalor", main form on request, banner.
  void ActivateForm(TForm* form, bool makeMain);
  template <class T>
  void ShowFormOf(T*& variable, bool makeMain, const std::function<void()>& afterCreate = {}) {
    RequireForm(variable, makeMain, afterCreate);
    ActivateForm(variable, makeMain);
  }
  void CloseForm(TForm* form);
  // Takes a screen out of use: the variable is cleared at once, the form is
  // closed, cut from the navigation stack, and freed now (Immediate) or at
  // the next ActivateForm.
  template <class T>
  void ReleaseFormVar(T*& variable, bool immediate) {
    TForm* form = variable;
    variable = nullptr;
    ReleaseTakenForm(form, immediate);
  }
  void ReleasePendingForms();
  void ReleaseForm(TForm* form);
  void SetMainForm(TForm* form);
  TForm* GetActiveForm() const;
  void InvalidateActiveForm();

  // Read by the tests and the other parts of the core.
  const std::vector<TForm*>& BackwardStack() const { return FBackwardStack; }
  bool NotificationIsGranted() const { return FNotificationIsGranted; }
  bool AppActive() const { return FAppActive; }

 protected:
  // The message handlers.
  void FormBeforeShown(TForm* form);
  void FormsCreated();
  void ApplicationEvent(TApplicationEvent event);
  void FormActivated(TForm* form);
  void FormDeactivated(TForm* form);

  // Recorded only when enabled, for a form that is not tagged -1.
  void PushBackward(TForm* prev);
  // Removes `form` and everything after its first occurrence.
  void TruncateBackwardAt(TForm* form);
  // The activation and deactivation steps of the screen lock.
  virtual void AppActivated() {}
  virtual void AppDeactivated() {}
  virtual void ShowPendingNotification() {}
  // A form with IShowFormHandler draws the band in its own header; any other
  // form keeps 30 pixels of top padding for the core's band.
  virtual void ApplyNetworkBanner(TForm* form);
  virtual void RequestNotificationPermission();
  virtual void LockTimerTick() {}

  bool FEnableBackward = true;
  bool FAppActive = true;
  bool FCanLock = true;
  std::vector<TForm*> FBackwardStack;
  std::vector<TForm*> FReleaseForms;
  TForm* CancelForm = nullptr;
  bool FNotificationIsGranted = false;
  std::string FNetwork;
  std::string FNetworkText;
  uint32_t FNetworkFillColor = 0xFFFFFFFF;
  uint32_t FNetworkTextColor = 0xFF000000;
  TTimer LockTimer;
  bool CloudConnected = false;
  bool CloudConnecting = false;
  bool CloudNotificationsEnabled = false;

 private:
  void ClampHeight(TForm* form) const;
  void ReleaseTakenForm(TForm* form, bool immediate);

  std::unique_ptr<TApplication> FOwnedApplication;
  TApplication* FApplication = nullptr;
  std::unique_ptr<TQtMainLoop> FMainLoop;
  std::vector<uint64_t> FSubscriptions;
};

// The band height every screen keeps free at its top.
inline constexpr int kNetworkBandHeight = 30;
