#pragma once
// What the NFT service reports to the screens.

#include <cstdint>
#include <functional>

#include "Nft.Types.h"

// Where the lists and the awaited NFTs go; each is called on the main thread
// and may be empty.
struct TNftReports {
  std::function<void(const TNftsCreated& nfts)> NftCreatedUpdate;
  std::function<void(const TNftItems& nfts)> NftOwnedUpdate;
  std::function<void(const TNftsMarket& nfts)> NftMarketUpdate;
  // An update (or a log-out) has sent every list that changed.
  std::function<void()> NftUpdated;
  std::function<void(const TNftCreated& nft)> UpdateNftCreated;
  std::function<void(const TNftItem& nft)> UpdateNftItem;
  // The NFT a screen waited for has appeared.
  std::function<void()> ShowNftForged;
  // The items a screen waited for have appeared.
  std::function<void(const TNftItems& nfts)> ShowNftForgedItems;
  std::function<void(int64_t nftID)> NftUploaded;
};
