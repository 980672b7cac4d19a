#pragma once
// The unfinished withdraw list: a row per wallet whose balance the account
// state holds, gone with the session (a tap says the function is not
// available yet), and the assets in three tabs, the
// first with one design row that opens the withdraw form.

#include <QLabel>
#include <QVBoxLayout>
#include <array>
#include <string>
#include <vector>

#include "Frame.ListWallets.h"
#include "Frame.NavigationTextBar.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TWalletsWithDrawListForm : public TBaseForm, public IWalletsWithDrawListForm {
 public:
  TWalletsWithDrawListForm();

  TNavigationTextBarFrame* Rectangle1;
  QLabel* lblWallet;
  QVBoxLayout* lstWallets;
  QLabel* lblFacil;
  // The tab buttons "Zentalor", "Coins" and "Tokens" over their pages.
  std::array<TClickRectangle*, 3> TabControl1;
  std::array<QWidget*, 3> TabItems;
  TClickRectangle* DownloadedInStorageListBox;
  std::vector<TWidgetItem2Frame*> FWallets;

  // The account's balance of `symbol`, fed from the account state: the row
  // of `symbol`, made on its first balance.
  void SetWallet(const std::string& symbol, const std::string& address, long double amount);
  void SetActiveTab(int index);
  int ActiveTab() const { return FActiveTab; }

 private:
  int FActiveTab = 0;
  // Feeds SetWallet from the account state; the rows go with the session.
  TAccountSubscription FBalances;
};

void RegisterWalletsWithDrawListScreen();
