#pragma once
// A rejected or cancelled offer, in red, with "Set available" to offer the
// item again.

#include "Frame.NftMarketState.h"

class TNftMarketRejectedFrame : public TNftMarketStateFrame {
 public:
  explicit TNftMarketRejectedFrame(QWidget* parent = nullptr);
  void SetData(const TNftMarket& nft) override;
  void RectButtonShareClick() override;
};
