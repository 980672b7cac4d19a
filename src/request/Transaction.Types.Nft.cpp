/*
 * Converts the parameter text of the NFT and staking methods to typed records and back. Each Parse
 * splits the text, converts the values by position and, for some records, checks that IDs or
 * prices are positive; a failure carries a message naming the field. Each Format writes the values
 * in the order its Parse reads them, so the two must be changed together. The coauthor list is
 * nested: it has its own separator and travels as one value of the forge parameters.
 */
#include "Transaction.Types.Nft.h"

#include "Lib.Types.h"
#include "Transaction.Utils.h"

namespace {

using TValues = std::vector<std::string>;

// Forge parameters are accepted from 10 values on; the coauthors and pair keys are read when there
// are at least 12. With 11 values the eleventh is ignored.
constexpr size_t kForgeMinValues = 10;
constexpr size_t kForgeValues = 12;

}  // namespace

// Joins the two lists by index: accounts {7, 9} with royalties {5, 2.5} become the pairs (7, 5)
// and (9, 2.5). Lists of different length are refused before anything is paired.
TDataNftCoauthors TDataNftCoauthors::Init(const std::vector<int64_t>& accountIDs,
                                          const std::vector<long double>& royalties) {
  Require(accountIDs.size() == royalties.size(), "wrong coauthors parameters");
  TDataNftCoauthors r;
  for (size_t i = 0; i < accountIDs.size(); ++i) r.Coauthors.push_back({accountIDs[i], royalties[i]});
  return r;
}

// The values alternate between account ID and royalty, so value 2i is an ID and 2i + 1 its
// royalty. The count is halved rounding down: four values give two coauthors, and a single value
// left over is not read. Empty text gives no coauthors.
TDataNftCoauthors TDataNftCoauthors::Parse(std::string_view text) {
  const TValues v = SplitParams(text, -1, kNestedParamSeparator);
  TDataNftCoauthors r;
  r.Coauthors.resize(v.size() / 2);
  for (size_t i = 0; i < r.Coauthors.size(); ++i) {
    r.Coauthors[i].AccountID = ParamToInt64(v[2 * i], "wrong CoauthorAccountID");
    r.Coauthors[i].Royalty = ParamToFloat(v[2 * i + 1], "wrong CoauthorRoyalty");
  }
  return r;
}

// Uses the nested separator so that the list does not split the outer parameters it is placed in.
// An empty list still takes up its place there.
std::string TDataNftCoauthors::Format() const {
  TValues values;
  for (const TDataNftCoauthor& coauthor : Coauthors) {
    values.push_back(std::to_string(coauthor.AccountID));
    values.push_back(FloatToParam(10, coauthor.Royalty));
  }
  return JoinParams(values, kNestedParamSeparator);
}

TDataNftForge TDataNftForge::Parse(std::string_view params) {
  const TValues v = SplitParams(params, -1);
  // The split accepts any number of values, so this check must come before the values are read by
  // index.
  Require(v.size() >= kForgeMinValues, "wrong params count");
  TDataNftForge r;
  r.Name = v[0];
  r.Description = v[1];
  r.DataURI = v[2];
  // Stands before the number conversions, so an empty name is reported ahead of a bad file ID.
  Require(!r.Name.empty(), "wrong Name");
  r.DataFileID = ParamToInt64(v[3], "wrong DataFileID");
  r.PromoFileID = ParamToInt64(v[4], "wrong PromoFileID");
  r.CoverFileID = ParamToInt64(v[5], "wrong CoverFileID");
  r.UnlockContent = v[6];
  r.TotalSupply = ParamToUInt64(v[7], "wrong TotalSupply");
  r.Flags = ParamToByte(v[8], "wrong Flags");
  r.AuthorRoyalty = ParamToFloat(v[9], "wrong AuthorRoyalty");
  if (v.size() >= kForgeValues) {
    r.Coauthors = TDataNftCoauthors::Parse(v[10]);
    r.PairsKeys = v[11];
  }
  return r;
}

// Writes the full 12 values even for a record parsed from 10, so the text can differ from the one
// that was read.
std::string TDataNftForge::Format() const {
  return JoinParams({Name, Description, DataURI, std::to_string(DataFileID), std::to_string(PromoFileID),
                     std::to_string(CoverFileID), UnlockContent, std::to_string(TotalSupply),
                     std::to_string(Flags), FloatToParam(10, AuthorRoyalty), Coauthors.Format(), PairsKeys});
}

TDataNftForgeItem TDataNftForgeItem::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 4);
  TDataNftForgeItem r;
  r.NftID = ParamToInt64(v[0], "wrong NftID");
  r.Amount = ParamToUInt64(v[1], "wrong Amount");
  // Pairs and Content are kept as text and not interpreted here.
  r.Pairs = v[2];
  r.Content = v[3];
  return r;
}

std::string TDataNftForgeItem::Format() const {
  return JoinParams({std::to_string(NftID), std::to_string(Amount), Pairs, Content});
}

TDataNftBurn TDataNftBurn::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 1);
  TDataNftBurn r;
  r.ItemID = ParamToInt64(v[0], "wrong ItemID");
  // Text such as "0" or "-3" converts as a number, so the sign needs its own check; both failures
  // give the same message.
  Require(r.ItemID > 0, "wrong ItemID");
  return r;
}

std::string TDataNftBurn::Format() const { return std::to_string(ItemID); }

