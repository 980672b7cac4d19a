#include "UI.PinnedAction.h"

#include <QBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"

TRectangle* PinActions(QBoxLayout* column, TClickRectangle* primary, QWidget* secondary, bool stacked) {
  auto* bar = new TRectangle;
  bar->FillColor = kSurface;
  MarkKitPiece(bar, TKitPiece::ActionBar);
  QBoxLayout* row = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(bar)) : new QHBoxLayout(bar);
  row->setContentsMargins(kSpaceScreen, kSpaceMedium, kSpaceScreen, kSpaceMedium);
  row->setSpacing(kSpaceMedium);
  if (secondary != nullptr && !stacked) row->addWidget(secondary, 1);
  row->addWidget(primary, stacked ? 0 : 1);
  if (secondary != nullptr && stacked) row->addWidget(secondary);
  MarkKitPiece(primary, TKitPiece::PrimaryAction);
  column->addWidget(bar);
  return bar;
}
