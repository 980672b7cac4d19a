#include "UI.PinnedAction.h"

#include <QBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"

TRectangle* PinActions(QBoxLayout* column, TClickRectangle* primary, TClickRectangle* secondary) {
  auto* bar = new TRectangle;
  bar->FillColor = kSurface;
  MarkKitPiece(bar, TKitPiece::ActionBar);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(kSpaceScreen, kSpaceMedium, kSpaceScreen, kSpaceMedium);
  row->setSpacing(kSpaceMedium);
  if (secondary != nullptr) row->addWidget(secondary, 1);
  row->addWidget(primary, 1);
  MarkKitPiece(primary, TKitPiece::PrimaryAction);
  column->addWidget(bar);
  return bar;
}
