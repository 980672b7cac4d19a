#pragma once
// How to import an account by its 15-word pass phrase; the picture and the
// button are not available yet.

#include "UI.ImportAccPage.h"
#include "UI.Screens.h"

class TImportAccEnterPhraseForm : public TImportAccPage, public IImportAccEnterPhraseForm {
 public:
  TImportAccEnterPhraseForm();

  TClickRectangle* Picture;
  TClickRectangle* ImportButton;
};

void RegisterImportAccEnterPhraseScreen();
