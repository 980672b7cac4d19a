#pragma once
// The pinned action bar (Frame.ActionBar) around a button a screen makes
// itself, one with behaviour of its own (a spinner while it waits): the
// button stays whole at the bottom of the viewport while the content above
// it scrolls.

#include "UI.Rectangle.h"

class QBoxLayout;

// Adds the bar holding `primary` to `column` after what is in it (the
// screen's scroll box) and marks `primary` as the screen's main action.
TRectangle* AddPinnedBar(QBoxLayout* column, QWidget* primary);
