#include "Frame.NftMarketRejected.h"

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

TNftMarketRejectedFrame::TNftMarketRejectedFrame(QWidget* parent) : TNftMarketStateFrame(parent, kError) {
  lbButtonShare->setText(UIText(809));
}

void TNftMarketRejectedFrame::SetData(const TNftMarket& nft) {
  TNftMarketStateFrame::SetData(nft);
  const bool auction = IsAuction(nft);
  if (nft.IsRejected) {
    Label1->setText(UIText(auction ? 804 : 831));
  } else if (nft.IsCancelled) {
    Label1->setText(UIText(auction ? 805 : 832));
  } else {
    Label1->clear();
  }
}

void TNftMarketRejectedFrame::RectButtonShareClick() {
  GuardedCall([this] { AppCore().NftSetAvailable(FNft.ItemID, true); });
}
