#include "Frame.NftMarketState.h"

#include <QHBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.NftTiles.h"

TNftMarketStateFrame::TNftMarketStateFrame(QWidget* parent, uint32_t titleColor) : QWidget(parent) {
  FColumn = new QVBoxLayout(this);
  FColumn->setContentsMargins(0, 0, 0, 0);
  FColumn->setSpacing(8);
  Label1 = MakeLabel(nullptr, {}, kTypeTitle, titleColor);
  Label1->setWordWrap(true);
  SetTextWeightMedium(Label1);
  FColumn->addWidget(Label1);
  Layout3 = new QWidget;
  FButtons = new QHBoxLayout(Layout3);
  FButtons->setContentsMargins(0, 4, 0, 0);
  FButtons->setSpacing(10);
  RectButtonShare = new TClickRectangle;
  lbButtonShare = SetUpNftButton(RectButtonShare, {}, kTypeBody, kNftStateButton, kHeadline, 44);
  RectButtonShare->OnClick = [this] { RectButtonShareClick(); };
  FButtons->addWidget(RectButtonShare, 1);
  FColumn->addWidget(Layout3);
}

void TNftMarketStateFrame::SetData(const TNftMarket& nft) { FNft = nft; }

void TNftMarketStateFrame::AddPart(QWidget* part) { FColumn->insertWidget(FColumn->count() - 1, part); }

bool IsAuction(const TNftMarket& nft) { return !nft.AuctionPeriod.empty(); }
