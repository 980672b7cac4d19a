#include "Frame.NftOwnedItem.h"

void TNftOwnedItemFrame::SetData(const TNftItem& nft) {
  FNftID = nft.NftID;
  ItemID = nft.ItemID;
  Fill({nft.NftID, nft.ImageFileID, nft.Name, nft.Properties, nft.TotalSupply, nft.IsUploading,
        TUIText::CopyNoun, nft.ItemNumber, nft.DataFileName});
}

void TNftOwnedItemFrame::Uploaded(int64_t nftID) {
  if (nftID == FNftID) UploadingRectangle->hide();
}
