#pragma once
// The import of an exported private key: the user pastes the key text or
// loads it from a file, types its PIN and presses Import; the screen then
// waits until the core ends the wait (a refusal, or the key change in a
// block, which opens the success screen). Every showing starts empty and not
// waiting, and leaving the screen empties it: neither the key text nor its
// PIN stays in a hidden form. No button reacts while the scroll box glides.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "Frame.NavigationTextBar.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TImportPrivateKeyForm : public TBaseForm, public IImportPrivateKeyForm {
 public:
  // The tag of the open-file dialog whose file this screen takes.
  static constexpr int32_t kKeyFileTag = 300;

  TImportPrivateKeyForm();

  TNavigationTextBarFrame* lytTop;
  TToolButton* Rectangle8;
  QLabel* lblImport;
  TScrollBox* VertScrollBox;
  QLabel* lblDescriptionImport;
  TRectangle* Rectangle3;
  TClickRectangle* Rectangle4;
  QLabel* Label3;
  TRectangle* Rectangle1;
  QPlainTextEdit* MemoKey;
  QLabel* lblPrivateKey;
  QLabel* lblPin;
  QLineEdit* edtPin;
  TWaitButton* rctnglBackExport;
  QLabel* lblBtnExport;
  TClickRectangle* rctnglBackSkip;
  QLabel* lblSkip;
  QWidget* BottomLayout;

  // IImportPrivateKeyForm
  void ShowWait(bool wait) override;
  void DoSelectFile(const std::string& fileName, int32_t targetID) override;

  // Empties both fields, ends the wait, disables Import, scrolls to the top.
  void Clear();
  void MemoKeyChangeTracking();
  void rctnglBackExportClick();
  void Label3Click();
  void FormShow();
  void FormVirtualKeyboardShown(int keyboardHeight);
  void FormVirtualKeyboardHidden();

 protected:
  void hideEvent(QHideEvent* event) override;
};

void RegisterImportPrivateKeyScreen();
