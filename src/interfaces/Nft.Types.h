/*
 * Plain value records for three views of an NFT: what an account created, single items, and market
 * entries. They hold copies of the shared texts and file IDs rather than pointing at one another,
 * so a change to one record does not reach the others. NftID is the field common to all three, and
 * ItemID further links items with market entries.
 */
#pragma once
// The NFT records the NFT service hands to the screens: NFTs created by the
// account, items (copies) and market entries. Times are local date-times.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

struct TNftCreated {
  int64_t NftID = 0;
  // Unsigned like TotalSupply, so compare the two before subtracting: with TotalSupply 0 and
  // CurrentNumber 3 the difference wraps to a huge number instead of -3.
  uint64_t CurrentNumber = 0;  // items made so far
  std::string Name;
  std::string Description;
  int64_t DataFileID = 0;
  std::string DataFileName;
  int64_t PromoFileID = 0;
  int64_t CoverFileID = 0;
  int64_t ImageFileID = 0;
  int64_t OpenFileID = 0;
  std::string OpenFileName;
  int64_t ShareFileID = 0;
  std::string ShareFileName;
  std::string DataURI;
  long double AuthorRoyalty = 0;
  int64_t AuthorID = 0;
  uint64_t TotalSupply = 0;
  std::string PairsKeys;
  TDateTime TimeCreated = 0;
  bool IsUploading = false;
  bool CanCreateItem = false;
  bool CanShare = false;
  bool CanOpen = false;
};

struct TNftItem {
  int64_t NftID = 0;
  int64_t ItemID = 0;
  uint64_t ItemNumber = 0;
  std::string Name;
  std::string Description;
  std::string Properties;
  int64_t DataFileID = 0;
  std::string DataFileName;
  int64_t DataFileSize = 0;
  int64_t PromoFileID = 0;
  int64_t CoverFileID = 0;
  int64_t ImageFileID = 0;
  int64_t OpenFileID = 0;
  std::string OpenFileName;
  int64_t ShareFileID = 0;
  std::string ShareFileName;
  std::string DataURI;
  long double AuthorRoyalty = 0;
  int64_t AuthorID = 0;
  uint64_t TotalSupply = 0;
  TDateTime TimeOwned = 0;
  std::string MarketRef;
  bool IsOwned = false;
  bool IsUploading = false;
  // The Can flags start false, so a record that is only partly filled permits none of these
  // actions.
  bool CanSend = false;
  bool CanDelete = false;
  bool CanAvailable = false;
  bool CanGoToMarketplace = false;
  bool CanShare = false;
  bool CanOpen = false;
};

struct TNftMarket {
  int64_t NftID = 0;
  int64_t ItemID = 0;
  uint64_t ItemNumber = 0;
  std::string Name;
  std::string Description;
  std::string Properties;
  int64_t DataFileID = 0;
  std::string DataFileName;
  int64_t PromoFileID = 0;
  int64_t CoverFileID = 0;
  int64_t ImageFileID = 0;
  long double AuthorRoyalty = 0;
  int64_t AuthorID = 0;
  uint64_t TotalSupply = 0;
  TDateTime TimeChange = 0;
  int64_t DealerID = 0;
  std::string DealerName;
  uint64_t BidNumber = 0;
  std::string Symbol;
  long double MinPrice = 0;
  long double DealerBonus = 0;
  std::string AuctionPeriod;
  std::string MarketRef;
  TDateTime TimeBid = 0;
  // Separate booleans rather than one state value: the type allows several to be true together, so
  // whoever fills the record must keep them consistent.
  bool IsUploading = false;
  bool IsAvailabe = false;
  bool IsRequest = false;
  bool IsRejected = false;
  bool IsApproved = false;
  bool IsSale = false;
  bool IsSold = false;
  bool IsCancelled = false;
  bool IsOwned = false;
};

using TNftsCreated = std::vector<TNftCreated>;
using TNftItems = std::vector<TNftItem>;
using TNftsMarket = std::vector<TNftMarket>;
