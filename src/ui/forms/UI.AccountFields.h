#pragma once
// What the account screens share: edits styled from the style book, the
// password field, the spacer that makes room for the virtual keyboard, and the
// spinning button of a screen that waits for the core. Main thread only.

#include <QLineEdit>
#include <QMargins>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <string>

#include "Frame.Arc.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.UpdateVersion.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.Resources.h"
#include "UI.ValueAnimation.h"

class QAbstractButton;
class QBoxLayout;
class QVBoxLayout;
class QVBoxLayout;
class TScrollBox;

// A word-wrapping label with the text of that number, added to `column`.
QLabel* AddTextLabel(QBoxLayout* column, TUIText textNumber, qreal pointSize, uint32_t color);
// The artwork picture of that name, `side` pixels square, centred in
// `column` (the heroes of the account screens).
inline constexpr int kHeroSide = 96;
class TImagePanel;
TImagePanel* AddHeroPicture(QBoxLayout* column, const char* name, int side = kHeroSide);
// Makes `button` a rounded (8) button 50 high filled with `fill`; returns
// the column its caption goes in.
QVBoxLayout* SetUpButtonFace(TClickRectangle* button, uint32_t fill);
// Makes `button` a rounded (8) button 50 high with `caption` centred in
// medium weight; returns the caption's label, which takes no pointer input.
QLabel* SetUpTextButton(TClickRectangle* button, const QString& caption, uint32_t fill, uint32_t textColor);
TClickRectangle* MakeTextButton(const QString& caption, uint32_t fill, uint32_t textColor);
// A vertical scroll box without frame whose content is a column with these
// margins, returned in `rows`.
TScrollBox* MakeVertScrollBox(QVBoxLayout*& rows, int left, int top, int right, int bottom);

// Fills `page` (a form, a scroll box's viewport) with `color` behind its children.
void FillPage(QWidget* page, uint32_t color);

// The key screens' light panels (memo, file and share buttons) and the
// padding and gaps of their cards.
inline constexpr uint32_t kKeyPanelFill = kMenuArea;
inline constexpr int kKeyCardPadding = 12;
inline constexpr int kKeyCardGap = 12;

// Lays out `page` (a screen of the default size, filled with the page
// background) as a column: the bar with the logo and a Back button (the
// action button hidden), and the title of that text under it. Returns the
// column; the bar and the title in `bar` and `title`.
QVBoxLayout* MakeLogoPage(QWidget* page, TUIText titleText, TNavigationTextBarFrame*& bar, QLabel*& title);
// A scroll box at the screen's margins added to `column`, taking its room;
// its content column in `rows`.
TScrollBox* AddPageScrollBox(QVBoxLayout* column, QVBoxLayout*& rows);
// A gray button of the text "Skip" added to `column`; its caption in `caption`.
TClickRectangle* AddSkipButton(QVBoxLayout* column, QLabel*& caption);
// The room for the virtual keyboard at the bottom of `column`: no height and
// hidden until SetKeyboardRoom gives it one.
QWidget* AddKeyboardRoom(QVBoxLayout* column);
void SetKeyboardRoom(QWidget* room, int height);

// Gives a memo of key text the style "mmoKeyStyle1" and its monospaced font.
void SetUpKeyMemo(QWidget* memo);

// The longest password the fields take.
inline constexpr int kMaxPasswordLength = 32;

// An edit of that application style and font size for a decimal figure: it
// takes only digits, "." and ",", with the number keyboard on a touch screen.
QLineEdit* MakeDecimalEdit(const std::string& styleName, qreal fontSize);
// A password edit of style "UEditStyle" that takes at most kMaxPasswordLength
// characters, with `prompt` as its placeholder.
QLineEdit* MakePasswordEdit(const QString& prompt);
// Gives the password edit `edit` its show-password button: an eye icon of
// kRevealIconSide pixels inside the field's right end, kRevealInset from its
// edge, which shows and hides the password (and crosses the eye) as it is
// toggled. Its text, for assistive tools, is "Show".
inline constexpr int kRevealIconSide = 24;
inline constexpr int kRevealInset = 12;
QAbstractButton* AddRevealButton(QLineEdit* edit);
// Keeps the prompt of `edit` whole while the edit is empty: its type steps
// down from the edit's own size (to kTypeSmall at the least) until the prompt
// fits the room inside the field. What is typed keeps the edit's own size.
void KeepPromptWhole(QLineEdit* edit);
// The longest PIN of a key text.
inline constexpr int kMaxPinLength = 8;
// A PIN edit of style "UEditStyle": hidden digits, at most kMaxPinLength of
// them, any other character refused, the numeric keyboard on a touch screen.
QLineEdit* MakePinEdit();
// A click handler that runs `proc` guarded (a refusal goes to the core's
// handler) unless `box` is still gliding after a flick, when the click is
// ignored.
std::function<void()> UnlessGliding(TScrollBox* box, std::function<void()> proc);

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

// Scrolls `control` into view in `box` within `margins` (animated) once the
// layouts a spacer's last change asked for are done, so that the room the
// spacer has just made can be scrolled to.
void ScrollIntoViewLaidOut(QWidget* control, TScrollBox* box, QMarginsF margins);

// Calls `handler` with the keyboard's visibility and its rectangle on the
// screen whenever the platform's virtual keyboard appears, disappears or
// resizes, for as long as `context` lives.
void OnVirtualKeyboardBounds(QObject* context, std::function<void(bool shown, const QRectF& bounds)> handler);
// The same with the keyboard's height only.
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

 protected:
  void Clicked() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool FWaiting = false;
};
