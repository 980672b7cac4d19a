/*
 * Lays out one or two buttons in a padded row, the secondary one to the left of the primary.
 * AddActionBar builds such a bar and appends it to a column, whose layout then takes care of it.
 */
#include "Frame.ActionBar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "UI.KitMarkers.h"

TActionBarFrame::TActionBarFrame(const QString& primary, const QString& secondary, QWidget* parent)
    : TRectangle(parent) {
  FillColor = kSurface;
  MarkKitPiece(this, TKitPiece::ActionBar);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kSpaceScreen, kSpaceMedium, kSpaceScreen, kSpaceMedium);
  row->setSpacing(kSpaceMedium);
  if (!secondary.isEmpty()) {
    Secondary = new TClickRectangle;
    SecondaryCaption = StyleTextButton(Secondary, secondary, TButtonRole::Secondary);
    // Both buttons have stretch 1 and so share the width equally; a primary button on its own
    // takes the whole row.
    row->addWidget(Secondary, 1);
  }
  Primary = new TClickRectangle;
  PrimaryCaption = StyleTextButton(Primary, primary, TButtonRole::Primary);
  MarkKitPiece(Primary, TKitPiece::PrimaryAction);
  row->addWidget(Primary, 1);
}

void TActionBarFrame::SetDestructive(bool value) {
  RestyleTextButton(Primary, PrimaryCaption, value ? TButtonRole::Danger : TButtonRole::Primary);
}

TActionBarFrame* AddActionBar(QBoxLayout* column, const QString& primary, const QString& secondary) {
  auto* bar = new TActionBarFrame(primary, secondary);
  column->addWidget(bar);
  return bar;
}
