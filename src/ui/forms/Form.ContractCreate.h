#pragma once
// A new payment contract: the vendor name (the seller in invoices) and the
// system name (the last part of the payment requests' path), the cost notice
// and "Create contract", which hands both texts to the core. The core checks
// them, asks about the fee and sends; the button is busy until the request
// ends and the line under it says how. Once the chain holds the contract the
// screen goes back, when it is the one shown. With an on-screen keyboard a
// spacer under the button makes room for it, and the field being typed in
// is scrolled into view above it.

#include <QLabel>
#include <QLineEdit>

#include "Frame.ActionsNavigationBar.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"
#include "UI.Screens.h"

class TContractCreateForm : public TBaseForm, public IContractCreateForm {
 public:
  static constexpr int kMaxLength = 40;
  // The spacer's height over the keyboard's, and without one.
  static constexpr int kKeyboardGap = 20;
  TContractCreateForm();

  TActionsNavigationBarFrame* NavigationBar;
  TScrollBox* ScrollContent;
  QLabel* TitleLabel;
  QLineEdit* VendorEdit;
  QLabel* VendorPromptLabel;
  QLineEdit* NameEdit;
  QLabel* NamePromptLabel;
  TRectangle* CostRectangle;
  QLabel* CostLabel;
  TClickRectangle* CreateButton;
  // How the last contract sent went.
  QLabel* CreateStatus;
  TKeyboardSpacer* KeyboardLayout;
  // KeyboardLayout's animation of its height.
  TValueAnimation* ShowKeyboardAnimation;

  // The contracts changed: back to the screen before.
  void UpdateContracts() override;
  void CreateButtonClick();
  // The keyboard shown or hidden, with its rectangle.
  void FormVirtualKeyboardShown(bool keyboardVisible, const QRectF& bounds);
  void ShowKeyboardAnimationFinish();
};

void RegisterContractCreateScreen();
