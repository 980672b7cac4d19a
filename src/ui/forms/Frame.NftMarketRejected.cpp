#include "Frame.NftMarketRejected.h"

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

TNftMarketRejectedFrame::TNftMarketRejectedFrame(QWidget* parent) : TNftMarketStateFrame(parent, kError) {
  lbButtonShare->setText(UIText(TUIText::SetAvailable));
}

void TNftMarketRejectedFrame::SetData(const TNftMarket& nft) {
  TNftMarketStateFrame::SetData(nft);
  const bool auction = IsAuction(nft);
  if (nft.IsRejected) {
    Label1->setText(UIText(auction ? TUIText::RejectedFromAuction : TUIText::RejectedFromSale));
  } else if (nft.IsCancelled) {
    Label1->setText(UIText(auction ? TUIText::MarketCancelled : TUIText::SaleCancelled));
  } else {
    Label1->clear();
  }
}

void TNftMarketRejectedFrame::RectButtonShareClick() {
  SendFrom(RectButtonShare, [this] { AppCore().NftSetAvailable(FNft.ItemID, true); });
}
