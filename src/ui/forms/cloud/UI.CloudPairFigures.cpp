/*
 * Creates the labels for a pair's high, low and volume, and later fills them and the pair's change
 * with values. MakeCloudPairFigures has to run before ShowCloudPairFigures, because it creates the
 * labels that the latter writes to. The change is handled apart, on an arrow and a label that the
 * caller supplies.
 */
#include "UI.CloudPairFigures.h"

#include <QTransform>

#include "Lib.Format.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitIcons.h"
#include "UI.MakeFigure.h"

namespace {

constexpr qreal kPairFigureSize = kTypeCaption;
constexpr int kPairFigureDecimals = 10;

}  // namespace

QGridLayout* MakeCloudPairFigures(const TCloudPairFigures& f, uint32_t captionColor, uint32_t figureColor) {
  // Neither the grid nor its labels have a parent yet; Qt gives the labels one when the caller
  // sets the grid on a widget.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  // The struct's members are references, so these assignments set the screen's own pointers even
  // though `f` is const.
  f.HighLabel = MakeLabel(nullptr, UIText(TUIText::High), kPairFigureSize, captionColor);
  f.LowLabel = MakeLabel(nullptr, UIText(TUIText::Low), kPairFigureSize, captionColor);
  f.VolLabel = MakeLabel(nullptr, UIText(TUIText::VolumeShort), kPairFigureSize, captionColor);
  // Dashes until the pair's figures came.
  f.HighNumberLabel = MakeFigure(nullptr, kNoValue, kPairFigureSize, figureColor);
  f.LowNumberLabel = MakeFigure(nullptr, kNoValue, kPairFigureSize, figureColor);
  f.VolNumberLabel = MakeFigure(nullptr, kNoValue, kPairFigureSize, figureColor);
  // One line each, the caption at the left and the figure at the right: a
  // third of the width cannot hold a ten-decimal figure at a readable size.
  grid->setVerticalSpacing(2);
  grid->setColumnStretch(1, 1);
  int row = 0;
  for (auto [caption, figure] :
       {std::pair{f.HighLabel, f.HighNumberLabel}, std::pair{f.LowLabel, f.LowNumberLabel},
        std::pair{f.VolLabel, f.VolNumberLabel}}) {
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, row, 0);
    grid->addWidget(figure, row++, 1);
  }
  return grid;
}

void ShowCloudPairFigures(const TCloudPairFigures& f, const TPair& pair) {
  const auto text = [](long double value) {
    return QString::fromStdString(FormatAmount(value, kPairFigureDecimals));
  };
  f.HighNumberLabel->setText(text(pair.High));
  f.LowNumberLabel->setText(text(pair.Low));
  f.VolNumberLabel->setText(text(pair.Volume));
}

// The matrix maps y to 24 - y, so a point at y = 10 lands at 14 and the mirrored shape stays
// within the same 24-unit box.
QPainterPath CloudRiseArrow() { return QTransform(1, 0, 0, -1, 0, 24).map(KitIcon("dropdown")); }

void ShowCloudPairChange(TPath* arrow, QLabel* percent, long double change, uint32_t rise, uint32_t fall) {
  arrow->setVisible(change != 0);
  percent->setText(QString::fromStdString(FormatPercent(change)));
  uint32_t color = kSecondary;
  if (change > 0) color = rise;
  if (change < 0) color = fall;
  // The angle is set on each call, so an arrow turned by an earlier fall points up again after a
  // rise.
  arrow->RotationAngle = change < 0 ? 180 : 0;
  arrow->SetFillColor(color);
  SetLabelColor(percent, color);
}
