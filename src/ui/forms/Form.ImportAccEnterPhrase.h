#pragma once
// How to import an account by its 15-word pass phrase: the field where it is
// typed, and the button that takes it once it has its 15 words. The picture
// and the import itself are not available yet.

#include "UI.ImportAccPage.h"
#include "UI.Screens.h"

class TImportAccEnterPhraseForm : public TImportAccPage, public IImportAccEnterPhraseForm {
 public:
  TImportAccEnterPhraseForm();

  TClickRectangle* Picture;
  QPlainTextEdit* PhraseEdit;
  TClickRectangle* ImportButton;
};

void RegisterImportAccEnterPhraseScreen();
