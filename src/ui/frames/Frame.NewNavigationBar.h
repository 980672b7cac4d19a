#pragma once
// The thin top bar of the welcome pages: the product logo, a back button and
// a "Skip" text that dims and narrows while held.

#include "Frame.ToolButton.h"

class TNewNavigationBarFrame : public QWidget {
 public:
  static constexpr int kHeight = 38;
  explicit TNewNavigationBarFrame(QWidget* parent = nullptr);

  TImagePanel* LogoPanel;
  TToolButton* BackButton;
  // A pressable text: the owner sets its OnClick.
  TToolButton* SkipLable;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
