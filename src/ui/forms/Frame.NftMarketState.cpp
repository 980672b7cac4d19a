#include "Frame.NftMarketState.h"

#include <QHBoxLayout>

#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.NftTiles.h"
#include "UI.SendingButton.h"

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
  SendingStatus = MakeSendingStatus();
  FColumn->addWidget(SendingStatus);
  FSendingButtons.push_back(RectButtonShare);
}

void TNftMarketStateFrame::SetData(const TNftMarket& nft) {
  // What was sent for the item shown before is not this one's.
  if (nft.ItemID != FNft.ItemID) {
    for (TClickRectangle* button : FSendingButtons) ReleaseSending(button, SendingStatus);
  }
  FNft = nft;
}

void TNftMarketStateFrame::AddButton(TClickRectangle* button) {
  FButtons->addWidget(button, 1);
  FSendingButtons.push_back(button);
}

void TNftMarketStateFrame::SendFrom(TClickRectangle* button, const std::function<void()>& send) {
  GuardedCall([&] { SendFromButton(button, SendingStatus, send); });
}

void TNftMarketStateFrame::AddPart(QWidget* part) { FColumn->insertWidget(FColumn->indexOf(Layout3), part); }

bool IsAuction(const TNftMarket& nft) { return !nft.AuctionPeriod.empty(); }
