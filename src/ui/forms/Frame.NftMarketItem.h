#pragma once
// The tile of an item of the account on the marketplace: as an owned item,
// with the frames of its market state under it — none, one or several, in a
// fixed order (confirmation, rejected, approved, sold, available), each made
// on first need and kept for the tile's life.

#include <vector>

#include "Frame.NftItem.h"
#include "Frame.NftMarketApproved.h"
#include "Frame.NftMarketAvailable.h"
#include "Frame.NftMarketConfirm.h"
#include "Frame.NftMarketRejected.h"
#include "Frame.NftMarketSold.h"

class TNftMarketItemFrame : public TNftItemFrame {
 public:
  explicit TNftMarketItemFrame(QWidget* parent = nullptr) : TNftItemFrame(parent) {}

  int64_t FNftID = 0;
  int64_t ItemID = 0;
  TNftMarketConfirmFrame* FConfirmFrame = nullptr;
  TNftMarketRejectedFrame* FRejectedFrame = nullptr;
  TNftMarketApprovedFrame* FApprovedFrame = nullptr;
  TNftMarketSoldFrame* FSoldFrame = nullptr;
  TNftMarketAvailableFrame* FAvailableFrame = nullptr;

  void SetData(const TNftMarket& nft);
  void Uploaded(int64_t nftID) override;
  // The state frames shown, in their order.
  std::vector<TNftMarketStateFrame*> StateFrames() const;
};
