#pragma once
// What the account screens share: edits styled from the style book, the
// password field, the spacer that makes room for the virtual keyboard, and the
// spinning button of a screen that waits for the core. Main thread only.

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string>

#include "Frame.Arc.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.UpdateVersion.h"
#include "UI.ValueAnimation.h"

class QBoxLayout;
class QVBoxLayout;
class TScrollBox;

// A word-wrapping label with the text of that number, added to `column`.
QLabel* AddTextLabel(QBoxLayout* column, int textNumber, qreal pointSize, uint32_t color);
// Makes `button` a rounded (8) button 50 high with `caption` centred in
// medium weight; returns the caption's label, which takes no pointer input.
QLabel* SetUpTextButton(TClickRectangle* button, const QString& caption, uint32_t fill, uint32_t textColor);
TClickRectangle* MakeTextButton(const QString& caption, uint32_t fill, uint32_t textColor);
// A vertical scroll box without frame whose content is a column with these
// margins, returned in `rows`.
TScrollBox* MakeVertScrollBox(QVBoxLayout*& rows, int left, int top, int right, int bottom);

// A text bar with `caption` in its middle and its logo and action button
// hidden, added to `column`.
TNavigationTextBarFrame* AddCaptionBar(QVBoxLayout* column, const QString& caption);

// The longest password the fields take.
inline constexpr int kMaxPasswordLength = 32;

// Gives the widget the application style of that name; nothing when the
// resources form has none (tests without artwork).
void ApplyAppStyle(QWidget* widget, const std::string& styleName);
// A password edit of style "UEditStyle" that takes at most kMaxPasswordLength
// characters, with `prompt` as its placeholder.
QLineEdit* MakePasswordEdit(const QString& prompt);

// A blank of animated height under a screen's fields. On every change of the
// keyboard the running animation stops and a new one runs from the current
// height to the new target: 0.1 s after 0.07 s.
class TKeyboardSpacer : public QWidget {
 public:
  static constexpr double kDuration = 0.1;
  static constexpr double kDelay = 0.07;
  explicit TKeyboardSpacer(int height, QWidget* parent = nullptr);
  void AnimateTo(int height);
  TValueAnimation Animation;
};

// Calls `handler` with the keyboard's visibility and height (whole pixels)
// whenever the platform's virtual keyboard appears, disappears or resizes,
// for as long as `context` lives.
void OnVirtualKeyboard(QObject* context, std::function<void(bool shown, int height)> handler);

// A blue button with a white caption and the busy spinner on it.
class TWaitButton : public TClickRectangle {
 public:
  explicit TWaitButton(const QString& caption, QWidget* parent = nullptr);
  QLabel* Label;
  TArcFrame* Circle;
  // Shows and turns the spinner, or hides and stops it; the button takes
  // clicks exactly while it does not wait.
  void ShowWait(bool wait);
  bool Waiting() const { return FWaiting; }
  void Click() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool FWaiting = false;
};
