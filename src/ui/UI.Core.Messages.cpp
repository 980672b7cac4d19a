// Messages to the user: dialogs (notifications while in the background),
// the in-window error box, toasts, the password prompt, the clipboard, and
// the administration entry behind its prompt.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "App.Intf.h"
#include "Lib.Log.h"
#include "Lib.UIText.h"
#include "UI.Core.h"
#include "UI.MessageForm.h"
#include "UI.MessageForms.h"

namespace {

constexpr char kNotificationTitle[] = "Zentalor Node";
constexpr char kAdminPromptCaption[] = "Network init";
constexpr char kAdminPromptLabel[] = "Administration code";
constexpr char kWrongAdminCode[] = "wrong code";

}  // namespace

TMessageFrame* TUICore::MessageFrame() const { return FMessageFrame.data(); }

TDialogFrame* TUICore::DialogFrame() const { return FDialogFrame.data(); }

void TUICore::ShowDialog(const std::string& text, TDialogKind kind, bool withCancel,
                         std::function<void(bool ok)> done) {
  if (!FAppActive) {
    PostNotification(text);
    if (done) done(false);
    return;
  }
  // Inside the program's window, not blocking: the answer comes through
  // `done` when the dialog closes.
  const TUIText caption = kind == TDialogKind::Error ? TUIText::DialogError
                          : withCancel               ? TUIText::DialogConfirmation
                                                     : TUIText::Information;
  auto* dialog = new TKitDialog(kind == TDialogKind::Error ? "error" : "", GetUIText(caption), text,
                                withCancel, [done = std::move(done)](bool ok, const std::string&) {
                                  if (done) done(ok);
                                });
  OpenKitDialog(dialog);
}

void TUICore::OpenKitDialog(TKitDialog* dialog) {
  KeepDialog(dialog);
  ShowInActiveWindow(dialog);
}

void TUICore::MoveDialogsTo(TForm* form) {
  for (TKitDialog* dialog : OpenKitDialogs())
    if (dialog->parentWidget() != nullptr && dialog->parentWidget() != form) dialog->ShowOver(form);
}

void TUICore::KeepDialog(QWidget* dialog) {
  std::erase_if(FOpenDialogs, [](const QPointer<QWidget>& open) { return open.isNull(); });
  FOpenDialogs.emplace_back(dialog);
}

void TUICore::CloseEverythingOpen() {
  // Rejected, a question answers Cancel (its handler runs now) and a prompt
  // answers nothing.
  const std::vector<QPointer<QWidget>> open = std::move(FOpenDialogs);
  FOpenDialogs.clear();
  for (const QPointer<QWidget>& dialog : open) {
    if (dialog.isNull()) continue;
    if (auto* kit = dynamic_cast<TKitDialog*>(dialog.data())) {
      kit->Reject();
    } else {
      dialog->close();
    }
  }
  if (FDialogFrame != nullptr) FDialogFrame->Hide();
  // Collected first: closing one may move another in the widget tree.
  std::vector<QPointer<QWidget>> closable;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (dynamic_cast<ILockClosable*>(window) != nullptr) closable.emplace_back(window);
    for (QWidget* child : window->findChildren<QWidget*>())
      if (dynamic_cast<ILockClosable*>(child) != nullptr) closable.emplace_back(child);
  }
  for (const QPointer<QWidget>& widget : closable)
    if (!widget.isNull()) dynamic_cast<ILockClosable*>(widget.data())->CloseForLock();
}

void TUICore::PostNotification(const std::string& text) {
  FNotificationMessage = text;
  if (FNotificationIsGranted && FNotificationCenter) FNotificationCenter->Present(kNotificationTitle, text);
}

void TUICore::ShowPendingNotification() {
  if (FNotificationMessage.empty()) return;
  const std::string text = FNotificationMessage;
  ShowDialog(text, TDialogKind::Information, false, nullptr);
  FNotificationMessage.clear();
  if (FNotificationIsGranted && FNotificationCenter) FNotificationCenter->CancelAll();
}

void TUICore::ShowMessageFrame(TDialogKind kind, const std::string& caption, const std::string& text,
                               std::function<void()> onOk) {
  if (FDialogFrame == nullptr) FDialogFrame = new TDialogFrame();
  if (FMessageFrame == nullptr) FMessageFrame = new TMessageFrame();
  FMessageFrame->SetContent(kind == TDialogKind::Error ? "error" : "", caption, text);
  if (onOk) {
    FMessageFrame->FOnOkClick = std::move(onOk);
  } else {
    QPointer<TDialogFrame> frame = FDialogFrame;
    FMessageFrame->FOnOkClick = [frame] {
      if (frame != nullptr) frame->Hide();
    };
  }
  FDialogFrame->ShowFrame(FMessageFrame.data(), GetActiveForm());
}

