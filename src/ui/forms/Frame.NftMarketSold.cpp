#include "Frame.NftMarketSold.h"

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

TNftMarketSoldFrame::TNftMarketSoldFrame(QWidget* parent) : TNftMarketStateFrame(parent, kNftSeaGreen) {
  // The button's caption is the same in every language.
  Label1->setText(UIText(TUIText::Sold));
  lbButtonShare->setText(QStringLiteral("OK"));
}

void TNftMarketSoldFrame::SetData(const TNftMarket& nft) {
  TNftMarketStateFrame::SetData(nft);
  Layout3->setVisible(nft.IsOwned);
  Label1->setText(UIText(nft.IsOwned ? TUIText::Purchased : TUIText::Sold));
}

void TNftMarketSoldFrame::RectButtonShareClick() {
  SendFrom(RectButtonShare, [this] { AppCore().NftSetAvailable(FNft.ItemID, false); });
}
