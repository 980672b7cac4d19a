#pragma once
// The kit's looks for Qt's fields that drop something down (a combo box and a
// date edit with its calendar): the surface with a hairline and rounded
// corners, the text (after an option's icon) at the start and the kit's
// drop-down mark at the end, the focus ring while the keyboard is on it; the
// options drop down under it as a list.

#include <QSize>

class QWidget;

// The side of an option's icon, before its text.
inline constexpr int kFieldIconSide = 20;

// Gives `field` the kit's field style, type size and colours.
void StyleDropField(QWidget* field);
// The size of such a field around its content (text, icon) of `content`.
QSize DropFieldSize(QSize content);
