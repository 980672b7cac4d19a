#pragma once
// The message whose text may hold links, inside the program's window: the
// kit dialog with the product logo, "Information", the text and OK. A click
// on a link runs the link procedure with its address and the box stays open;
// OK, the veil, Escape and the back key close it. Main thread only.

#include <QString>

#include "UI.MessageForms.h"
#include "UI.TextLinks.h"

class TMessageForm : public TKitDialog {
 public:
  TMessageForm();
  // Fills the box with `text`, its anchors as links that run `linkProc`, and
  // shows it (ShowInActiveWindow).
  void ShowMessage(const QString& text, TLinkProc linkProc);
};

// Shows `dialog` over the active form, else over the main form; without
// either window it is not asked and answers Cancel.
void ShowInActiveWindow(TKitDialog* dialog);

// A new message box with `text` and its links, shown; the box frees itself
// once closed.
TMessageForm* ShowMessageWithLinks(const QString& text, TLinkProc linkProc);
