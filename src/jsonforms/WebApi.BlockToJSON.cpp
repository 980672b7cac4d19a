/*
 * Turns the blocks of a chain into JSON objects. ChainToJSON writes the chain's name, then tries a
 * fixed list of chain classes by dynamic cast; the first one that fits reads the range with its
 * own block type. WriteBlocksAs puts the members shared by all chains around those of the record,
 * and the record's type picks the BlockToJSON overload that adds the latter. A new chain needs
 * both an overload for its record and a place in the class list.
 */
#include "WebApi.BlockToJSON.h"

#include <cmath>
#include <string>

#include "Blockchain.Account.h"
#include "Blockchain.Contracts.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Master.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Nodes.h"
#include "Blockchain.Notes.h"
#include "Blockchain.Payments.h"
#include "Blockchain.Royalty.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Storage.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Crypto.Base64.h"
#include "Lib.Types.h"
#include "WebApi.Types.h"

namespace {

// The bytes of a public key that make up its text form.
constexpr size_t kPublicKeyTextBytes = 94;

// An amount in the token's smallest unit as a floating number.
double Raw(TAmount amount) { return double(amount); }
// Percentages and prices kept with 10 decimal places.
double Scaled(TAmount amount) { return double(static_cast<long double>(amount) / 1e10L); }
// Single-precision values are written widened, with the digits that widening shows.
double Single(float value) { return double(value); }
// Rounded half to even, as the stored price was shown when it was set.
double RoundedPrice(float value) {
  // A float 0.1 widens to 0.10000000149; times 1e6 that is 100000.00149, rounded 100000, and
  // divided again 0.1, so the digits of the widening vanish. Ties go to the even neighbour because
  // nearbyintl follows the current rounding mode, which is half to even by default.
  return double(std::nearbyintl(static_cast<long double>(value) * 1e6L) / 1e6L);
}

// A text field up to its first zero character. The random key's own text form
// keeps the zeros that follow a shorter key.
std::string UpToNul(std::string text) {
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.erase(nul);
  return text;
}

// Writes each byte as a decimal number with commas between: bytes 1, 0 and 7 begin "1,0,7". The
// whole array is written, trailing zeros included. The loop counts by sizeof, which equals the
// number of elements only while Data is an array of single bytes.
std::string ResultText(const TResultData& result) {
  std::string text;
  for (size_t i = 0; i < sizeof result.Data; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(result.Data[i]);
  }
  return text;
}

void BlockToJSON(const TBlockMaster& b, TJSON& o) {
  o["chain_id"] = b.ChainID;
  o["block_index"] = b.BlockIndex;
  o["block_hash"] = b.BlockHash.ToString();
}

void BlockToJSON(const TBlockNode& b, TJSON& o) { o["identity"] = b.Identity.ToString(); }

void BlockToJSON(const TBlockNodeUpdate& b, TJSON& o) {
  o["node_id"] = b.NodeID;
  o["update_path"] = b.UpdatePath.ToString();
}

void BlockToJSON(const TBlockAccount& b, TJSON& o) { o["reg_date"] = b.RegDate.ToString(); }

// The password and pass phrase fields are never shown, whatever a block holds.
void BlockToJSON(const TBlockDetailAccount& b, TJSON& o) {
  o["account_id"] = b.AccountID;
  o["phone"] = b.Phone.ToString();
  o["email"] = b.Email.ToString();
  o["password_text"] = "";
  o["password_hash"] = b.PasswordHash.ToString();
  o["pass_phrase"] = "";
}

void BlockToJSON(const TBlockAddressAccount& b, TJSON& o) {
  o["account_id"] = b.AccountID;
  o["address"] = b.Address.ToString();
}

void BlockToJSON(const TBlockKeyAccount& b, TJSON& o) {
  o["account_id"] = b.AccountID;
  // Copies only the leading kPublicKeyTextBytes bytes of Data before encoding, so whatever the
  // array holds after them stays out of the text.
  o["public_key"] = EncodeBase64(TBytes(b.PublicKey.Data, b.PublicKey.Data + kPublicKeyTextBytes), false);
}

void BlockToJSON(const TBlockSignInto& b, TJSON& o) {
  o["random_key"] = UpToNul(b.UserRandomKey.ToString());
  o["account_id"] = b.AccountID;
  o["status_code"] = b.StatusCode;
}

void BlockToJSON(const TBlockNote& b, TJSON& o) {
  // OwnerID goes out as "account_id" here and for owned tokens, but as "owner_id" for contracts,
  // ICOs, files, storages and NFT owners; readers of the JSON find a member by its name, so the
  // difference has to stay.
  o["account_id"] = b.OwnerID;
  o["note"] = b.Note.ToString();
  o["hashtags"] = b.Hashtags.ToString();
  o["flags"] = b.Flags;
}

void BlockToJSON(const TBlockDataPayment& b, TJSON& o) {
  // Enumerations go out as their numbers here, while the transfer feed of the NFT API writes the
  // same purpose as text.
  o["purpose"] = int(b.Purpose);
  // Kept with 10 decimal places: a stored 25000000000 goes out as 2.5.
  o["percent"] = Scaled(b.Percent);
  o["payment_id"] = b.Payment;
  o["transfer_id"] = b.Transfer;
}

void BlockToJSON(const TBlockContractResult& b, TJSON& o) {
  o["contract_id"] = b.ContractID;
  o["account_id"] = b.AccountID;
  o["identity"] = b.Identity.ToString();
  o["result"] = ResultText(b.ResultData);
}

void BlockToJSON(const TBlockContract& b, TJSON& o) {
  o["owner_id"] = b.OwnerID;
  o["contract_name"] = b.Name.ToString();
  o["contract_uri"] = b.URI.ToString();
  o["source_hash"] = b.SourceHash.ToString();
}

void BlockToJSON(const TBlockIco& b, TJSON& o) {
  o["owner_id"] = b.OwnerID;
  o["token_type"] = int(b.TokenType);
  o["name"] = b.Name.ToString();
  o["short_name"] = b.ShortName.ToString();
  o["symbol"] = b.Symbol.ToString();
  // In smallest units, not divided by the decimals: with "decimals" 2, a supply of 1.50 goes out
  // as 150, and the reader has to apply the decimals.
  o["total_supply"] = Raw(b.TotalSupply);
  o["decimals"] = b.Decimals;
  // Not rounded, unlike the price below: a stored 0.1 goes out as 0.10000000149011612.
  o["bounty"] = Single(b.Bounty);
  o["reg_date"] = b.RegDate.ToString();
  o["start_date"] = b.StartDate.ToString();
  o["end_date"] = b.EndDate.ToString();
  o["fiat_price"] = RoundedPrice(b.FiatPrice);
  o["fiat_currency"] = b.FiatCurrency;
}

void BlockToJSON(const TBlockIcoDetail& b, TJSON& o) {
  o["ico_id"] = b.IcoID;
  // The same member name as in the ICO's own record, but from another stored form: there a float
  // rounded to 6 places, here an amount divided by 1e10.
  o["fiat_price"] = Scaled(b.Price);
  o["fiat_currency"] = b.FiatCurrency;
  o["image_id"] = b.ImageID;
}

void BlockToJSON(const TBlockIcoFee& b, TJSON& o) {
  o["account_id"] = b.AccountID;
  o["ico_id"] = b.IcoID;
  o["inner_fee"] = Single(b.InnerFee);
  o["outer_fee"] = Single(b.OuterFee);
}

void BlockToJSON(const TBlockOwnedToken& b, TJSON& o) {
  o["account_id"] = b.OwnerID;
  o["token_id"] = b.IcoID;
  o["token"] = b.Address.ToString();
  o["hold_amount"] = Raw(b.HoldAmount);
}

// Each side's amount is its balance after the transfer.
void BlockToJSON(const TBlockTransfer& b, TJSON& o) {
  o["amount"] = Raw(b.Delta);
  // Names a block of the owned token chain, which in turn holds the owner and the ICO; it is not
  // the "token_id" shown for an owned token, which is the ICO's.
  o["from_token_id"] = b.Tkn[0].TokenID;
  o["from_amount"] = Raw(b.Tkn[0].Amount);
  o["to_token_id"] = b.Tkn[1].TokenID;
  o["to_amount"] = Raw(b.Tkn[1].Amount);
}

void BlockToJSON(const TBlockRoyalty& b, TJSON& o) {
  o["token_id"] = b.TokenID;
  o["royalty"] = Raw(b.Royalty);
}

void BlockToJSON(const TBlockFile& b, TJSON& o) {
  o["identity"] = b.Identity.ToString();
  o["owner_id"] = b.OwnerID;
  o["file_name"] = b.FileName.ToString();
  o["description"] = b.Description.ToString();
  o["file_size"] = b.FileSize;
  o["block_size"] = b.BlockSize;
  o["file_hash"] = b.FileHash.ToString();
}

void BlockToJSON(const TBlockStorage& b, TJSON& o) {
  o["identity"] = b.Identity.ToString();
  o["owner_id"] = b.OwnerID;
  o["name"] = b.Name.ToString();
  o["endpoint"] = b.EndPoint.ToString();
}

void BlockToJSON(const TBlockSettingsStorage& b, TJSON& o) {
  o["storage_id"] = b.StorageID;
  o["size_kb"] = b.SizeKb;
  o["flags"] = b.Flags;
}

void BlockToJSON(const TBlockFileLocate& b, TJSON& o) {
  o["file_id"] = b.FileID;
  o["block_index"] = b.BlockIndex;
  o["storage_id"] = b.StorageID;
  o["storage_used_kb"] = b.StorageUsedKb;
}

void BlockToJSON(const TBlockDataNft& b, TJSON& o) {
  o["author_id"] = b.AuthorID;
  o["name"] = b.Name.ToString();
  o["description"] = b.Description.ToString();
  o["data_file_id"] = b.DataFileID;
  o["promo_file_id"] = b.PromoFileID;
  o["cover_file_id"] = b.CoverFileID;
  o["data_uri"] = b.DataURI.ToString();
  o["coauthors"] = b.Coauthors;
  o["pairs_keys"] = b.PairsKeys.ToString();
  o["author_royalty"] = Scaled(b.AuthorRoyalty);
  o["total_supply"] = Raw(b.TotalSupply);
  o["flags"] = b.Flags;
  o["content_id"] = b.ContentID;
}

void BlockToJSON(const TBlockDataNftItem& b, TJSON& o) {
  o["nft_id"] = b.NftID;
  o["item_number"] = Raw(b.ItemNumber);
  o["pairs_data"] = b.PairsData.ToString();
  o["content_id"] = b.ContentID;
}

void BlockToJSON(const TBlockDataNftCondition& b, TJSON& o) {
  o["item_id"] = b.ItemID;
  o["bid_id"] = b.BidID;
  // The number of the condition; the bid feed shows the same code as text through
  // TNftConditionHelper.
  o["code"] = int(b.Code);
}

void BlockToJSON(const TBlockDataNftOwner& b, TJSON& o) {
  o["item_id"] = b.ItemID;
  o["owner_id"] = b.OwnerID;
}

void BlockToJSON(const TBlockDataNftBid& b, TJSON& o) {
  o["item_id"] = b.ItemID;
  o["market_id"] = b.DealerID;
  o["bid_number"] = Raw(b.BidNumber);
  o["currency"] = b.Symbol.ToString();
  o["min_price"] = Scaled(b.MinPrice);
  o["market_bonus"] = Scaled(b.DealerBonus);
  o["auction_start"] = b.AuctionStart.ToString();
  o["auction_period"] = b.AuctionPeriod.ToString();
  o["auction_ref"] = b.Ref.ToString();
}

void BlockToJSON(const TBlockDataNftCoauthors& b, TJSON& o) {
  o["account_id"] = b.CoauthorID;
  o["coauthor_type"] = int(b.CoauthorType);
  o["royalty_percent"] = Scaled(b.CoauthorRoyalty);
  o["next_block"] = b.NextBlock;
}

void BlockToJSON(const TBlockStaking& b, TJSON& o) {
  o["token_id"] = b.TokenID;
  o["stake_days"] = b.StakeDays;
  o["amount"] = Raw(b.Amount);
}

void BlockToJSON(const TBlockUnstaking& b, TJSON& o) { o["staking_id"] = b.StakingBlock; }

// Writes the blocks of the range when `chain` is a C; false when it is not.
template <typename C>
bool WriteBlocksAs(TChain& chain, TJSON& data) {
  // A failed cast gives null and leaves `data` untouched, so the next class can be tried. The cast
  // also accepts classes derived from C, so a derived chain with a writer of its own must stand
  // before its base in the list.
  auto* typed = dynamic_cast<C*>(&chain);
  if (typed == nullptr) return false;
  for (const auto& block : typed->GetRange()) {
    TJSON& object = AddJSONObject(data);
    object["id"] = block.ID;
    object["hash"] = block.PreviousHash.ToString();
    // A record's writer must not use the names "id", "hash" or "time": it would overwrite the
    // first two, and the last would overwrite its value.
    BlockToJSON(block.Data, object);
    object["time"] = block.TimeEvent.ToString();
  }
  // True for an empty range too: the result tells that the class fitted, not that blocks were
  // written, so an empty chain gives an empty array and no error.
  return true;
}

// The serialised chain classes, in the order their writers are chosen.
template <typename... C>
bool WriteBlocks(TChain& chain, TJSON& data) {
  // The fold runs left to right and stops at the first class that fits, so a chain is written at
  // most once.
  return (WriteBlocksAs<C>(chain, data) || ...);
}

}  // namespace

void ChainToJSON(TChain& chain, TJSON& target) {
  target["name"] = chain.DataName();
  TJSON& data = AddJSONArray(target, "data");
  const bool written =
      WriteBlocks<TMasterChain, TNodesChain, TNodesUpdateChain, TAccountChain, TDetailAccountChain,
                  TAddressAccountChain, TKeysAccountChain, TSignIntoChain, TNotesChain, TPaymentsChain,
                  TContractsResultChain, TContractsChain, TIcoChain, TIcoDetailChain, TIcoFeeChain,
                  TOwnedTokenChain, TTransferChain, TRoyaltyChain, TFilesChain, TStoragesChain,
                  TStoragesSettingsChain, TFilesLocateChain, TNftChain, TNftItemsChain, TNftConditionsChain,
                  TNftOwnerChain, TNftBidsChain, TNftCoauthorsChain, TStakingChain, TUnstakingChain>(chain,
                                                                                                     data);
  if (!written) RaiseError("unserialized chain \"" + chain.DataName() + "\"");
}
