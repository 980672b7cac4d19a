#pragma once
// Control helpers the screens share: scroll boxes, column layout, child
// bounds, font weight, a screen's asks once it is made. Main thread only.

#include <QFont>
#include <QLocale>
#include <QMargins>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Lib.UIText.Names.h"
#include "UI.BaseForm.h"

// Drops a running glide and its momentum.
void StopScrollMoving(TScrollBox* box);
// Moves the view to (x, y): animated it glides there, else it jumps.
void ScrollBoxScrollTo(TScrollBox* box, qreal x, qreal y, bool animated);
// Scrolls vertically so that `control` lies inside the box less the margins;
// nothing when it already does or when it is nullptr.
void ScrollIntoView(QWidget* control, TScrollBox* box, QMarginsF margins, bool animated);

// Column positions: for each fraction the left edge and the width inside an
// area starting at `left`, `width` wide, the rest shared as equal gaps.
std::vector<std::pair<qreal, qreal>> ColumnLayout(qreal left, qreal width,
                                                  const std::vector<qreal>& fractions);
// Lays the controls side by side across the parent (less its padding); a
// nullptr control keeps its column empty. Heights and tops are not touched.
void ArrangeColumns(const std::vector<QWidget*>& controls, const std::vector<qreal>& fractions,
                    QWidget* parent);
// The same, counting each control's left and right margins.
void ArrangeColumnsWithMargins(const std::vector<QWidget*>& controls, const std::vector<qreal>& fractions,
                               QWidget* parent);

// The screens' text `number` (GetUIText) as a Qt string.
QString UIText(int number);
QString UIText(TUIText text);
// The locale dates and times are written in: the screens' language, whatever
// the system's. Russian writes day.month.year with Russian month names;
// English is the United Kingdom's (day/month/year, 24-hour clock), so that a
// date reads day first in both languages.
QLocale UILocale();
// `text` with a zero-width space (kBreakAnywhere) after each character, so
// that a word-wrapped label can break a hash, an address or a URI anywhere.
inline constexpr QChar kBreakAnywhere(0x200B);
QString BreakAnywhere(const std::string& text);
// What a value shows until its data came: one em dash.
inline const QString kNoValue = QStringLiteral("\u2014");

// Clicks the button as if the user had.
void PerformClick(QWidget* control);
// The bounds of the visible children, taller by the bottom padding.
QRectF GetChildrenBounds(const QWidget* control);
// Keeps the control and all its descendants painted while off screen.
void SetDisableDisappearRecursive(QWidget* control);
// Gives the children, in their order, the tops 10000, 10010, ... so that a
// top-aligned realignment keeps that order.
void RestackChildren(QWidget* control);
void RealignControl(QWidget* control);

// Replaces only the font's weight.
void SetTextWeight(QWidget* control, QFont::Weight weight);
void SetTextWeightMedium(QWidget* control);
void SetTextWeightMediumAll(const std::vector<QWidget*>& controls);

// Runs `asks` once `screen`'s construction is over (and not after the screen
// is gone): the core answers at once, and its answers reach only a screen the
// UI core holds, which a screen still being made is not.
void AskOnceMade(QObject* screen, std::function<void()> asks);

// The control of `form` that has the focus as `overlay` comes over it, for
// the overlay to give it back when it goes; nullptr when the focus is in the
// overlay or nowhere.
QWidget* FocusToReturn(QWidget* form, const QWidget* overlay);
// Gives `control` the focus again when it is still shown and enabled in
// `overlay`'s window, so that typing goes on where it was; else the window's
// focus is cleared.
void ReturnFocus(QWidget* control, QWidget* overlay);
// Tab (`next`) or Backtab inside `overlay` while it is open: the focus goes
// round its own shown controls that Tab reaches, never to the screen under
// it. For an overlay's focusNextPrevChild; always true.
bool FocusNextInside(QWidget* overlay, bool next);
