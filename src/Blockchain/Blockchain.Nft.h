#pragma once
// The NFT chains: the NFT definitions ("nft"), their co-authors, their numbered
// items and each item's owners; the market side: the bids of marketplaces and
// each item's condition history; and two state chains whose block i holds the
// newest item of NFT i ("nft-state") and the current owner and condition of
// item i ("nft-items-state"). Lists run newest first through FromBlock (or
// NextBlock) and end at 0.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataChain.h"
#include "Blockchain.DataTypes.h"
#include "Blockchain.DynamicChain.h"
#include "Blockchain.Nft.Types.h"
#include "Blockchain.Types.h"
#include "Lib.Types.h"

struct TBlockDataNft {
  int64_t AuthorID;
  TString<32> Name;
  TString<60> Description;
  int64_t DataFileID;  // the work itself, in "files"
  int64_t PromoFileID;
  int64_t CoverFileID;
  int64_t OtherFileID;  // always 0
  TAnsiString<40> DataURI;
  int64_t Coauthors;  // the newest co-author record; 0 when none
  TAnsiString<100> PairsKeys;
  TAmount AuthorRoyalty;  // percent × 10^10
  uint64_t TotalSupply;
  // Bit 0: content for the buyer travelled in the request; bit 1: new items start
  // CONDITION_CODE_AVAILABLE; bit 2: the creator chose the preview file.
  uint8_t Flags;
  int64_t ContentID;  // always 0
  int64_t Reserved;   // always 0
};
static_assert(offsetof(TBlockDataNft, AuthorID) == 0 && offsetof(TBlockDataNft, Name) == 8 &&
              offsetof(TBlockDataNft, Description) == 72 && offsetof(TBlockDataNft, DataFileID) == 192 &&
              offsetof(TBlockDataNft, PromoFileID) == 200 && offsetof(TBlockDataNft, CoverFileID) == 208 &&
              offsetof(TBlockDataNft, OtherFileID) == 216 && offsetof(TBlockDataNft, DataURI) == 224 &&
              offsetof(TBlockDataNft, Coauthors) == 264 && offsetof(TBlockDataNft, PairsKeys) == 272 &&
              offsetof(TBlockDataNft, AuthorRoyalty) == 376 && offsetof(TBlockDataNft, TotalSupply) == 384 &&
              offsetof(TBlockDataNft, Flags) == 392 && offsetof(TBlockDataNft, ContentID) == 400 &&
              offsetof(TBlockDataNft, Reserved) == 408 && sizeof(TBlockDataNft) == 416);
static_assert(offsetof(TDataBlock<TBlockDataNft>, Data) == 48 && sizeof(TDataBlock<TBlockDataNft>) == 472);

struct TBlockDataNftCoauthors {
  int64_t CoauthorID;
  TNftCoauthorType CoauthorType;
  TAmount CoauthorRoyalty;  // percent × 10^10
  int64_t NextBlock;        // the co-author record written before this one
  int64_t Reserved;         // always 0
};
static_assert(offsetof(TBlockDataNftCoauthors, CoauthorID) == 0 &&
              offsetof(TBlockDataNftCoauthors, CoauthorType) == 8 &&
              offsetof(TBlockDataNftCoauthors, CoauthorRoyalty) == 16 &&
              offsetof(TBlockDataNftCoauthors, NextBlock) == 24 &&
              offsetof(TBlockDataNftCoauthors, Reserved) == 32 && sizeof(TBlockDataNftCoauthors) == 40);
static_assert(sizeof(TDataBlock<TBlockDataNftCoauthors>) == 96);

struct TBlockDataNftItem {
  int64_t NftID;
  uint64_t ItemNumber;  // 1 .. TotalSupply
  TAnsiString<150> PairsData;
  int64_t ContentID;  // always 0
  int64_t Reserved;   // always 0
  int64_t FromBlock;  // the NFT's item written before this one
};
static_assert(offsetof(TBlockDataNftItem, NftID) == 0 && offsetof(TBlockDataNftItem, ItemNumber) == 8 &&
              offsetof(TBlockDataNftItem, PairsData) == 16 && offsetof(TBlockDataNftItem, ContentID) == 168 &&
              offsetof(TBlockDataNftItem, Reserved) == 176 && offsetof(TBlockDataNftItem, FromBlock) == 184 &&
              sizeof(TBlockDataNftItem) == 192);
static_assert(sizeof(TDataBlock<TBlockDataNftItem>) == 248);

struct TBlockDataNftOwner {
  int64_t ItemID;
  int64_t OwnerID;    // 0 once the item was burnt
  int64_t Reserved;   // always 0
  int64_t FromBlock;  // the item's previous owner record
};
static_assert(offsetof(TBlockDataNftOwner, ItemID) == 0 && offsetof(TBlockDataNftOwner, OwnerID) == 8 &&
              offsetof(TBlockDataNftOwner, Reserved) == 16 && offsetof(TBlockDataNftOwner, FromBlock) == 24 &&
              sizeof(TBlockDataNftOwner) == 32);
static_assert(sizeof(TDataBlock<TBlockDataNftOwner>) == 88);

