#pragma once
// The owner is asked to confirm a dealer's offer: "Confirmation of sale" (or
// of auction), the offer "for <price> on the <dealer> marketplace" with the
// price standing out, and Confirm (approve) or Cancel (reject).

#include "Frame.NftMarketState.h"
#include "UI.TextLinks.h"

class TNftMarketConfirmFrame : public TNftMarketStateFrame {
 public:
  explicit TNftMarketConfirmFrame(QWidget* parent = nullptr);

  // Wraps at its width.
  class TOfferText;
  TOfferText* Label2;
  TClickRectangle* RectButtonSendNft;
  QLabel* lbButtonSendNft;
  // The price inside the offer, in UTF-16 positions from 0.
  struct {
    int32_t Start = 0;
    int32_t Length = 0;
  } TextRange;

  void SetData(const TNftMarket& nft) override;
  // The price in the label's font and the headline colour, the rest plain.
  void Label2ApplyStyleLookup();
  void RectButtonSendNftClick();
  void RectButtonShareClick() override;
};

class TNftMarketConfirmFrame::TOfferText : public TText {
 public:
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
