#include "Frame.PinnedBar.h"

#include <QHBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.KitMarkers.h"

TRectangle* AddPinnedBar(QBoxLayout* column, QWidget* primary) {
  auto* bar = new TRectangle;
  bar->FillColor = kSurface;
  MarkKitPiece(bar, TKitPiece::ActionBar);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(kSpaceScreen, kSpaceMedium, kSpaceScreen, kSpaceMedium);
  row->addWidget(primary, 1);
  MarkKitPiece(primary, TKitPiece::PrimaryAction);
  column->addWidget(bar);
  return bar;
}
