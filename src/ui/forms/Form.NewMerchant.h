#pragma once
// A seller's rate screen: the coin sold and the coin paid with, the rate
// table of those coins, and an amount with the price it comes to. The card
// fields and Confirm are not available yet (they say so): nothing is typed
// into them, so no card detail is read, kept or logged.

#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.KitChoice.h"
#include "UI.Screens.h"

class TNewMerchantForm : public TBaseForm, public INewMerchantForm {
 public:
  static constexpr const char* kCoins[] = {"BTC", "LTC", "ETH", "JXT", "QVX"};
  static constexpr const char* kWrongAmount = "Enter the correct amount greater than 0 and less than 1000";
  TNewMerchantForm();

  TNavigationTextBarFrame* NavigationBar;
  TKitChoice* SellingBox;
  TKitChoice* PaymentBox;
  // One line per pair of the coin sold with another coin: the pair, and its
  // rate in the column beside.
  std::vector<QLabel*> PairLabels;
  std::vector<QLabel*> RateLabels;
  QLineEdit* AmountEdit;
  QLabel* PriceLabel;
  std::vector<TClickRectangle*> CardFields;
  TClickRectangle* ConfirmButton;

  // The rates again, and the price of the amount typed.
  void UpdateRates();
  void UpdatePrice();
};

void RegisterNewMerchantScreen();
