#pragma once
// A figure label made as MakeLabel makes a text label: the kit's figure
// (shrunk to its floor, never elided) in the screens' size and colour.

#include <QString>
#include <cstdint>

#include "UI.DesignTokens.h"

class QLabel;
class QWidget;

QLabel* MakeFigure(QWidget* parent, const QString& text, qreal size, uint32_t color,
                   qreal floor = kTypeFloor);
