#include "Form.WalletsFullDeposit.h"

#include "Lib.UIText.h"
#include "UI.ControlNames.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.WalletsPages.h"

TWalletsFullDepositForm::TWalletsFullDepositForm() {
  QVBoxLayout* rows = nullptr;
  UpperRectangle = MakeWalletsPage(this, "Bitcoin", false, rows);
  Deposit = new TWalletsWithDrawal;
  Deposit->Label17->setText(UIText(TUIText::WithdrawBTC));
  SetPrompt(Deposit->edtEnter, UIText(TUIText::WithdrawBTCAmount));
  // The field beside the camera takes the receiving address.
  SetPrompt(Deposit->Edit1, UIText(TUIText::EnterWalletAddress));
  Deposit->lblGet->setText(UIText(TUIText::YouWillGet));
  // The form's own bar stands in for the panel's header.
  Deposit->Rectangle1->hide();
  Deposit->Column->insertSpacing(1, 32);
  Deposit->Label2->setText(UIText(TUIText::ButtonContinue));
  Deposit->Rectangle5->OnClick = [this] { NextForm(); };
  rows->addWidget(Deposit);
  rows->addStretch();
}

void TWalletsFullDepositForm::NextForm() { UI().ShowTwoFA(); }

void RegisterWalletsFullDepositScreen() {
  RegisterScreen(TScreenSlot::WalletsFullDeposit, [] { return new TWalletsFullDepositForm; });
}
