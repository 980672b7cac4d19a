#pragma once
// The filter of the DEX order history: the pair (or all pairs), the sides,
// and a date range typed or set by a period of one day, one week, one or
// three calendar months. Reset puts back the pair it was opened with, today
// and both sides; nothing is sent until the drawer's Confirm.

#include <QCheckBox>
#include <QLabel>
#include <array>

#include "DEX.Client.Types.h"
#include "Frame.SheetHeader.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.KitChoice.h"
#include "UI.KitDate.h"

class THistoryFilterFrame : public TBaseFrame {
 public:
  // 24 hours, 168 hours, one and three calendar months.
  enum TPeriod { kOneDay, kOneWeek, kOneMonth, kThreeMonths, kPeriodCount };
  explicit THistoryFilterFrame(QWidget* parent = nullptr);

  TSheetHeaderFrame* Header;
  TClickRectangle* ResetRectangle;
  QLabel* ResetLabel;
  QLabel* PairsLabel;
  TKitChoice* PairsComboBox;
  QLabel* DirectionLabel;
  QCheckBox* BuyCheckBox;
  TClickRectangle* BuyLayout;
  QLabel* BuyLabel;
  QCheckBox* SellCheckBox;
  TClickRectangle* SellLayout;
  QLabel* SellLabel;
  QLabel* DatesLabel;
  TKitDate* FromDateEdit;
  TKitDate* ToDateEdit;
  std::array<TClickRectangle*, kPeriodCount> PeriodRectangles{};
  std::array<QLabel*, kPeriodCount> PeriodLabels{};
  TClickRectangle* ConfirmRectangle;
  QLabel* ConfirmTextLabel;

  void ResetControls(const TDexFilterOrder& filter, const TDexPairs& pairs);
  // The edited filter: the chosen pair text ("" for all pairs), the dates
  // (their days) and the sides.
  std::string Pair() const;
  TDateTime FromDate() const;
  TDateTime ToDate() const;
  bool CheckBuy() const { return BuyCheckBox->isChecked(); }
  bool CheckSell() const { return SellCheckBox->isChecked(); }

  void ResetRectangleClick();
  void PeriodRectangleClick(TPeriod period);
  // A date changed by hand: no period is highlighted any more.
  void DateEditChange();

 private:
  void UnmarkPeriods();
  TDexFilterOrder FDexFilterOrder;
  TDexPairs FDexPairs;
  bool FlagEditChange = true;
};
