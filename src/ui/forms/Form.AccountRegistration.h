#pragma once
// Creating an account: a name in the form of an e-mail address, a password
// twice and the user agreement's tick. "Create" hands the texts to the core,
// which checks them at once (a refusal leaves the screen editable) and then
// registers the account on the chain; the screen waits until the core ends the
// wait (a later refusal, or the congratulation). Leaving the screen empties it.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "Frame.NavigationTextBar.h"
#include "Frame.Text.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TAccountRegistrationForm : public TBaseForm, public IAccountRegistrationForm {
 public:
  TAccountRegistrationForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* CreateAccHeaderLabel;
  QLabel* CreateAccTextLabel;
  TRectangle* DataRectangle;
  QLabel* AccountNameLabel;
  QLineEdit* AccNameEdit;
  QLabel* PasswordLabel;
  QLineEdit* PasswordEdit;
  QLabel* RepeatPasswordLabel;
  QLineEdit* RepeatPasswordEdit;
  QWidget* IAgreeLayout;
  QCheckBox* IAgreeBox;
  TTextFrame* TextFrame;
  TWaitButton* CreateAccRectangle;
  TKeyboardSpacer* BottomLayout;
  // Opens the agreement's link (the system browser by default).
  std::function<void(const std::string& url)> OnOpenURL;

  // IScreenWait
  void ShowWait(bool wait) override;

  void CreateAccRectangleClick();
  void FormVirtualKeyboardShown(bool shown, int keyboardHeight);
  void ShowKeyboardAnimationFinish();

 protected:
  void hideEvent(QHideEvent* event) override;
};

void RegisterAccountRegistrationScreen();
