#pragma once
// The staking overview: the staked share of the wallet balance of the
// staking token, its USD value, the number of stakes, the next royalty date
// and the current stakes, each removable; "Add new stake" opens the creation
// screen.

#include <QDate>
#include <QLabel>
#include <functional>
#include <vector>

#include "Frame.Navigation.h"
#include "Frame.PageState.h"
#include "Frame.StakingItem.h"
#include "Frame.StakingNavigationBar.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TStakingListForm : public TBaseForm, public IStakingListForm {
 public:
  TStakingListForm();

  TStakingNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* StakingLabel;
  QLabel* QVXLabel;
  QLabel* USDLabel;
  TRectangle* ProgerssBarRectangle;
  TRectangle* ProgerssRectangle;
  QLabel* ProgressPercentLabel;
  QLabel* ProgressAmountLabel;
  QLabel* TotalStatisticTextLabel;
  QLabel* StakingCountTextLabel;
  QLabel* StakingCountLabel;
  QLabel* RoyaltyDateTextLabel;
  QLabel* RoyaltyDateLabel;
  QLabel* LeftForRoyaltyTextLabel;
  QLabel* LeftForRoyaltyLabel;
  TClickRectangle* AddNewRectangle;
  QLabel* AddNewLabel;
  QLabel* MyStakesLabel;
  TRectangle* MyStakesPanel;
  QWidget* StakingList;
  // In place of the rows: until the stakes are first known, and when there
  // is none.
  TLoadingStateFrame* StakesLoading;
  TEmptyStateFrame* NoStakesFrame;
  TNavigationFrame* NavigationFrame;

  std::string FSymbol;
  long double FAmount = 0;
  long double FStakingAmount = 0;
  int32_t FProfitLeftDays = 0;
  bool FStakesKnown = false;
  // Today's date (the tests set their own).
  std::function<QDate()> Today = [] { return QDate::currentDate(); };

  // The account's balance of `symbol`, fed from the account state.
  void SetWallet(const std::string& symbol, long double amount);
  // The part of it staked, fed from the account state.
  void SetStakingBalance(const std::string& symbol, long double amount);
  // IStakingListForm
  void DoUpdateStakings(const TStakings& stakings) override;

  std::vector<TStakingItemFrame*> Rows() const;
  void ProgerssBarRectangleResized();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReLayout();
  void UpdateStatistics();
  void RemoveAction(TStakingItemFrame* row);
  // Feed SetWallet and SetStakingBalance from the account state.
  TAccountSubscription FBalances, FStakes;
};

void RegisterStakingListScreen();