void TUICore::ShowMessage(const std::string& message) {
  ShowDialog(message, TDialogKind::Information, false, nullptr);
}

void TUICore::ShowMessageOK(const std::string& message, TMessageOKProc proc) {
  ShowDialog(message, TDialogKind::Information, false, [proc = std::move(proc)](bool) {
    if (proc) proc();
  });
}

void TUICore::ShowMessagePanic(const std::string& message, TMessageOKProc proc) {
  ShowDialog(message, TDialogKind::Error, false, [proc = std::move(proc)](bool) {
    if (proc) proc();
  });
}

void TUICore::ShowMessageOKCancel(const std::string& message, TMessageOKCancelProc proc, bool immediatelyOK) {
  if (immediatelyOK && proc) {
    proc(true);
    return;
  }
  std::function<void(bool)> done;
  if (proc) done = [proc = std::move(proc)](bool ok) { proc(ok); };
  ShowDialog(message, TDialogKind::Warning, true, std::move(done));
}

void TUICore::ShowToastMessage(const std::string& text) { ShowToast(text); }

void TUICore::ShowMessageWithLinks(const std::string& message, TMessageLinkProc proc) {
  if (!FAppActive) return;
  KeepDialog(
      ::ShowMessageWithLinks(QString::fromStdString(message), [proc = std::move(proc)](const QString& link) {
        if (proc) proc(link.toStdString());
      }));
}

void TUICore::ShowQueryPassword(const std::string& message, TMessageQueryStringProc proc) {
  OpenSecretQuery(message, GetUIText(TUIText::Password), std::move(proc));
}

void TUICore::OpenSecretQuery(const std::string& title, const std::string& label,
                              TMessageQueryStringProc proc) {
  // A cancelled prompt answers nothing.
  auto* dialog =
      new TKitDialog("", title, label, true, [proc = std::move(proc)](bool ok, const std::string& text) {
        if (ok && proc) proc(text);
      });
  dialog->AddField(true);
  OpenKitDialog(dialog);
}

void TUICore::ShowException(const std::string& message) {
  WaitCancel();
  if (GetActiveForm() == nullptr) {
    if (FPendingErrors.size() < kMaxPendingErrors) {
      FPendingErrors.push_back(message);
    } else {
      WriteLog("ui", "error not shown: " + message);
    }
    return;
  }
  ShowMessageFrame(TDialogKind::Error, GetUIText(TUIText::DialogError), message, nullptr);
}

void TUICore::ShowPendingErrors() {
  if (FPendingErrors.empty() || GetActiveForm() == nullptr) return;
  std::string text;
  for (const std::string& error : FPendingErrors) text += (text.empty() ? "" : "\n\n") + error;
  FPendingErrors.clear();
  ShowMessageFrame(TDialogKind::Error, GetUIText(TUIText::DialogError), text, nullptr);
}

void TUICore::ShowNotification(const std::string& message) { PostNotification(message); }

void TUICore::Copy(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  clipboard->setText(QString::fromStdString(text));
  ShowToastMessage(GetUIText(TUIText::Copied));
}

void TUICore::ShowUnderConstruction() {
  // One toast after the current event, however many screens it asked for.
  if (FUnderConstructionQueued) return;
  FUnderConstructionQueued = true;
  QTimer::singleShot(0, FContext.get(), [this] {
    FUnderConstructionQueued = false;
    GuardedCall([] { ShowToast(GetUIText(TUIText::UnderConstruction)); });
  });
}

void TUICore::ShowEnterCorrectPass() { ShowMessage(GetUIText(TUIText::EnterValidFiveCharacterPassword)); }

void TUICore::ShowDEXAlertMessage(const std::string& message) {
  if (auto* frame = CreateFrameOnce<IAlertMessageFrame>()) frame->StartMessage(GetActiveForm(), message);
}

void TUICore::ShowZTokenMessage(const std::string& message) {
  if (auto* frame = CreateFrameOnce<IZMessageFrame>()) frame->StartMessage(GetActiveForm(), message);
}

// The administration entry.

uint32_t AdminCodeHash(const std::string& text) {
  uint32_t hash = 0;
  for (char16_t unit : QString::fromStdString(text).toStdU16String()) {
    hash = ((hash << 5) | (hash >> 27)) ^ unit;
  }
  return hash;
}

void TUICore::ShowNetworkInit() {
  // A cancelled prompt says nothing; a wrong code says so (the code itself
  // is never logged).
  OpenSecretQuery(kAdminPromptCaption, kAdminPromptLabel, [this](const std::string& code) {
    if (!FAdminCodeCheck.has_value() || AdminCodeHash(code) != *FAdminCodeCheck) {
      ShowException(kWrongAdminCode);
      return;
    }
    ShowScreen<INetworkInitForm>();
  });
}
