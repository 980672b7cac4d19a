#pragma once
// The thin top bar of the welcome pages: the product logo, a back button and
// a "Skip" text that dims and narrows while held; the kit's top bar with
// tool buttons at its sides.

#include "Frame.ToolButton.h"
#include "Frame.TopBar.h"

class TNewNavigationBarFrame : public TTopBarFrame {
 public:
  static constexpr int kHeight = 38;
  explicit TNewNavigationBarFrame(QWidget* parent = nullptr);

  TImagePanel* LogoPanel;
  TToolButton* BackButton;
  // A pressable text: the owner sets its OnClick.
  TToolButton* SkipLable;
};
