/*
 * Arranges a close button and a wrapping title in a three-column grid whose last column stays
 * empty. The title's minimum height and padding make a one-line title fill the bar's basic height,
 * and further lines make it taller.
 */
#include "Frame.ClosedBar.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

TClosedBarFrame::TClosedBarFrame(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(kHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 0, 10, 0);
  grid->setHorizontalSpacing(kSpaceTight);
  grid->setVerticalSpacing(0);
  ActionNameLabel = MakeLabel(nullptr, {}, kTypeTitle, kHeadline);
  ActionNameLabel->setAlignment(Qt::AlignCenter);
  ActionNameLabel->setWordWrap(true);
  ActionNameLabel->setMinimumHeight(kHeight);
  ActionNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(ActionNameLabel);
  // A wrapped title starts where a one-line title stands, beside the cross,
  // and keeps as far from the bar's bottom as from its top.
  const int pad = std::max(0, (kHeight - QFontMetrics(ActionNameLabel->font()).height()) / 2);
  ActionNameLabel->setContentsMargins(0, pad, 0, pad);
  BackButton = new TToolButton;
  BackButton->Image->StyleLookup = "path_close";
  BackButton->UseScale = false;
  BackButton->setFixedSize(kHeight, kHeight);
  // Aligned to the top, so the cross stays beside the first line when the title wraps.
  grid->addWidget(BackButton, 0, 0, Qt::AlignTop);
  grid->addWidget(ActionNameLabel, 0, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(0, kHeight);
  grid->setColumnMinimumWidth(2, kHeight);
}
