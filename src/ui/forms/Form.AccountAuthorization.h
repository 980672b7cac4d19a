#pragma once
// The log-in: the chosen account's card and its password. The button and the
// Enter key hand name and password to the core; when the core took the call
// the screen waits (for the main menu, or for the core to end the wait after a
// later refusal). The button also empties the field, Enter keeps it. Every
// showing starts at the top with an empty field, not waiting.

#include <QLabel>
#include <QLineEdit>

#include "Frame.AccountItem.h"
#include "Frame.NavigationTextBar.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TAccountAuthorizationForm : public TBaseForm, public IAccountAuthorizationForm {
 public:
  TAccountAuthorizationForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* EnterPassHeaderLabel;
  QLabel* CurrentAccountLabel;
  QLabel* EnterPassLabel;
  TRectangle* AccountRectangle;
  QLabel* PasswordLabel;
  TAccItemFrame* AccountFrame;
  QLineEdit* PasswordEdit;
  TKeyboardSpacer* KeyboardLayout;
  QWidget* BottomLayout;
  TWaitButton* EnterRectangle;

  // IAccountAuthorizationForm
  void SetAccount(const std::string& accountName) override;
  void ShowWait(bool wait) override;

  void EnterRectangleClick();
  void PasswordEditKeyDown(int key);
  void FormShow();
  void OnVirtualKeyboardChange(bool shown, int keyboardHeight);
  void ShowKeyboardAnimationFinish();
  void VertScrollBoxCalcContentBounds();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

void RegisterAccountAuthorizationScreen();
