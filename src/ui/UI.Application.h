#pragma once
// The application object: the form list, the main form, the five messages the
// UI core listens to, and the one exception guard around all event dispatch.
// Every exception leaving an event handler, a queued call, a timer or a paint
// is caught in notify and handed to HandleException; none unwinds through Qt.
// Quitting on the last window is off: the loop ends when the main form closes.

#include <QApplication>
#include <QRect>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "UI.Form.h"

class TFormHost;

// A list of subscribers to one message, called in the order of subscription.
template <class... TArgs>
class TMessageSubscribers {
 public:
  using THandler = std::function<void(TArgs...)>;
  uint64_t Subscribe(THandler handler) {
    FHandlers.emplace(++FLastID, std::move(handler));
    return FLastID;
  }
  void Unsubscribe(uint64_t id) { FHandlers.erase(id); }
  void Send(TArgs... args) {
    // A handler may unsubscribe itself or others.
    std::vector<uint64_t> ids;
    for (const auto& entry : FHandlers) ids.push_back(entry.first);
    for (uint64_t id : ids) {
      auto it = FHandlers.find(id);
      if (it != FHandlers.end()) {
        THandler handler = it->second;
        handler(args...);
      }
    }
  }

 private:
  std::map<uint64_t, THandler> FHandlers;
  uint64_t FLastID = 0;
};

enum class TApplicationEvent { BecameActive, EnteredBackground };

class TApplication final : public QApplication {
 public:
  // At most one instance exists at a time.
  TApplication();
  ~TApplication() override;

  // The one instance; nullptr when none exists.
  static TApplication* Instance();

  // Creates an instance of T into `variable`. Until the loop has created its
  // start forms (Run), the creation is only recorded (once per variable) and
  // happens then.
  template <class T>
  void CreateForm(T*& variable) {
    if (FStartFormsCreated) {
      variable = AddForm(new T());
      return;
    }
    for (const auto& pending : FStartForms) {
      if (pending.first == &variable) return;
    }
    FStartForms.emplace_back(&variable, [&variable, this] {
      if (variable == nullptr) variable = AddForm(new T());
    });
  }
  bool StartFormsCreated() const { return FStartFormsCreated; }
  // As CreateForm, with the form made by `make` (nullptr leaves the variable
  // unset).
  void CreateFormBy(TForm*& variable, std::function<TForm*()> make) {
    if (FStartFormsCreated) {
      if (TForm* form = make()) variable = AddForm(form);
      return;
    }
    for (const auto& pending : FStartForms) {
      if (pending.first == &variable) return;
    }
    FStartForms.emplace_back(&variable, [&variable, make = std::move(make), this] {
      if (variable != nullptr) return;
      if (TForm* form = make()) variable = AddForm(form);
    });
  }

  // The forms in order of creation.
  const std::vector<TForm*>& Forms() const { return FForms; }
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* form) { FMainForm = form; }
  // The one window whose pages the forms made from now on are (popups
  // excepted); nullptr: each form is a window of its own. Not owned.
  void SetHost(TFormHost* host) { FHost = host; }
  TFormHost* Host() const { return FHost; }
  // Hides the form and frees it from the loop later.
  void ReleaseForm(TForm* form);

  // The last visible active form; else the last visible form; else nullptr.
  TForm* ActiveForm() const;
  // The work area of the primary screen.
  QRect WorkArea() const;

  // Creates the start forms and sends forms-created from inside the loop, then
  // runs the loop until Terminate or the main form closes.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // The exception event: receives every exception the guard catches. When it
  // is unset, the exception goes to HandleApplicationException.
  std::function<void(std::exception_ptr)> OnException;
  void HandleException(std::exception_ptr e) noexcept;

  TMessageSubscribers<TForm*> FormBeforeShownMessage;
  TMessageSubscribers<> FormsCreatedMessage;
  TMessageSubscribers<TApplicationEvent> ApplicationEventMessage;
  TMessageSubscribers<TForm*> FormActivateMessage;
  TMessageSubscribers<TForm*> FormDeactivateMessage;

  // Called by the forms (the layer's own show, window activation, close).
  void FormBeforeShown(TForm* form);
  void FormActivated(TForm* form, bool active);
  void FormClosed(TForm* form);
  void FormDestroyed(TForm* form);

  bool notify(QObject* receiver, QEvent* event) override;

  // Creates the recorded start forms and sends forms-created; Run does this
  // from the loop, tests may call it themselves. Only the first call acts.
  void CreateStartForms();
  // Frees every form, newest first, and starts over: the next Run creates its
  // start forms again.
  void DestroyForms();

 private:
  template <class T>
  T* AddForm(T* form) {
    FForms.push_back(form);
    AdoptIntoHost(form);
    return form;
  }
  // Makes `form` a page of the host, when there is one and it is no popup.
  void AdoptIntoHost(TForm* form);
  bool Dispatch(QObject* receiver, QEvent* event);

  std::vector<TForm*> FForms;
  std::vector<std::pair<const void*, std::function<void()>>> FStartForms;
  TForm* FMainForm = nullptr;
  TFormHost* FHost = nullptr;
  bool FStartFormsCreated = false;
  bool FTerminated = false;
  // The control whose press a gliding scroll box took: the rest of that press
  // (moves and the release) is the box's alone, so the control clicks nothing.
  QPointer<QWidget> FDivertedFrom;
};

// The instance; raises EAssertionFailed when none exists.
TApplication& Application();

// Runs `proc` and hands any exception to the application's exception event
// (or, without an application object, to HandleApplicationException). Qt's
// own code is not built to be unwound: handlers that Qt calls directly (slots,
// queued calls, timers) run through this, and notify is the guard behind it.
void GuardedCall(const std::function<void()>& proc) noexcept;

// Connects `handler` (without arguments) to a signal, guarded as GuardedCall.
template <class TSender, class TSignal>
QMetaObject::Connection GuardedConnect(TSender* sender, TSignal signal, QObject* context,
                                       std::function<void()> handler) {
  return QObject::connect(sender, signal, context, [handler = std::move(handler)] { GuardedCall(handler); });
}
