#pragma once
// The accounts list: the node's local accounts as rows, "Create a new account"
// and "Import". A row's click selects the account and opens the log-in. In
// edit mode (the bar's "Edit") every row shows a tick; "Ready" hands the ticks
// to the core as the hidden accounts, "Cancel" drops them. Hiding is the only
// change the screen makes to the list.

#include <QLabel>
#include <vector>

#include "Frame.AccountItem.h"
#include "Frame.EditNavigationBar.h"
#include "Frame.StackView.h"
#include "Frame.UpdateVersion.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"
#include "UI.TouchAnimation.h"

class TAccountsForm : public TBaseForm, public IAccountsForm, public IEditBarNavigationDelegate {
 public:
  TAccountsForm();

  TEditNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* EnterLabel;
  QLabel* SelectAccLabel;
  QWidget* NoAccLayout;
  TImagePanel* NoAccountsImage;
  QLabel* NoAccountsLabel;
  QWidget* YesAccLayout;
  QLabel* ExistingAccountsLabel;
  TRectangle* AccountsRectangle;
  TStackViewFrame* Content;
  TClickRectangle* CreateAccRectangle;
  QLabel* CreateAccDescrLabel;
  TClickRectangle* ImportAccRectangle;
  QLabel* ImportAccLabel;
  QLabel* ImportAccDescrLabel;

  bool FChanged = false;
  std::vector<Queries::TAccountItem> FAccounts;
  TTouchAnimation Ani;

  // IAccountsForm
  void SetAccounts(const std::vector<Queries::TAccountItem>& accounts) override;
  void SetAccount(const std::string& accountName) override;

  // IEditBarNavigationDelegate
  void AnimationProcess(float value) override;
  void AnimationFinish() override;
  void EditClick() override {}
  void CancelClick() override;
  void ReadyClick() override {}
  void ChangeMode() override;

  // The rows in their order.
  std::vector<TAccItemFrame*> Rows() const;

 private:
  void Rebuild();
  void RowClick(TAccItemFrame* row);
};

void RegisterAccountsScreen();
