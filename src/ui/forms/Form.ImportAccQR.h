#pragma once
// An account import from the web account in two tabs: by its QR code (three
// steps and a scan button) or by the pass phrase (its field and an import
// button that takes 15 words). The active tab's caption is set off; the
// actions are not available yet.

#include <QStackedWidget>

#include "UI.ImportAccPage.h"
#include "UI.Screens.h"

class TImportAccQRForm : public TImportAccPage, public IImportAccQRForm {
 public:
  TImportAccQRForm();

  TClickRectangle* ScanQRTab;
  TClickRectangle* EnterPhraseTab;
  QStackedWidget* TabControl;
  TClickRectangle* Picture;
  TClickRectangle* ScanButton;
  QPlainTextEdit* PhraseEdit;
  TClickRectangle* ImportButton;

  // Shows the tab (0 scan, 1 phrase) and sets its caption off.
  void SelectTab(int tab);
  int ActiveTab() const { return TabControl->currentIndex(); }
};

void RegisterImportAccQRScreen();
