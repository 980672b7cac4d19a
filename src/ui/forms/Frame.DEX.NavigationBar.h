#pragma once
// The top bar of the exchange (DEX) screens: the DEX logo and, on the right,
// the pill with the menu button (quick access) and the close button, which
// clears the focus and returns to the saved point (IUI.Cancel). The screens
// replace the close button's handler with their own, which calls this one
// first.

#include "Frame.ActionsNavigationBar.h"

class TDEXNavigationBarFrame : public TActionsNavigationBarFrame {
 public:
  static constexpr int kHeight = 54;
  explicit TDEXNavigationBarFrame(QWidget* parent = nullptr);
};
