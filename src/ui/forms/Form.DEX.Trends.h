#pragma once
// The screen of one DEX pair: its header (symbols, last price, change and
// extremes over 24 hours), a price chart of candles with volume bars in
// twelve time frames or a market-depth chart, three tabs (order book, latest
// trades, the pair's overview) and the Buy and Sell buttons that open the
// trading screen. Answers for another pair are dropped; candles, updates,
// books and trades are taken only while this screen is active, the pairs and
// the pair's configuration always. Going offline and online again reloads
// everything.

#include <QLabel>
#include <QVBoxLayout>

#include "Form.DEX.Base.h"
#include "Frame.DEX.BuySell.h"
#include "Frame.PageState.h"
#include "UI.KitButton.h"
#include "UI.KitChoice.h"
#include "UI.PairSlash.h"
#include "UI.Screens.h"
#include "UI.ScrollBox.h"
#include "UI.xxChartControl.h"

class TDEXTrendsForm : public TDEXBaseForm, public IDEXTrendsForm {
 public:
  static constexpr int kBookRowHeight = 20;
  static constexpr int kTradeRowHeight = 39;
  // Candles asked: the newest 0 to 30.
  static constexpr int32_t kCandlesEnd = 30;
  TDEXTrendsForm();

  // IDEXTrendsForm
  void SetPair(const TDexPair& pair) override;
  void OrderBookFilling(const std::string& pair, const TDexOrderBook& orderBook) override;
  void SetPairs(const TDexPairs& pairs) override;
  void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) override;
  void SetCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                  const TDexCandles& candles) override;
  void CandleUpdate(const TDexCandleUpdate& update) override;
  void TradingAlert() override;
  void SetPairConfig(const TDexPairConfig& config) override;
  // IScreenDEXStatus
  void SetStatusOnline() override;
  void SetStatusOffline() override;

  // "BASE/COUNTER" of the pair shown.
  std::string PairText() const;
  const TDexPair& DexPair() const { return FDexPair; }
  int32_t Period() const { return FPeriod; }
  double PriceMax() const { return FPriceMax; }
  double PriceMin() const { return FPriceMin; }

  TScrollBox* VertScrollBox;
  // Stands for the content and the buy and sell buttons until a pair is set.
  TEmptyStateFrame* NoPairState;
  QLabel* FirstPairLabel;
  TPairSlash* SlashLabel;
  QLabel* SecondPairLabel;
  QLabel* LastPriceLabel;
  QLabel* LastPricePriceLabel;
  QLabel* PriceChange24hLabel;
  QLabel* PriceChange24hPercentLabel;
  QLabel* PriceReduction24hLabel;
  QLabel* PriceReduction24hDataLabel;
  QLabel* PriceIncrease24hLabel;
  QLabel* PriceIncrease24hDataLabel;
  TClickRectangle* PriceLabelButton;
  QLabel* PriceLabel;
  TClickRectangle* DepthLabelButton;
  QLabel* DepthLabel;
  QWidget* TimeFrameLayout;
  TKitChoice* TimeFrameComboBox;
  QWidget* ChartCandlesLayout;
  QWidget* ChartVolumesLayout;
  TxxChartControl* FChartControlCandles = nullptr;
  TxxChartControl* FChartControlVolumes = nullptr;
  TxxChartCandleSeries* CandleSeries = nullptr;
  TxxChartTrendBarSeries* BarSeries = nullptr;
  TxxChatAreaSeries* AreaSeriesBuying = nullptr;
  TxxChatAreaSeries* AreaSeriesSelling = nullptr;
  TClickRectangle* OrdersButtonLayout;
  QLabel* OrdersButtonLabel;
  TClickRectangle* TradesButtonLayout;
  QLabel* TradesButtonLabel;
  TClickRectangle* OverviewButtonLayout;
  QLabel* OverviewButtonLabel;
  QWidget* OrdersLayout;
  QWidget* BuyLayout;
  QWidget* BuyHeaderLayout;
  QLabel* DemandLabel;
  QLabel* BuyPriceLabel;
  QLabel* BuyPriceTokenLabel;
  QLabel* BuyAmountLabel;
  QLabel* BuyAmountTokenLabel;
  QWidget* BuyOrderBookVertScrollBox;
  QWidget* SellLayout;
  QWidget* SellHeaderLayout;
  QLabel* SupplyLabel;
  QLabel* SellPriceLabel;
  QLabel* SellPriceTokenLabel;
  QLabel* SellAmountLabel;
  QLabel* SellAmountTokenLabel;
  QWidget* SellOrderBookVertScrollBox;
  QWidget* TradesLayout;
  QWidget* TradesHeaderLayout;
  QLabel* TradesTypeLabel;
  QLabel* TradesPriceLabel;
  QLabel* TradesQuantityLabel;
  QLabel* TradesDateLabel;
  QWidget* TradeItemsLayout;
  QWidget* OverviewLayout;
  QLabel* RatingLabel;
  QLabel* RatingDataLabel;
  QLabel* ReleaseTimeLabel;
  QLabel* ReleaseTimeDataLabel;
  QLabel* TotalAmountLabel;
  QLabel* TotalAmountDataLabel;
  QLabel* AmountCirculationLabel;
  QLabel* AmountCirculationDataLabel;
  // The buy and sell pair at the bottom.
  TDEXBuySellFrame* DEXBuySellFrame1;

  void FormShow();
  void TimeFrameComboBoxChange();
  void PriceLabelClick();
  void DepthLabelClick();
  void OrdersButtonLayoutClick();
  void TradesButtonLayoutClick();
  void OverviewButtonLayoutClick();
  void ChartCandlesLayoutMouseEnter();
  void ChartCandlesLayoutMouseLeave();
  void DEXBuySellFrame1BuyRectangleClick();
  void DEXBuySellFrame1SellRectangleClick();

 private:
  // The pair's content, or the choice of one while none is set.
  void ShowPairOrChoice();
  void BuildHeader(QVBoxLayout* rows);
  void BuildCharts(QVBoxLayout* rows);
  void BuildTabs(QVBoxLayout* rows);
  void BuildBuySell();
  void CreatePriceChart();
  void CreateDepthChart();
  void FillDepthChart(const TDexOrderBook& orderBook, double priceMin, double priceMax, double amountMin,
                      double amountMax);
  void RefreshHeader();
  // Gives each figure of the header the room of its one line and its
  // caption what is left, on one line when that is enough.
  void FitFigureLines();
  bool IsActive() const;
  void RequestPairData();
  // The tick labels of the price and depth charts.
  void TimeLabel(double value, QString& text) const;
  bool DepthIsEmpty() const;
  static void FixedLabel(long double minimum, double step, double value, QString& text);
  // Frees the row containers of `list` and returns its layout.
  static QVBoxLayout* ClearRows(QWidget* list);

  TDexPair FDexPair;
  TxxChartCandleDataPoint CandleData;
  TxxChartTrendBarDataPoint BarData;
  int NameIndex = 0;
  int32_t FPeriod = 0;
  int32_t FBegin = 0;
  int32_t FEnd = kCandlesEnd;
  TDexCandles FDexCandles;
  TDexCandleUpdate FDexCandleUpdate;
  double FPriceMax = 0;
  double FPriceMin = 0;
  bool FlagDisconnect = false;
  TDexPairConfig FDexPairConfig;
  TDexOrderBook FDexOrderBook;
};

// The time frames' item texts, codes 0 to 11, in the current language.
QStringList DEXTimeFrameItems();

void RegisterDEXTrendsScreen();
