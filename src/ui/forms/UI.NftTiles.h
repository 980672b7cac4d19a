#pragma once
// What the NFT cards share: their rounded outline, their text buttons and
// their height, which follows their content at their width. Main thread only.

#include <QLabel>
#include <QString>
#include <cstdint>

#include "UI.DesignTokens.h"

class QLayout;
class QWidget;
class TClickRectangle;

// The radius of the cards' outline.
inline constexpr int kNftCardRadius = 20;

// Paints the card outline of `card` (its whole rectangle) in kNftCardStroke.
void PaintNftCardOutline(QWidget* card);
// Makes `button` a text button `height` tall filled with `fill`, its caption
// in `size` and `color`, centred; returns the caption.
QLabel* SetUpNftButton(TClickRectangle* button, const QString& caption, TTypeStep size, uint32_t fill,
                       uint32_t color, int height);
// Gives `card` the height its `column` takes at the card's width; a list
// that holds the card lays its rows out again.
void FitNftCardHeight(QWidget* card, QLayout* column);