// A marketplace's offer to sell an item.
struct TBlockDataNftBid {
  int64_t ItemID;
  int64_t DealerID;  // the marketplace account
  uint64_t BidNumber;
  TAnsiString<6> Symbol;
  TAmount MinPrice;     // 10 decimal places whatever the currency
  TAmount DealerBonus;  // percent × 10^10
  TUnixTime AuctionStart;
  TAnsiString<10> AuctionPeriod;
  TAnsiString<101> Ref;
  int64_t Reserved;  // always 0
};
static_assert(offsetof(TBlockDataNftBid, ItemID) == 0 && offsetof(TBlockDataNftBid, DealerID) == 8 &&
              offsetof(TBlockDataNftBid, BidNumber) == 16 && offsetof(TBlockDataNftBid, Symbol) == 24 &&
              offsetof(TBlockDataNftBid, MinPrice) == 32 && offsetof(TBlockDataNftBid, DealerBonus) == 40 &&
              offsetof(TBlockDataNftBid, AuctionStart) == 48 &&
              offsetof(TBlockDataNftBid, AuctionPeriod) == 56 && offsetof(TBlockDataNftBid, Ref) == 66 &&
              offsetof(TBlockDataNftBid, Reserved) == 168 && sizeof(TBlockDataNftBid) == 176);
static_assert(offsetof(TDataBlock<TBlockDataNftBid>, TimeEvent) == 224 &&
              sizeof(TDataBlock<TBlockDataNftBid>) == 232);

struct TBlockDataNftCondition {
  int64_t ItemID;
  int64_t BidID;  // 0 for CONDITION_CODE_NONE and CONDITION_CODE_AVAILABLE
  TNftCondition Code;
  int64_t FromBlock;  // the item's previous condition record
  int64_t Reserved;   // always 0
};
static_assert(offsetof(TBlockDataNftCondition, ItemID) == 0 && offsetof(TBlockDataNftCondition, BidID) == 8 &&
              offsetof(TBlockDataNftCondition, Code) == 16 &&
              offsetof(TBlockDataNftCondition, FromBlock) == 24 &&
              offsetof(TBlockDataNftCondition, Reserved) == 32 && sizeof(TBlockDataNftCondition) == 40);
static_assert(offsetof(TDataBlock<TBlockDataNftCondition>, TimeEvent) == 88 &&
              sizeof(TDataBlock<TBlockDataNftCondition>) == 96);

struct TBlockDataNftState {
  int64_t LastItemBlock;    // the NFT's newest item; 0 while none
  uint64_t LastItemNumber;  // the number of items written so far
  int64_t Reserved;         // always 0
};
static_assert(offsetof(TBlockDataNftState, LastItemBlock) == 0 &&
              offsetof(TBlockDataNftState, LastItemNumber) == 8 &&
              offsetof(TBlockDataNftState, Reserved) == 16 && sizeof(TBlockDataNftState) == 24);
static_assert(sizeof(TDynamicBlock<TBlockDataNftState>) == 40);

struct TBlockDataNftItemState {
  int64_t LastOwnerBlock;
  int64_t LastConditionBlock;
  int64_t OwnerID;              // a copy of the newest owner record's
  TNftCondition ConditionCode;  // a copy of the newest condition record's
  int64_t Reserved;             // always 0
};
static_assert(offsetof(TBlockDataNftItemState, LastOwnerBlock) == 0 &&
              offsetof(TBlockDataNftItemState, LastConditionBlock) == 8 &&
              offsetof(TBlockDataNftItemState, OwnerID) == 16 &&
              offsetof(TBlockDataNftItemState, ConditionCode) == 24 &&
              offsetof(TBlockDataNftItemState, Reserved) == 32 && sizeof(TBlockDataNftItemState) == 40);
static_assert(sizeof(TDynamicBlock<TBlockDataNftItemState>) == 56);

// Compiled once, in Blockchain.Nft.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockDataNft);
ZT_EXTERN_DATA_CHAIN(TBlockDataNftCoauthors);
ZT_EXTERN_DATA_CHAIN(TBlockDataNftItem);
ZT_EXTERN_DATA_CHAIN(TBlockDataNftOwner);
ZT_EXTERN_DATA_CHAIN(TBlockDataNftBid);
ZT_EXTERN_DATA_CHAIN(TBlockDataNftCondition);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockDataNftState);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockDataNftItemState);

class TNftChain : public TDataChain<TBlockDataNft> {
 public:
  using TDataChain::TDataChain;

  // Whether some block has DataFileID `fileID`. Block 0 is searched too, so a
  // file ID of 0 is always found. Uses the chain's enumeration.
  bool ExistsDataFile(int64_t fileID);
  // Whether some block has DataFileID, PromoFileID or CoverFileID `fileID`.
  // Uses the chain's enumeration.
  bool ExistsAnyFile(int64_t fileID);
  // Valid when `fileID` is no NFT's data file; invalid "file already used" otherwise.
  TBoolean CheckAlreadyUsedDataFile(int64_t fileID);
};

class TNftCoauthorsChain : public TDataChain<TBlockDataNftCoauthors> {
 public:
  using TDataChain::TDataChain;
};

class TNftItemsChain : public TDataChain<TBlockDataNftItem> {
 public:
  using TDataChain::TDataChain;
};

class TNftOwnerChain : public TDataChain<TBlockDataNftOwner> {
 public:
  using TDataChain::TDataChain;
};

class TNftBidsChain : public TDataChain<TBlockDataNftBid> {
 public:
  using TDataChain::TDataChain;

  // The newest bid (highest index, block 0 excluded) that marketplace `dealerID`
  // posted as `bidNumber`, into `bid`, and a valid result; invalid "bid not
  // found" when there is none, `bid` then holding nothing meaningful.
  TBoolean TryGetByNumber(int64_t dealerID, uint64_t bidNumber, TBlock& bid);
};

class TNftConditionsChain : public TDataChain<TBlockDataNftCondition> {
 public:
  using TDataChain::TDataChain;
};

class TNftStateChain : public TDynamicChain<TBlockDataNftState> {
 public:
  using TDynamicChain::TDynamicChain;
};

class TNftItemsStateChain : public TDynamicChain<TBlockDataNftItemState> {
 public:
  using TDynamicChain::TDynamicChain;
};
