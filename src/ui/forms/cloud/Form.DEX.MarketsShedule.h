#pragma once
// A screen of the cloud exchange: it works with the cloud core, not the DEX
// client, and keeps the DEX name its class was given.
// The pair chart of the cloud exchange: the pair's last price, 24-hour
// change, high, low and volume; a candle chart in one of twelve intervals;
// the order book as a buy and a sell column with depth bars; the last
// trades; and Buy and Sell, which open the order placement on that tab. It
// asks the core for its data and takes what comes back through IUI; answers
// of another pair or of an interval no longer chosen are dropped.

#include <QLabel>
#include <QTabWidget>
#include <memory>

#include "Form.DEX.MarketsSheduleRows.h"
#include "Frame.CandleSummary.h"
#include "Frame.ControlPopup.h"
#include "Frame.DEX.CandlesTiming.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.PageState.h"
#include "UI.BaseForm.h"
#include "UI.CandleChart.h"
#include "UI.CandlesTransform.h"
#include "UI.KitButton.h"
#include "UI.Path.h"
#include "UI.Screens.h"

class TDEXMarketsShedule : public TBaseForm, public IDEXMarketsShedule {
 public:
  // Each column of the book and the trades show at least this many rows.
  static constexpr int kListRows = 10;
  static constexpr int kScheduleHeight = 200;
  // The chart of a first answer: twenty candles, four free on either side.
  static constexpr int64_t kShownCandles = 20000;
  static constexpr int64_t kFreeSpace = 4000;

  // `clock`: the local wall clock of the chart's windows (tests give theirs).
  explicit TDEXMarketsShedule(TCandlesTransform::TClock clock = {});

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  TRectangle* InfoRectangle;
  QLabel* RIseText;
  TPath* ArrowPath;
  QLabel* PercentLabel;
  QLabel* HighLabel;
  QLabel* LowLabel;
  QLabel* VolLabel;
  QLabel* HighNumberLabel;
  QLabel* LowNumberLabel;
  QLabel* VolNumberLabel;
  TClickRectangle* Line1;
  TRectangle* Line1Stroke;  // its blue bottom stroke
  QLabel* TimeIntervalText;
  QWidget* ScheduleLayout;
  QTabWidget* TabControl;
  QLabel* lblBuy;
  QLabel* lblSell;
  TScrollBox* GlassBuyBox;
  TScrollBox* GlassSellBox;
  QLabel* TimeText;
  QLabel* PriceText;
  QLabel* AmountText;
  TScrollBox* TradeHistoryBox;
  TRectangle* BottomRectangle;
  QWidget* ActionsLayout;
  TClickRectangle* BuyRectangle;
  QLabel* BuyLabel;
  TClickRectangle* SellRectangle;
  QLabel* SellLabel;

  TPair Pair;
  // Stands for the pair's figures, chart, lists and buttons until a pair is set.
  TEmptyStateFrame* NoPairState;
  TOffers OffersBuy;
  TOffers OffersSell;
  TDataTrades History;
  long double AverageBuy = 0;
  long double AverageSell = 0;
  TCandleChart* Chart;
  TCandlesTransform CandlesTransform;
  TCandleSummaryFrame* Summary;
  TPopupFrame* DEXPopUp;
  TDEXTimingFrame* DEXTiming;

  // IDEXMarketsShedule
  void FillTheGlass(const TOffers& buys, const TOffers& sells) override;
  void SetCloudPairSummary(const TPair& pair) override;
  void SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                       const TDataCandles& candles) override;
  void SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                              const TDataTrades& trades) override;
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override;

  // The rows a list shows, top to bottom, placeholders included.
  static std::vector<TGlassRow*> GlassRows(TScrollBox* list);
  static std::vector<TTradeRow*> TradeRows(TScrollBox* list);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The constructor's parts, top to bottom: the pair's figures and the
  // interval selector; the chart, the order book and the last trades; the
  // Buy and Sell bar under the page.
  void BuildHeader(QVBoxLayout* rows);
  void BuildBody(QVBoxLayout* rows);
  void BuildFooter(QVBoxLayout* column);
  // The pair's content, or the choice of one while none is set.
  void ShowPairOrChoice();
  bool IsShownPair(const std::string& symbol1, const std::string& symbol2) const;
  void FillGlassColumn(TScrollBox* list, const TOffers& offers, long double average, bool buy);
  void ShowCandle(const TCandle& candle);
  void IntervalSelected();
};

void RegisterDEXMarketsSheduleScreen();
