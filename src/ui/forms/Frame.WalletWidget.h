#pragma once
// One row of the wallets-widget list: the coin's emblem, a title and the
// ticker, an arrow on the right; in edit mode the arrow slides 20 to the
// right and fades out, a menu icon fades in and a delete column opens on the
// left (all over 0.4 s).

#include <QImage>
#include <QLabel>
#include <functional>
#include <string>

#include "Frame.UpdateVersion.h"
#include "UI.FrameHelpers.h"
#include "UI.Path.h"
#include "UI.ValueAnimation.h"

class TWalletWidgetFrame : public TFadeWidget {
 public:
  static constexpr int kHeight = 100;
  static constexpr double kDuration = 0.4;
  static constexpr int kLeftWidth = 40;
  static constexpr int kArrowShift = 20;

  explicit TWalletWidgetFrame(QWidget* parent = nullptr);

  // The row's tap target: its white background.
  TClickRectangle* Rectangle1;
  QLabel* Image3;
  QLabel* Image4;
  QLabel* Label1;
  QLabel* Label2;
  TFadeWidget* Image1;
  TFadeWidget* Image2;
  QWidget* LeftLayout;
  TFadeWidget* Image5;
  std::string FSymbol;

  // The row shows the ticker.
  void SetAmount(const std::string& symbol);
  // The emblem's picture (none: nothing drawn).
  void SetEmblem(const QImage* image);
  // Starts the animations into (true) or out of edit mode.
  void AnimateEditMode(bool edit);
  // The delete column's width, 0 to kLeftWidth.
  int LeftWidth() const { return FLeftWidth; }
  void SetLeftWidth(int width);
  bool Animating() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayoutRow();

  int FLeftWidth = 0;
  int FArrowShift = 0;
  TValueAnimation FMove;
  TValueAnimation FArrowFade;
  TValueAnimation FMenuFade;
  TValueAnimation FLeft;
  TValueAnimation FDeleteFade;
};
