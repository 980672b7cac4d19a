#include "Form.ImportAccScanQR.h"

#include "Lib.UIText.h"

TImportAccScanQRForm::TImportAccScanQRForm() : TImportAccPage(TUIText::ScanQR) {
  AddQRSteps(Rows());
  Rows()->addStretch();
  ScanButton = AddUnavailableButton(Rows(), TUIText::ScanQRCode);
}

void RegisterImportAccScanQRScreen() {
  RegisterScreen(TScreenSlot::ImportAccScanQR, [] { return new TImportAccScanQRForm; });
}
