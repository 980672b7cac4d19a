#pragma once
// A screen of the cloud exchange: it works with the cloud core, not the DEX
// client, and keeps the DEX name its class was given.
// The placement of a limit offer for one cloud-exchange pair: the pair's last
// price, change, high, low and volume above a Buy and a Sell tab, each with a
// price, an amount and a total kept consistent, both balances of the pair and
// one button that sends the offer. Prices are in Symbol2 per Symbol1, amounts
// in Symbol1, totals in Symbol2. The typed fields are kept while the pair
// stays the same. Main thread only.

#include <QLineEdit>
#include <QStackedWidget>

#include "App.Intf.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.Transfer.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.Path.h"
#include "UI.Screens.h"

class TDEXMarketsForm : public TBaseForm, public IDEXMarketsForm {
 public:
  // An offer stays on the exchange this long unless it is filled or killed.
  static constexpr int kOfferDays = 20;
  TDEXMarketsForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* RIseText;
  TPath* ArrowPath;
  QLabel* PercentLabel;
  QLabel* HighLabel;
  QLabel* LowLabel;
  QLabel* VolLabel;
  QLabel* HighNumberLabel;
  QLabel* LowNumberLabel;
  QLabel* VolNumberLabel;
  TClickLabel* BuyTabLabel;
  TClickLabel* SellTabLabel;
  QStackedWidget* TabControl;
  QWidget* TabItem1;
  QWidget* TabItem2;
  // The Buy tab.
  QLabel* BuyPriceLabel;
  QLineEdit* edtPrice;
  TClickLabel* AskLabel;
  QLabel* BuyAmountLabel;
  QLineEdit* edtAmount;
  QLabel* BuyTotalLabel;
  QLineEdit* edtTotal;
  TClickLabel* BuyMaxLabel;
  QLabel* Label27;
  QLabel* Label29;
  QLabel* Label26;
  QLabel* Label28;
  TClickRectangle* rctnglBackSell;
  QLabel* lblSell;
  // The Sell tab.
  QLabel* SellPriceLabel;
  QLineEdit* Edit4;
  TClickLabel* BidLabel;
  QLabel* SellAmountLabel;
  QLineEdit* Edit5;
  TClickLabel* SellMaxLabel;
  QLabel* SellTotalLabel;
  QLineEdit* Edit6;
  QLabel* lblBalanceE;
  QLabel* lblBalanceNumberE;
  QLabel* lblBalanceB;
  QLabel* lblBalanceNumberB;
  TClickRectangle* Rectangle16;
  QLabel* Label14;
  TKeyboardSpacer* BottomLayout;

  TPair Pair;
  long double Symbol1Balance = 0;
  long double Symbol2Balance = 0;
  long double CloudBidPrice = 0;
  long double CloudAskPrice = 0;

  // IDEXMarketsForm
  void SetCloudPairSummary(const TPair& pair) override;
  void SetTabIndex(int32_t index) override;
  void SetCloudBalance(long double amount, const std::string& symbol) override;
  void SetCloudPrices(long double bidPrice, long double askPrice) override;

  // Sends the tab's offer (1 buy, 2 sell), or focuses its first empty field.
  void PlaceOffer(int32_t direction);
  void FormKeyUp(uint16_t& key);

 private:
  // The fields of one tab.
  struct TTabFields {
    QLineEdit* Price;
    QLineEdit* Amount;
    QLineEdit* Total;
  };
  TTabFields Fields(int32_t direction) const;
  void RequestBalances();
  void ShowBalance(const std::string& symbol, long double amount);
  void EmptyBalances();
  void TabChanged();
  void RecomputeTotal(const TTabFields& tab);
  void RecomputeAmount(const TTabFields& tab);
  void WireTab(const TTabFields& tab);
  void KeyboardAnimationFinished();
};

void RegisterDEXMarketsScreen();
