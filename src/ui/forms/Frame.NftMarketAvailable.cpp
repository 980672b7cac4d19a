#include "Frame.NftMarketAvailable.h"

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

TNftMarketAvailableFrame::TNftMarketAvailableFrame(QWidget* parent)
    : TNftMarketStateFrame(parent, kNftSeaGreen) {
  Label1->setText(UIText(TUIText::AvailableForSale));
  lbButtonShare->setText(UIText(TUIText::ButtonCancel));
}

void TNftMarketAvailableFrame::RectButtonShareClick() {
  SendFrom(RectButtonShare, [this] { AppCore().NftSetAvailable(FNft.ItemID, false); });
}
