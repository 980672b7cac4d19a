#include "Frame.NftOwnedItem.h"

void TNftOwnedItemFrame::SetData(const TNftItem& nft) {
  FNftID = nft.NftID;
  ItemID = nft.ItemID;
  Fill({nft.NftID, nft.ImageFileID, nft.Name, nft.Properties, nft.TotalSupply, nft.IsUploading, 849,
        nft.ItemNumber, nft.DataFileName});
}

void TNftOwnedItemFrame::Uploaded(int64_t nftID) {
  if (nftID == FNftID) UploadingRectangle->hide();
}
