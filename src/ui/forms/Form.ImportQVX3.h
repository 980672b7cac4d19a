#pragma once
// The balances of the web account: the referral and the bounty amounts and
// their total on the import card, each with its dollar value (or "Exchange
// rate not available" without a rate). The card goes on to the rules,
// whatever the balances; "Cancel" back to where the wizard started. Every
// showing starts without amounts until the balances are set.

#include <QLabel>
#include <string>

#include "UI.Form.h"
#include "UI.ImportQVXPage.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TImportQVX3Form : public TForm, public IImportQVX3Form {
 public:
  TImportQVX3Form();

  TImportQVXPage Page;
  QLabel* EnterLabel;
  QLabel* Label1;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label2;
  QLabel* Label9;
  QLabel* Label10;
  TClickRectangle* CreateAccRectangle;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* CreateAccButtonLabel;
  TClickRectangle* Label3;
  // The ticker of the amounts and of the dollar rate.
  std::string FSymbol;

  // IImportQVX3Form
  void SetBalances(const TImportTokenBalance& balances) override;
};

void RegisterImportQVX3Screen();
