#pragma once
// What the NFT screens' editable lists share: their edits, the rows' remove
// button, the add row and the list's height. Main thread only.

#include <QLabel>
#include <QLineEdit>

#include "Lib.UIText.h"

class QLayout;
class TClickRectangle;

// An edit of style "UEditStyle", font 18, with `prompt` (drawn smaller where
// it is longer than the field) and at most `maxLength` characters.
QLineEdit* MakeNftRowEdit(const QString& prompt, int maxLength);
// A row's remove button: the close icon, a kit button.
TClickRectangle* MakeNftRowClearButton();
// The add row of a list: a button captioned with text `textNumber`, as wide
// as its caption and 40 more, at the row's left; the button and caption in
// `button` and `label`.
QWidget* MakeNftAddRow(TUIText textNumber, TClickRectangle*& button, QLabel*& label);
// Gives `list` the height its visible content takes in `column`.
void FitToContent(QWidget* list, QLayout* column);
