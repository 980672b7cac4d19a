#pragma once
// The pressable button frame of the bars: pressing dims it to 60 % in 0.05 s
// and, with UseScale, narrows it by up to 4 % while its content shifts right;
// a release or a click restores it at once.

#include <QLabel>
#include <functional>

#include "UI.FrameHelpers.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.ValueAnimation.h"

// A widget with a horizontal press scale: its content is laid out in a
// rectangle PaddingLeft from the left edge and ScaleX times as wide.
class TPressableWidget : public TKitButton {
 public:
  explicit TPressableWidget(QWidget* parent = nullptr) : TKitButton(parent) {}
  double Opacity() const { return FOpacity; }
  void SetOpacity(double value);
  double ScaleX() const { return FScaleX; }
  double PaddingLeft() const { return FPaddingLeft; }
  void SetPressTransform(double scaleX, double paddingLeft);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Places the children inside ContentRect.
  virtual void LayoutContent() {}
  QRectF ContentRect() const;

 private:
  double FOpacity = 1;
  double FScaleX = 1;
  double FPaddingLeft = 0;
};

// The press of a button or label: opacity 1.0 to 0.6 in 0.05 s; with
// UseScale, each step narrows the widget to 1 - 0.04 t and shifts its content
// right by t x width x 0.06.
class TPressAnimation : public TValueAnimation {
 public:
  static constexpr double kDuration = 0.05;
  static constexpr double kPressedOpacity = 0.6;
  explicit TPressAnimation(TPressableWidget& target);
  bool UseScale = true;
  // Stops the press and puts the widget back: opacity 1, scale 1, padding 0.
  void Restore();

 protected:
  void ProcessAnimation() override;

 private:
  TPressableWidget& FTarget;
};

// Pressed it dims (and narrows); a release or a click restores it.
class TToolButton : public TPressableWidget {
 public:
  static constexpr int kWidth = 69;
  static constexpr int kHeight = 60;
  // The icon of a button that shows it before a left-aligned text.
  static constexpr int kIconBesideText = 20;

  explicit TToolButton(QWidget* parent = nullptr);

  TImagePanel* Image;
  QLabel* Text;
  TPressAnimation OpacityAnimation{*this};
  // Whether the press also narrows the button (true after creation).
  bool& UseScale = OpacityAnimation.UseScale;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void LayoutContent() override;

 private:
  void EndPressLook();
  bool FPressShown = false;
};

// A tool button with its text shown, centred under the icon.
class TActionButton : public TToolButton {
 public:
  explicit TActionButton(QWidget* parent = nullptr);

 protected:
  void LayoutContent() override;
};

// A button without icon filled with `color` in the kit's rounded shape, its
// caption centred in white medium weight.
class TFilledButton : public TToolButton {
 public:
  TFilledButton(const QString& caption, uint32_t color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t FColor;
};
