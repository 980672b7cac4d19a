#pragma once
// The period list of the staking creation screen: 1, 3, 6, 9 and 12 months,
// and five day options (1 to 5 days) that the screen keeps hidden. Each
// option's Tag is its number of months or days.

#include <QLabel>
#include <array>

#include "UI.BaseForm.h"
#include "UI.KitButton.h"

class TStakingTimeFrame : public TBaseFrame {
 public:
  static constexpr int kOptionHeight = 50;
  explicit TStakingTimeFrame(QWidget* parent = nullptr);

  TClickRectangle* OneMonthRectangle;
  TClickRectangle* ThreeMonthsRectangle;
  TClickRectangle* SixMonthsRectangle;
  TClickRectangle* NineMonthsRectangle;
  TClickRectangle* TwelveMonthsRectangle;
  TClickRectangle* OneDayRectangle;
  TClickRectangle* TwoDaysRectangle;
  TClickRectangle* ThreeDaysRectangle;
  TClickRectangle* FourDaysRectangle;
  TClickRectangle* FiveDaysRectangle;

  std::array<TClickRectangle*, 5> MonthOptions() const;
  std::array<TClickRectangle*, 5> DayOptions() const;
  // An option's number (its Tag).
  static int OptionTag(const TClickRectangle* option);

 protected:
  // The options lie on a sheet with rounded upper corners.
  void paintEvent(QPaintEvent* event) override;
};

// "1 month", "3 months": the number, a blank and the period word in the
// plural form of the number (UnitMonth… and UnitDay…); empty for another number.
QString StakingMonthsText(int months);
QString StakingDaysText(int days);
