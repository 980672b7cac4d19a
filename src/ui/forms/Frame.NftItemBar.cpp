/*
 * Builds a row with the copies badge at its left end. The owner sets the badge's text and
 * visibility directly through the public members, while a descendant appends its own parts to
 * FLine.
 */
#include "Frame.NftItemBar.h"

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"

TNftItemBarFrame::TNftItemBarFrame(QWidget* parent) : QWidget(parent) {
  FLine = new QHBoxLayout(this);
  FLine->setContentsMargins(10, 10, 10, 10);
  CopiesRectangle = new TRectangle;
  CopiesRectangle->FillColor = kNftBadge;
  CopiesRectangle->XRadius = CopiesRectangle->YRadius = 6;
  CopiesRectangle->setFixedHeight(28);
  auto* inside = new QHBoxLayout(CopiesRectangle);
  // The badge follows its text: 10 past the text's right edge.
  inside->setContentsMargins(6, 0, 10, 0);
  inside->setSpacing(4);
  // The badge takes its layout's size, so a new text resizes it without further calls.
  inside->setSizeConstraint(QLayout::SetFixedSize);
  Image = new TImagePanel(nullptr, "logo_authormicro");
  Image->setFixedSize(16, 16);
  inside->addWidget(Image, 0, Qt::AlignVCenter);
  CopiesLabel = MakeLabel(nullptr, {}, kTypeSmall, kWhite);
  CopiesLabel->setFixedHeight(28);
  inside->addWidget(CopiesLabel, 0, Qt::AlignVCenter);
  FLine->addWidget(CopiesRectangle, 0, Qt::AlignVCenter);
  // The stretch takes the free width, which pushes whatever is added later to the right edge.
  FLine->addStretch(1);
}
