#pragma once
// An item offered for sale, with Cancel to take the offer back.

#include "Frame.NftMarketState.h"

class TNftMarketAvailableFrame : public TNftMarketStateFrame {
 public:
  explicit TNftMarketAvailableFrame(QWidget* parent = nullptr);
  void RectButtonShareClick() override;
};
