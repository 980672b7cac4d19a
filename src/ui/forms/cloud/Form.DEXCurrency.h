#pragma once
// A screen of the cloud exchange: it works with the cloud core, not the DEX
// client, and keeps the DEX name its class was given.
// One coin of the exchange's wallet: its name, icon and total with Deposit
// and Withdraw (JXT cannot be withdrawn here). Main thread only.

#include <QBoxLayout>
#include <QLabel>

#include "Frame.PageState.h"
#include "UI.Form.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TDEXCurrency : public TForm, public IDEXCurrency {
 public:
  TDEXCurrency();

  TClickRectangle* Layout24;
  QLabel* lblWallet;
  TImagePanel* glyphCurrency;
  // The coin's picture in the screen's list: 2 for BTC, 1 for the rest.
  int GlyphImageIndex = 1;
  QLabel* lblName;
  QLabel* lblSumm;
  QLabel* lblSummAmount;
  TClickRectangle* AddButton;
  QLabel* lblAdd;
  TClickRectangle* ExtrButton;
  QLabel* lblExtr;
  std::string AddressCrypto;
  // The coin's name, total and buttons, shown once SetInfo named the coin.
  QWidget* Details;
  TEmptyStateFrame* NoInfoState;

  // IDEXCurrency
  void SetInfo(const std::string& symbol, const std::string& amount, const std::string& address) override;
};

// Deposit and Withdraw side by side, added to `column`; the exchange's wallet
// screens share them.
void AddDepositWithdraw(QBoxLayout* column, TClickRectangle*& add, QLabel*& addLabel, TClickRectangle*& extr,
                        QLabel*& extrLabel);

void RegisterDEXCurrencyScreen();
