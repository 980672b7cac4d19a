#include "Form.ImportAccEnterPhrase.h"

TImportAccEnterPhraseForm::TImportAccEnterPhraseForm() : TImportAccPage(92) {
  Picture = AddUnavailablePicture(Rows(), "import");
  AddText(Rows(), 91);
  Rows()->addStretch();
  ImportButton = AddUnavailableButton(Rows(), 36);
}

void RegisterImportAccEnterPhraseScreen() {
  RegisterScreen(TScreenSlot::ImportAccEnterPhrase, [] { return new TImportAccEnterPhraseForm; });
}
