#pragma once
// Payloads of the "NFT" contract methods and of the "Token" contract's "Stake"
// and "Unstake", with the same Parse and Format rules as the account and token
// payloads. The NFT creation payload takes 10 to 12 values, and its co-author
// list is nested inside one value with U+0002 between the items.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Blockchain.Types.h"

struct TDataNftCoauthor {
  int64_t AccountID = 0;
  long double Royalty = 0;
};

// The co-author list: account, royalty, account, royalty ... An odd last item is
// ignored; the empty text is the empty list.
struct TDataNftCoauthors {
  std::vector<TDataNftCoauthor> Coauthors;

  // One co-author per position; the arrays must be equally long, else
  // ERequireException "wrong coauthors parameters".
  static TDataNftCoauthors Init(const std::vector<int64_t>& accountIDs,
                                const std::vector<long double>& royalties);
  static TDataNftCoauthors Parse(std::string_view text);
  std::string Format() const;
};

// "NFT", "Forge". With 10 or 11 values the co-author list and PairsKeys stay
// empty; values after the 12th are ignored. Format always writes 12 values.
struct TDataNftForge {
  std::string Name;
  std::string Description;
  std::string DataURI;
  long double AuthorRoyalty = 0;
  TDataNftCoauthors Coauthors;
  int64_t DataFileID = 0;
  int64_t PromoFileID = 0;
  int64_t CoverFileID = 0;
  std::string UnlockContent;
  uint64_t TotalSupply = 0;
  std::string PairsKeys;
  uint8_t Flags = 0;

  static TDataNftForge Parse(std::string_view params);
  std::string Format() const;
};

// "NFT", "ForgeItem".
struct TDataNftForgeItem {
  int64_t NftID = 0;
  uint64_t Amount = 0;
  std::string Pairs;
  std::string Content;

  static TDataNftForgeItem Parse(std::string_view params);
  std::string Format() const;
};

// "NFT", "Burn".
struct TDataNftBurn {
  int64_t ItemID = 0;

  static TDataNftBurn Parse(std::string_view params);
  std::string Format() const;
};

// "NFT", "Transfer".
struct TDataNftTransfer {
  int64_t ItemID = 0;
  int64_t ToAccountID = 0;

  static TDataNftTransfer Parse(std::string_view params);
  std::string Format() const;
};

// "NFT", "AddBid". AuctionStart is read as decimal seconds or ISO 8601 text and
// written as decimal seconds.
struct TDataNftBid {
  int64_t ItemID = 0;
  int64_t Number = 0;
  std::string Currency;
  long double PriceMin = 0;
  long double Bonus = 0;
  TUnixTime AuctionStart{};
  std::string AuctionPeriod;
  std::string Ref;

  static TDataNftBid Parse(std::string_view params);
  std::string Format() const;
};

// "NFT", "SetCondition"; State is a TNftCondition code.
struct TDataNftState {
  int64_t ItemID = 0;
  uint8_t State = 0;

  static TDataNftState Parse(std::string_view params);
  std::string Format() const;
};

// "NFT", "Buy".
struct TDataNftBuy {
  std::string Identity;
  int32_t ContractID = 0;
  int32_t Invoice = 0;
  int32_t ItemID = 0;
  int32_t ToClientID = 0;
  int32_t OwnerID = 0;
  std::string Currency;
  long double Amount = 0;

  static TDataNftBuy Parse(std::string_view params);
  std::string Format() const;
};

// "NFT", "CreatePayment".
struct TDataNftPayment {
  std::string Identity;
  int32_t ContractID = 0;
  int32_t Invoice = 0;
  int32_t ItemID = 0;
  int32_t ToClientID = 0;
  std::string Currency;
  long double Amount = 0;

  static TDataNftPayment Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "Stake". StakeDays travels as the 32-bit signed reading of its bits,
// the only form every node's parser takes for every value.
struct TDataStake {
  int32_t TokenID = 0;
  long double Amount = 0;
  int32_t DelegateAccountID = 0;
  uint32_t StakeDays = 0;

  static TDataStake Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "Unstake".
struct TDataUnstake {
  int32_t StakingID = 0;

  static TDataUnstake Parse(std::string_view params);
  std::string Format() const;
};
