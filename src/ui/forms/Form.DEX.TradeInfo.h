#pragma once
// One DEX order of the user: pair, side, status, price, volume, fee, total
// and creation date, and under it the trades that filled it. Every show
// while the DEX client is not ready raises the connection-waiting overlay.

#include <QLabel>
#include <QVBoxLayout>

#include "Form.DEX.Base.h"
#include "Frame.DEX.TradeItem.h"
#include "Frame.PageState.h"
#include "UI.PairSlash.h"
#include "UI.Screens.h"

class TDEXTradeInfoForm : public TDEXBaseForm, public IDEXTradeInfoForm {
 public:
  static constexpr int kTradeRowHeight = 40;
  TDEXTradeInfoForm();

  TScrollBox* VertScrollBox;
  // Stands for the details until an order is set.
  TEmptyStateFrame* NoOrderState;
  QLabel* BuySellLabel;
  QLabel* FirstSymbolLabel;
  QLabel* SecondSymbolLabel;
  // Shown once the order's pair is.
  TPairSlash* PairSlash;
  QLabel* StatusValueLabel;
  QLabel* PriceValueLabel;
  QLabel* AmountValueLabel;
  QLabel* ComissionValueLabel;
  QLabel* TotalValueLabel;
  QLabel* DateValueLable;
  QLabel* TradesListLabel;
  QWidget* TradesListLayout;
  // Under the trades' header while the order has no trade.
  QLabel* NoTradesLabel;

  // IDEXTradeInfoForm
  void SetOffer(const TDexInfoOrder& order, const TDexPair& pair) override;
  void SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) override;
  // IScreenDEXStatus
  void SetStatusOnline() override;
  void SetStatusOffline() override;

  std::vector<TDEXTradeItem*> TradeRows() const;
  void FormShow();

 private:
  TDexPair FDexPair;
  TDexInfoOrder FDexInfoOrder;
  int NameIndex = 0;
};

void RegisterDEXTradeInfoScreen();
