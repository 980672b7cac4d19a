#include "Form.ImportAccEnterPhrase.h"

TImportAccEnterPhraseForm::TImportAccEnterPhraseForm() : TImportAccPage(92) {
  Picture = AddUnavailablePicture(Rows(), "import");
  AddText(Rows(), 91);
  PhraseEdit = AddPhraseEntry(Rows(), 36, ImportButton);
  Rows()->addStretch();
}

void RegisterImportAccEnterPhraseScreen() {
  RegisterScreen(TScreenSlot::ImportAccEnterPhrase, [] { return new TImportAccEnterPhraseForm; });
}
