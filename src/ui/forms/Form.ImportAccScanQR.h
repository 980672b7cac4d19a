#pragma once
// How to import an account by the web account's QR code: three steps and a
// scan button, which is not available yet.

#include "UI.ImportAccPage.h"
#include "UI.Screens.h"

class TImportAccScanQRForm : public TImportAccPage, public IImportAccScanQRForm {
 public:
  TImportAccScanQRForm();

  TClickRectangle* ScanButton;
};

void RegisterImportAccScanQRScreen();
