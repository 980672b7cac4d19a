/*
 * Instantiates the NFT chain templates and answers lookups by scanning blocks: file IDs through
 * FindFirst, bids by index from the end.
 */
#include "Blockchain.Nft.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockDataNft);
ZT_INSTANTIATE_DATA_CHAIN(TBlockDataNftCoauthors);
ZT_INSTANTIATE_DATA_CHAIN(TBlockDataNftItem);
ZT_INSTANTIATE_DATA_CHAIN(TBlockDataNftOwner);
ZT_INSTANTIATE_DATA_CHAIN(TBlockDataNftBid);
ZT_INSTANTIATE_DATA_CHAIN(TBlockDataNftCondition);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockDataNftState);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockDataNftItemState);

bool TNftChain::ExistsDataFile(int64_t fileID) {
  return FindFirst([&](const TBlock& b) { return b.Data.DataFileID == fileID; }).has_value();
}

bool TNftChain::ExistsAnyFile(int64_t fileID) {
  return FindFirst([&](const TBlock& b) {
           return b.Data.DataFileID == fileID || b.Data.PromoFileID == fileID || b.Data.CoverFileID == fileID;
         })
      .has_value();
}

TBoolean TNftChain::CheckAlreadyUsedDataFile(int64_t fileID) {
  // A match makes the result invalid, so file ID 0, which block 0 matches, is refused as already
  // used.
  return TBoolean::Create(!ExistsDataFile(fileID), "file already used");
}

TBoolean TNftBidsChain::TryGetByNumber(int64_t dealerID, uint64_t bidNumber, TBlock& bid) {
  const TDefer hold = OpenDefer();
  // Counting down makes the first match the newest when a dealer has reused a number. With a
  // Count() of 4 it reads 3, 2, 1; with 1 it reads nothing.
  for (int64_t i = Count() - 1; i >= 1; --i) {
    const TBlock block = Get(i);
    if (block.Data.DealerID == dealerID && block.Data.BidNumber == bidNumber) {
      CopyRecord(bid, block);
      return TBoolean::Create(true);
    }
  }
  return TBoolean::Create(false, "bid not found");
}
