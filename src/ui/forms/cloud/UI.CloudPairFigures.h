#pragma once
// What the placement and the pair chart show alike of a cloud pair: its
// high, low and volume, each caption over its figure in a third of the
// width, and its 24-hour change as an arrow and a percentage.

#include <QGridLayout>
#include <QLabel>
#include <QPainterPath>

#include "DEX.Types.h"
#include "UI.Path.h"

// The screen's own label fields, which the grid fills.
struct TCloudPairFigures {
  QLabel*& HighLabel;
  QLabel*& LowLabel;
  QLabel*& VolLabel;
  QLabel*& HighNumberLabel;
  QLabel*& LowNumberLabel;
  QLabel*& VolNumberLabel;
};

// The six labels in a grid of three columns (captions 379, 380 and 378).
QGridLayout* MakeCloudPairFigures(const TCloudPairFigures& figures, uint32_t captionColor,
                                  uint32_t figureColor);
// The figures of `pair` at up to 10 decimals.
void ShowCloudPairFigures(const TCloudPairFigures& figures, const TPair& pair);
// The kit's drop-down triangle turned upwards; a fall turns it back.
QPainterPath CloudRiseArrow();
// The arrow (hidden without a change) and the percentage in `rise`, `fall`
// or the secondary colour.
void ShowCloudPairChange(TPath* arrow, QLabel* percent, long double change, uint32_t rise, uint32_t fall);
