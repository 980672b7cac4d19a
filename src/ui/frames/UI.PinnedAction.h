#pragma once
// Pins a screen's own main button (and a second one beside it) in an action
// bar under the screen's scrolling content: built where the screen builds its
// button, so that its handlers and state stay the screen's, yet it stays whole
// at the bottom of the viewport, above the tab bar, however far the content
// scrolls. The kit's TActionBarFrame is the same bar with buttons of its own.

class QBoxLayout;
class TClickRectangle;
class TRectangle;
class QWidget;

// Adds the bar to `column` after what is in it; `secondary` (a button, or a
// line under the primary) may be nullptr. The secondary lies beside the
// primary, or under it when `stacked` (a card with a line of description).
TRectangle* PinActions(QBoxLayout* column, TClickRectangle* primary, QWidget* secondary = nullptr,
                       bool stacked = false);
