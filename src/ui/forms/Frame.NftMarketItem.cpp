#include "Frame.NftMarketItem.h"

namespace {

// Makes the frame on first need, then shows `nft` in it at the end of `states`.
template <class TFrame>
void ShowNftState(TFrame*& frame, QWidget* owner, QVBoxLayout* states, const TNftMarket& nft) {
  if (frame == nullptr) frame = new TFrame(owner);
  frame->SetData(nft);
  states->addWidget(frame);
  frame->show();
}

}  // namespace

void TNftMarketItemFrame::SetData(const TNftMarket& nft) {
  FNftID = nft.NftID;
  ItemID = nft.ItemID;
  Fill({nft.NftID, nft.ImageFileID, nft.Name, nft.Properties, nft.TotalSupply, nft.IsUploading,
        TUIText::CopyNoun, nft.ItemNumber, nft.DataFileName});
  for (TNftMarketStateFrame* frame : StateFrames()) {
    FStates->removeWidget(frame);
    frame->hide();
  }
  if (nft.IsRequest) ShowNftState(FConfirmFrame, this, FStates, nft);
  if (nft.IsRejected || nft.IsCancelled) ShowNftState(FRejectedFrame, this, FStates, nft);
  if (nft.IsApproved || nft.IsSale) ShowNftState(FApprovedFrame, this, FStates, nft);
  if (nft.IsSold) ShowNftState(FSoldFrame, this, FStates, nft);
  if (nft.IsAvailabe) ShowNftState(FAvailableFrame, this, FStates, nft);
  FitHeight();
}

void TNftMarketItemFrame::Uploaded(int64_t nftID) {
  if (nftID == FNftID) UploadingRectangle->hide();
}

std::vector<TNftMarketStateFrame*> TNftMarketItemFrame::StateFrames() const {
  std::vector<TNftMarketStateFrame*> frames;
  for (int i = 0; i < FStates->count(); ++i) {
    if (auto* frame = dynamic_cast<TNftMarketStateFrame*>(FStates->itemAt(i)->widget()))
      frames.push_back(frame);
  }
  return frames;
}
