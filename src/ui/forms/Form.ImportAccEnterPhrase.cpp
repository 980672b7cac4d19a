#include "Form.ImportAccEnterPhrase.h"

#include "Lib.UIText.h"

TImportAccEnterPhraseForm::TImportAccEnterPhraseForm() : TImportAccPage(TUIText::EnterPhraseShort) {
  Picture = AddUnavailablePicture(Rows(), "import");
  AddText(Rows(), TUIText::EnterPassphraseFromAccountCreation);
  PhraseEdit = AddPhraseEntry(Rows(), TUIText::Import, ImportButton);
  Rows()->addStretch();
}

void RegisterImportAccEnterPhraseScreen() {
  RegisterScreen(TScreenSlot::ImportAccEnterPhrase, [] { return new TImportAccEnterPhraseForm; });
}
