#pragma once
// The coin of the heads-and-tails game as our artwork draws it: a face with
// a ring struck near its edge and the side's mark in the middle, a star on
// heads and a "1" on tails, the same in every language. The game's coin draws
// it as it turns, pressed to the height each moment of the turn leaves it, and
// its marks of the two sides.

#include <QColor>
#include <QPainter>
#include <QRectF>

// Draws the face of the coin into the circle of `box` (its width; the
// height follows the painter's transform), filled `face`, its ring and
// mark in `mark`.
void PaintCoinFace(QPainter& painter, QRectF box, bool heads, QColor face, QColor mark);
