#include "Frame.ClosedBar.h"

#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

TClosedBarFrame::TClosedBarFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  ActionNameLabel = MakeLabel(this, {}, kTypeTitle, kHeadline);
  ActionNameLabel->setAlignment(Qt::AlignCenter);
  ActionNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(ActionNameLabel);
  BackButton = new TToolButton(this);
  BackButton->Image->StyleLookup = "path_close";
  BackButton->UseScale = false;
}

void TClosedBarFrame::SetTitleColumn(bool value) {
  FTitleColumn = value;
  resizeEvent(nullptr);
}

void TClosedBarFrame::resizeEvent(QResizeEvent*) {
  const int side = FTitleColumn ? 10 + kHeight + kSpaceTight : 0;
  ActionNameLabel->setGeometry(side, 0, std::max(0, width() - 2 * side), height());
  BackButton->setGeometry(10, 0, kHeight, height());
}
