#pragma once
// Covers the application after a stay in the background: the session's
// password unlocks it (the core goes back to the screen that was locked),
// "Log out" ends the session. Going back cannot leave it: the back key is
// swallowed while no virtual keyboard shows.

#include <QLabel>
#include <QLineEdit>

#include "Frame.UpdateVersion.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TLockScreenForm : public TForm, public ILockScreenForm {
 public:
  TLockScreenForm();

  TScrollBox* VertScrollBox;
  QLabel* AddressLabel;
  QLabel* Label2;
  QLineEdit* PasswordEdit;
  TClickRectangle* StartWorkRectangle;
  TClickRectangle* Rectangle3;
  TKeyboardSpacer* KeyboardLayout;
  bool VKVisible = false;

  // ILockScreenForm
  void SetAccount(const std::string& accountName) override;

  void Unlock();
  // Enter (13) unlocks; the back key (137) is set to 0 while no keyboard shows.
  void FormKeyUp(uint16_t& key);
  void FormVirtualKeyboardShown(bool shown, int keyboardHeight);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

void RegisterLockScreen();