TDataNftTransfer TDataNftTransfer::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 2);
  TDataNftTransfer r;
  r.ItemID = ParamToInt64(v[0], "wrong ItemID");
  r.ToAccountID = ParamToInt64(v[1], "wrong ToAccountID");
  // The signs are checked after both conversions, so an ItemID of 0 beside a ToAccountID that is
  // no number is reported as "wrong ToAccountID".
  Require(r.ItemID > 0, "wrong ItemID");
  Require(r.ToAccountID > 0, "wrong ToAccountID");
  return r;
}

std::string TDataNftTransfer::Format() const {
  return JoinParams({std::to_string(ItemID), std::to_string(ToAccountID)});
}

TDataNftBid TDataNftBid::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 8);
  TDataNftBid r;
  r.ItemID = ParamToInt64(v[0], "wrong ItemID");
  r.Number = ParamToInt64(v[1], "wrong Number");
  r.Currency = v[2];
  r.PriceMin = ParamToFloat(v[3], "wrong PriceMin");
  r.Bonus = ParamToFloat(v[4], "wrong Bonus");
  // The start is converted to a time and written back by UnixTimeToParam, while the period in the
  // next value stays text.
  r.AuctionStart = ParamToUnixTime(v[5], "wrong AuctionStart");
  r.AuctionPeriod = v[6];
  r.Ref = v[7];
  // These rules run after every conversion. Bonus, AuctionPeriod and Ref have no rule here, so a
  // bonus of 0 passes, but a minimum price of 0 does not.
  Require(r.ItemID > 0, "wrong ItemID");
  Require(r.Number > 0, "wrong Number");
  Require(r.PriceMin > 0, "wrong PriceMin");
  Require(!r.Currency.empty(), "wrong Currency");
  return r;
}

std::string TDataNftBid::Format() const {
  return JoinParams({std::to_string(ItemID), std::to_string(Number), Currency, FloatToParam(10, PriceMin),
                     FloatToParam(10, Bonus), UnixTimeToParam(AuctionStart), AuctionPeriod, Ref});
}

TDataNftState TDataNftState::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 2);
  TDataNftState r;
  r.ItemID = ParamToInt64(v[0], "wrong ItemID");
  r.State = ParamToByte(v[1], "wrong State");
  Require(r.ItemID > 0, "wrong ItemID");
  return r;
}

// State is written as a decimal number, not as a character, which is the form ParamToByte reads.
std::string TDataNftState::Format() const {
  return JoinParams({std::to_string(ItemID), std::to_string(State)});
}

// The IDs are read as 32-bit integers, unlike the 64-bit ItemID of the burn, transfer, bid and
// state records. No sign is checked here.
TDataNftBuy TDataNftBuy::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 8);
  TDataNftBuy r;
  r.Identity = v[0];
  r.ContractID = ParamToInt32(v[1], "wrong Contract");
  r.Invoice = ParamToInt32(v[2], "wrong Invoice");
  r.ItemID = ParamToInt32(v[3], "wrong ItemID");
  r.ToClientID = ParamToInt32(v[4], "wrong ToClientID");
  r.OwnerID = ParamToInt32(v[5], "wrong OwnerID");
  r.Currency = v[6];
  r.Amount = ParamToFloat(v[7], "wrong Amount");
  return r;
}

std::string TDataNftBuy::Format() const {
  return JoinParams({Identity, std::to_string(ContractID), std::to_string(Invoice), std::to_string(ItemID),
                     std::to_string(ToClientID), std::to_string(OwnerID), Currency,
                     FloatToParam(10, Amount)});
}

// Has the layout of TDataNftBuy without OwnerID, so the currency and amount move up to positions 5
// and 6.
TDataNftPayment TDataNftPayment::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 7);
  TDataNftPayment r;
  r.Identity = v[0];
  r.ContractID = ParamToInt32(v[1], "wrong Contract");
  r.Invoice = ParamToInt32(v[2], "wrong Invoice");
  r.ItemID = ParamToInt32(v[3], "wrong ItemID");
  r.ToClientID = ParamToInt32(v[4], "wrong ToClientID");
  r.Currency = v[5];
  r.Amount = ParamToFloat(v[6], "wrong Amount");
  return r;
}

std::string TDataNftPayment::Format() const {
  return JoinParams({Identity, std::to_string(ContractID), std::to_string(Invoice), std::to_string(ItemID),
                     std::to_string(ToClientID), Currency, FloatToParam(10, Amount)});
}

// Beyond the conversions nothing is checked, so an amount or a number of days of 0 reaches the
// caller as it is.
TDataStake TDataStake::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 4);
  TDataStake r;
  r.TokenID = ParamToInt32(v[0], "wrong TokenID");
  r.Amount = ParamToFloat(v[1], "wrong Amount");
  r.DelegateAccountID = ParamToInt32(v[2], "wrong DelegateAccountID");
  r.StakeDays = ParamToUInt32(v[3], "wrong StakeDays");
  return r;
}

std::string TDataStake::Format() const {
  return JoinParams({std::to_string(TokenID), FloatToParam(10, Amount), std::to_string(DelegateAccountID),
                     std::to_string(int32_t(StakeDays))});
}

// Unlike the burn record, this one has no check for a positive ID, so a caller gets 0 when the
// text says 0.
TDataUnstake TDataUnstake::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 1);
  TDataUnstake r;
  r.StakingID = ParamToInt32(v[0], "wrong StakingID");
  return r;
}

std::string TDataUnstake::Format() const { return std::to_string(StakingID); }
