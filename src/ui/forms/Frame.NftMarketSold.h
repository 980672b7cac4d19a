#pragma once
// A sold item ("Sold"), or one this account bought ("Purchased") with "OK",
// which takes it off the market.

#include "Frame.NftMarketState.h"

class TNftMarketSoldFrame : public TNftMarketStateFrame {
 public:
  explicit TNftMarketSoldFrame(QWidget* parent = nullptr);
  void SetData(const TNftMarket& nft) override;
  void RectButtonShareClick() override;
};
