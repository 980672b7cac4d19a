#pragma once
// A new stake of the staking token: the amount is picked with a slider from 0
// to the balance not yet staked (whole coins inside, the exact ends at the
// ends) or typed, the period in a drawer of months; "Add new stake" stakes it
// (IAppCore.StakeToken) and goes back.

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "Frame.Navigation.h"
#include "Frame.StakingNavigationBar.h"
#include "Frame.StakingTime.h"
#include "Staking.Range.h"
#include "UI.AccountFields.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.BottomDrawer.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TStakingCreateForm : public TBaseForm, public IStakingCreateForm {
 public:
  static constexpr int kPeriodDrawerHeight = 536;
  TStakingCreateForm();

  TStakingNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* StakingLabel;
  QLabel* BalanceTextLabel;
  QLabel* QVXBalanceLabel;
  QLabel* USDBalanceLabel;
  QLabel* AmountToStakeLabel;
  QLabel* StakingAmountLabel;
  QWidget* ProgressLayout;
  TRectangle* FullProgressRectangle;
  TRectangle* ProgressRectangle;
  TRectangle* ProgressPointCircle;
  QLabel* BeginQVXLabel;
  QLabel* EndQVXLabel;
  QLineEdit* AmountEdit;
  TClickRectangle* AmountEditButtonRectangle;
  QLabel* StakingTimePeriodTextLabel;
  TClickRectangle* StakingTimeRectangle;
  QLabel* StakingTimeLabel;
  QLabel* RequirementLabel;
  TClickRectangle* AddButtonRectangle;
  QLabel* AddButtonTextLabel;
  TKeyboardSpacer* BottomBoundaryRectangle;
  TBottomDrawer* PeriodMultiView;
  TStakingTimeFrame* StakingTimeFrame;
  TNavigationFrame* NavigationFrame;

  std::string FSymbol;
  long double FAmount = 0;
  long double FStakingAmount = 0;
  long double FRangeStart = 0;
  long double FRangeEnd = 0;
  long double FValue = 0;
  uint32_t FStakeMonths = 0;
  uint32_t FStakeDays = 0;
  // The present moment (the tests set their own).
  std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

  // The account's balance of `symbol`, fed from the account state.
  void SetWallet(const std::string& symbol, long double amount);
  // The part of it staked, fed from the account state.
  void SetStakingBalance(const std::string& symbol, long double amount);

  void SetStakingTimeMonths(uint32_t months);
  void SetStakingTimeDays(uint32_t days);
  // The slider's value for a touch at x of ProgressLayout.
  void SlideTo(qreal x);
  void RedrawSlider();
  void UpdateEdit();
  void AddButtonRectangleClick();
  void AmountEditButtonRectangleClick();
  void StakingTimeRectangleClick();
  // Days of the chosen period from now.
  uint32_t PeriodDays() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetRange(const TStakeRange& range);
  void UpdateBalanceLabels();
  void AmountEditChangeTracking(const QString& text);
  // Feed SetWallet and SetStakingBalance from the account state.
  TAccountSubscription FBalances, FStakes;
};

void RegisterStakingCreateScreen();
