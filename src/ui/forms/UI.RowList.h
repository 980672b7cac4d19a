#pragma once
// The scroll box of a screen's list: rows stacked from the top, as wide as
// the box, without scroll bars. Rows go in before the layout's last item, the
// stretch that keeps them at the top.

#include "UI.ScrollBox.h"

TScrollBox* MakeRowList(int spacing = 0);
