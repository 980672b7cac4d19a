#pragma once
// What the screens of the native-coin import share: the page (a top row with
// an optional "Back" link and the picture, a scroll box holding the column of
// content), the text links under the buttons, the soft shadow under the
// focused field, and the links of the agreement texts. Main thread only.

#include <QLabel>
#include <functional>

#include "Lib.UIText.h"

class QBoxLayout;
class QVBoxLayout;
class TClickRectangle;
class TForm;
class TKeyboardSpacer;
class TScrollBox;
class TTextFrame;
class TWaitButton;

struct TImportQVXPage {
  // nullptr on a page without it.
  TClickRectangle* BackLink = nullptr;
  TClickRectangle* Image2 = nullptr;
  TScrollBox* ScrollBox = nullptr;
  QVBoxLayout* Rows = nullptr;
};

// Lays `form` out as a page of the wizard at the default window size, with
// the text Back ("Back") at the top left when `withBack`; the top-right picture says
// the section is under construction.
TImportQVXPage MakeImportQVXPage(TForm* form, bool withBack);
// A flat button showing the text of that number in the accent colour, added
// to `column`; `onClick` runs guarded.
TClickRectangle* AddLinkButton(QBoxLayout* column, TUIText textNumber, std::function<void()> onClick);
// The text of that number with its link, whose address opens in the browser
// when it is a web address.
TTextFrame* MakeLinkText(TUIText textNumber);
// Ends the column of a page with fields: a spacer that makes room for the
// virtual keyboard (its height less `below`, the text line under the button,
// while it shows; 10 while it hides), and a soft shadow under whichever
// control of `form` has the focus.
TKeyboardSpacer* AddKeyboardSpace(TForm* form, const TImportQVXPage& page, QWidget* below);
// Spins `button` while the page waits for the core; the page then takes no
// input.
void ShowPageWait(const TImportQVXPage& page, TWaitButton* button, bool wait);
