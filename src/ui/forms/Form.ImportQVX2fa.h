#pragma once
// The second factor of the web account's log-in: the code goes to the core
// (the button, or Return in the field), which answers later with the next
// screen or a refusal; meanwhile the button spins and the screen takes no
// input. Leaving the screen empties the field.

#include <QLabel>
#include <QLineEdit>

#include "UI.AccountFields.h"
#include "UI.Form.h"
#include "UI.ImportQVXPage.h"
#include "UI.Screens.h"

class TImportQVX2faForm : public TForm, public IImportQVX2faForm {
 public:
  static constexpr int kCodeWidth = 143;

  TImportQVX2faForm();

  TImportQVXPage Page;
  QLabel* EnterLabel;
  QLabel* Label2;
  QWidget* Layout1;
  QLineEdit* TwoFactorCodeEdit;
  TWaitButton* CreateAccRectangle;
  TClickRectangle* Label3;
  TKeyboardSpacer* KeyboardLayout;

  // IScreenWait
  void ShowWait(bool wait) override;

  void CreateAccRectangleClick();
  void TwoFactorCodeEditKeyDown(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

void RegisterImportQVX2faScreen();
