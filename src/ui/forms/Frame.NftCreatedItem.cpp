/*
 * Turns a created NFT's record into tile data, in TTileData's field order, and hides the uploading
 * badge for its own ID.
 */
#include "Frame.NftCreatedItem.h"

void TNftCreatedItemFrame::SetData(const TNftCreated& nft) {
  NftID = nft.NftID;
  Fill({nft.NftID,
        nft.ImageFileID,
        nft.Name,
        {},
        nft.TotalSupply,
        nft.IsUploading,
        TUIText::Copies,
        nft.CurrentNumber,
        nft.DataFileName});
}

void TNftCreatedItemFrame::Uploaded(int64_t nftID) {
  if (nftID == NftID) UploadingRectangle->hide();
}
