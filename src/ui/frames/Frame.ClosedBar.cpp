#include "Frame.ClosedBar.h"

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

void TClosedBarFrame::resizeEvent(QResizeEvent*) {
  ActionNameLabel->setGeometry(rect());
  BackButton->setGeometry(10, 0, kHeight, height());
}
