#pragma once
// One pair of the DEX market list: base and counter symbol with the volume
// under them, the price, and the change over 24 hours on a pill (red below
// zero, else green). A tap opens the pair's trading screen.

#include <QLabel>

#include "DEX.Client.Types.h"
#include "UI.KitButton.h"
#include "UI.PairSlash.h"

class TDEXMarketItem : public TClickRectangle {
 public:
  static constexpr int kHeight = 70;
  explicit TDEXMarketItem(QWidget* parent = nullptr);

  QLabel* BaseSymbolLabel;
  TPairSlash* SlashLabel;
  QLabel* CounterSymbolLabel;
  QLabel* AmountPairLabel;
  QLabel* PricePairLabel;
  TRectangle* ChangeRatePercentRectangle;
  QLabel* ChangeRatePercentLabel;
  TRectangle* Line;

  void SetPair(const TDexPair& pair);
  const TDexPair& GetPair() const { return FDexPair; }
  void FrameClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TDexPair FDexPair;
};
