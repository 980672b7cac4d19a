#pragma once
// The kit's button. TKitButton is a QAbstractButton: reached by Tab, pressed
// by the mouse or Space on Qt's own paths, clicked also by Return or Enter
// while it has the focus, ringed in the focus colour then, and shown to
// assistive tools as a button named by its captions. TClickRectangle is
// the screens' text button and card: a rounded rectangle, with an optional
// stroke, holding its caption labels, that also looks hovered, pressed and
// disabled.

#include <QAbstractButton>
#include <QAccessible>
#include <QString>
#include <functional>

#include "UI.FrameHelpers.h"
#include "UI.Rectangle.h"

// A label's text; for any other control the texts of its visible labels,
// in order, joined by spaces, else the name of its icon ("menu").
QString KitCaption(const QWidget* control);

class TKitButton : public QAbstractButton {
 public:
  explicit TKitButton(QWidget* parent = nullptr);
  // Run by every click, whether by the mouse, a key, a list or a call.
  std::function<void()> OnClick;
  // What assistive tools take it for: a button, or a tab of a tab bar.
  QAccessible::Role AccessibleRole = QAccessible::Button;
  // A user's click (QAbstractButton::click): nothing while disabled.
  void Click() { click(); }

 protected:
  // What a click does: OnClick, unless a subclass holds it back.
  virtual void Clicked();
  // Ends a press without a click: for rows whose list delivers their click.
  void EndPress() { setDown(false); }
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void ShowRing();
  QWidget* FRing;
  // Whether the focus came from the keyboard: a window that opens or returns
  // gives it back only then.
  bool FKeyboardFocus = false;
  bool FTakingFocusBack = false;
};

// Its looks lie over its children, so that a row whose children fill it
// (a white card) shows them too.
class TClickRectangle : public TKitButton, public TRectangleLooks {
 public:
  explicit TClickRectangle(QWidget* parent = nullptr);
  uint32_t StrokeColor = 0;  // 0: no stroke
  bool Pressed() const { return isDown(); }
  // The looks lie over `shape` alone (a child, such as a round button's
  // circle), with its corners; disabled, the whole button fades instead of
  // being veiled, so that no square shows around the shape.
  void SetLooksShape(TRectangle* shape);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Keeps the veil over the whole button before any resize handler runs (a
  // subclass that lays out its children on resize need not hand it on), and
  // in step with the button's state however that changed.
  bool event(QEvent* event) override;

 private:
  void UpdateFade();
  void UpdateVeil();
  TRectangle* FVeil = nullptr;
  TRectangle* FShape = nullptr;
};
// The looks of a text button: the screen's main action (the accent filled,
// white caption), a second action beside it (pale accent, accent caption:
// plainly enabled), and a destructive one (the danger colour).
enum class TButtonRole { Primary, Secondary, Danger };
// Gives `button` the looks of `role` and a centred caption that wraps rather
// than being cut, at least kButtonHeight high; returns the caption.
QLabel* StyleTextButton(TClickRectangle* button, const QString& caption, TButtonRole role);
// Gives a button styled as above, and its caption, the colours of `role`.
void RestyleTextButton(TClickRectangle* button, QLabel* caption, TButtonRole role);

// A text that takes a tap (a field's "Max", a tab's caption, "See all"): a
// kit button whose caption, a kit label, fills it and names it.
class TClickLabel : public TKitButton {
 public:
  explicit TClickLabel(const QString& text, QWidget* parent = nullptr);
  QLabel* Caption;
};

class TPath;
// A square button of `side` without fill showing the kit icon `icon` in
// `color`, `inset` from its edges; the icon's path in `path` when asked.
TClickRectangle* MakeIconButton(const char* icon, uint32_t color, int side, int inset,
                                TPath** path = nullptr);
