#include "UI.MessageForm.h"

#include <utility>

#include "Lib.Log.h"
#include "Lib.UIText.h"
#include "UI.Application.h"

TMessageForm::TMessageForm() : TKitDialog("", GetUIText(TUIText::Information), "", false, nullptr) {}

void TMessageForm::ShowMessage(const QString& text, TLinkProc linkProc) {
  Frame()->SetLinkedText(text, std::move(linkProc));
  ShowInActiveWindow(this);
}

void ShowInActiveWindow(TKitDialog* dialog) {
  TApplication& app = Application();
  TForm* form = app.ActiveForm();
  if (form == nullptr) form = app.MainForm();
  if (form == nullptr) {
    // No window to ask in: the question is not asked.
    WriteLog("ui", "dialog without a window");
    dialog->Reject();
    return;
  }
  dialog->ShowOver(form);
}

TMessageForm* ShowMessageWithLinks(const QString& text, TLinkProc linkProc) {
  auto* form = new TMessageForm;
  form->ShowMessage(text, std::move(linkProc));
  return form;
}
