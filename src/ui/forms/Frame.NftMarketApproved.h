#pragma once
// An item on sale or in an auction: the marketplace (dealer), the price (or
// start price), the auction's period, and, once the owner has transferred
// the rights, the button that cancels the sale or the auction.

#include "Frame.NftMarketState.h"
#include "UI.ImagePanel.h"

class TNftMarketApprovedFrame : public TNftMarketStateFrame {
 public:
  explicit TNftMarketApprovedFrame(QWidget* parent = nullptr);

  QLabel* Label2;
  QLabel* Label4;
  TImagePanel* Panel1;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;

  void SetData(const TNftMarket& nft) override;
  void RectButtonShareClick() override;
};
