#pragma once
// A part of the cloud exchange's pair chart (not of the DEX client's
// screens), in a file named after the chart's class TDEXMarketsShedule.
// The rows of the pair chart's lists: a level of the order book with its
// depth bar, and a trade. A row without data shows no text.

#include <QLabel>
#include <QWidget>

#include "DEX.Types.h"
#include "UI.Rectangle.h"

class TGlassRow : public QWidget {
 public:
  // Two lines of figures.
  static constexpr int kHeight = 34;
  // A buy level's bar grows from the right edge, a sell level's from the left.
  explicit TGlassRow(bool buy, QWidget* parent = nullptr);
  QLabel* Text;       // the price
  QLabel* TextFloat;  // the amount still open
  TRectangle* Bar;    // the depth bar
  int32_t Tag = -1;   // the offer's index; -1 for a placeholder

  // The bar is (width / (2 x average)) x amount wide: twice the average
  // fills the row, never more; an average of 0 shows no bar.
  void SetOffer(const TOffer& offer, long double average);
  qreal BarWidth() const { return FBarWidth; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceBar();
  bool FBuy;
  long double FAmount = 0;
  long double FAverage = 0;
  qreal FBarWidth = 0;
};

class TTradeRow : public QWidget {
 public:
  static constexpr int kHeight = 34;
  explicit TTradeRow(QWidget* parent = nullptr);
  QLabel* Text;        // the time
  QLabel* AmountText;  // the price, blue for a buy, red for a sell
  QLabel* CountText;   // the volume
  int32_t Tag = -1;

  void SetTrade(const TDataTrade& trade);
};
