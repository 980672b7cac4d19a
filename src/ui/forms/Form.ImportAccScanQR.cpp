#include "Form.ImportAccScanQR.h"

TImportAccScanQRForm::TImportAccScanQRForm() : TImportAccPage(87) {
  AddQRSteps(Rows());
  Rows()->addStretch();
  ScanButton = AddUnavailableButton(Rows(), 83);
}

void RegisterImportAccScanQRScreen() {
  RegisterScreen(TScreenSlot::ImportAccScanQR, [] { return new TImportAccScanQRForm; });
}
