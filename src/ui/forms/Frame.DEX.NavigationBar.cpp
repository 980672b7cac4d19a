/*
 * Sets up the inherited bar to show the DEX logo instead of the back button and caption.
 */
#include "Frame.DEX.NavigationBar.h"

TDEXNavigationBarFrame::TDEXNavigationBarFrame(QWidget* parent) : TActionsNavigationBarFrame(parent) {
  setFixedHeight(kHeight);
  LogoPanel->StyleLookup = "logo_dex";
  LogoPanel->show();
  BackButton->hide();
  Caption->hide();
}
