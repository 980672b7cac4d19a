#pragma once
// The pinned action bar: a screen's primary action (and a secondary one
// beside it) in a bar of its own under the screen's scrolling content, so
// that it stays whole at the bottom of the viewport, above the tab bar,
// however far the content scrolls. Its captions wrap, never cut.

#include <functional>

#include "UI.KitButton.h"

class QBoxLayout;
class QLabel;

class TActionBarFrame : public TRectangle {
 public:
  // No secondary button when `secondary` is empty.
  explicit TActionBarFrame(const QString& primary, const QString& secondary = {}, QWidget* parent = nullptr);

  TClickRectangle* Primary;
  QLabel* PrimaryCaption;
  // nullptr when the bar has none.
  TClickRectangle* Secondary = nullptr;
  QLabel* SecondaryCaption = nullptr;
  // The primary action destroys or takes away (a removal, a sale): drawn in
  // the danger colour.
  void SetDestructive(bool value);
};

// A bar as above added to `column` after what is in it (the screen's scroll
// box); whatever the screen adds later (its tab bar) lies below it.
TActionBarFrame* AddActionBar(QBoxLayout* column, const QString& primary, const QString& secondary = {});
