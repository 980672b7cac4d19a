#pragma once
// Small helpers the kit frames share. Main thread only.

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QMarginsF>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "UI.Form.h"

// Clears the focused control of the widget's window (which also ends text
// input), as the bars do before they navigate.
void ClearFormFocus(QWidget* widget);
// A kit label (TKitLabel) of `size` layout pixels in the ARGB colour.
QLabel* MakeLabel(QWidget* parent, const QString& text, qreal size, uint32_t color);
void SetLabelColor(QLabel* label, uint32_t color);
QColor ArgbColor(uint32_t argb);

class QVBoxLayout;
class TNavigationTextBarFrame;

// Gives a screen's window the colour `color`, which the window paints itself.
void SetWindowColor(QWidget* page, uint32_t color);
// Titles `page` "Zentalor" and lays it out as one column, edge to edge and
// without gaps; returns the column.
QVBoxLayout* MakePageColumn(QWidget* page);
// A text bar with `caption` in its middle (none when empty) and its logo and
// action button hidden, added to `column`.
TNavigationTextBarFrame* AddCaptionBar(QVBoxLayout* column, const QString& caption);
// A text bar with `caption` in its middle, its logo hidden and its action
// button opening the quick access menu, added to `column`.
TNavigationTextBarFrame* AddMenuBar(QVBoxLayout* column, const QString& caption);

// Sends the control a left-button mouse event at `local` (its coordinates).
void SendMouse(QWidget* control, QEvent::Type type, QPointF local, Qt::MouseButtons buttons = Qt::LeftButton);

// The outer margins of a control inside a stacking container (Qt widgets have
// none of their own): kept with the control; zero until set.
QMarginsF ControlMargins(const QWidget* control);
void SetControlMargins(QWidget* control, QMarginsF margins);

class TValueAnimation;

// Draws `widget` at `value` (0 to 1) by an opacity effect, dropped at 1.
void ApplyOpacity(QWidget* widget, double value);

// A widget drawn at an opacity (Qt widgets have none of their own).
class TFadeWidget : public QWidget {
 public:
  explicit TFadeWidget(QWidget* parent = nullptr) : QWidget(parent) {}
  double Opacity() const { return FOpacity; }
  void SetOpacity(double value);
  // Shows the widget on top of its siblings, able to take the focus, and
  // starts `fade` forwards from transparent (the overlays' fade in).
  void FadeIn(TValueAnimation& fade);

 private:
  double FOpacity = 1;
};

// Takes over a form's key-up handler while installed: the handler gets the
// key first and consumes it by setting it to 0; any other key goes on to the
// form's own handler. Restore (also on destruction) puts that one back.
class TKeyUpHook {
 public:
  TKeyUpHook() = default;
  ~TKeyUpHook() { Restore(); }
  TKeyUpHook(const TKeyUpHook&) = delete;
  TKeyUpHook& operator=(const TKeyUpHook&) = delete;
  void Install(QWidget* widget, std::function<void(uint16_t& key)> handler);
  void Restore();
  bool Installed() const { return !FForm.isNull(); }

 private:
  QPointer<QWidget> FForm;
  std::function<void(uint16_t& key)> FPrevious;
};
