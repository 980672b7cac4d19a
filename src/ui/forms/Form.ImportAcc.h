#pragma once
// The choice of an account import from the web account: by its QR code or by
// the 15-word pass phrase; each card opens its page.

#include "UI.ImportAccPage.h"
#include "UI.Screens.h"

class TImportAccForm : public TImportAccPage, public IImportAccForm {
 public:
  TImportAccForm();

  TClickRectangle* ScanQRRectangle;
  TClickRectangle* EnterPhraseRectangle;
};

void RegisterImportAccScreen();
