/*
 * Answers the GET requests of the NFT API by reading the chains and building JSON from what they
 * hold. DoGet parses the path into Query, tries the routes in order and hands over to one reader;
 * ListItems and FeedStart take their parameters from Query, so it has to be set first. A single
 * item and the list share ItemObject, and a single bid and the bid list share BidObject. JSON
 * replies leave through one exit at the end of DoGet, while ServeFile fills the response itself,
 * with the file or with a 202 while the cache is being filled.
 */
#include "WebApi.Nft.h"

#include <nlohmann/json.hpp>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Storage.h"
#include "Lib.Folders.h"
#include "Lib.HTTPContent.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Text.h"
#include "Nft.Numbers.h"
#include "Queries.Core.h"
#include "WebApi.Nft.Feeds.h"
#include "WebApi.Nft.Format.h"

namespace {

// A feed's answer: its changes and the index to ask from next.
TJSON FeedReply(TNftFeed feed) {
  TJSON json = TJSON::object();
  // The feed was taken by value, so its changes can be moved into the reply instead of copied.
  json["changes"] = std::move(feed.Changes);
  json["index"] = feed.Next;
  return json;
}

}  // namespace

TWebApiNft::TWebApiNft(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                       TVerifySign verifySign)
    : Blockchain(blockchain), QueriesCore(queriesCore), AppCore(appCore), VerifySign(std::move(verifySign)) {}

void TWebApiNft::DoGet(const std::string& pathTail, Http::TResponse& response) {
  Query = TWebQuery(pathTail);
  // The path after a route's prefix of `length` characters.
  const auto rest = [this](size_t length) {
    // substr throws for a start past the end, so a path shorter than the prefix gives an empty
    // rest.
    return Query.Path.size() > length ? Query.Path.substr(length) : "";
  };
  TJSON reply;
  if (Query.Route("list/")) {
    int64_t itemID = 0;
    // "list/12" answers item 12 with its market data; text that is no number, as in "list/abc",
    // falls back to the list instead of raising.
    if (TryStrToInt64(rest(5), itemID))
      reply = ItemObject(itemID, true);
    else
      reply = ListItems();
  } else if (Query.Route("bids/changes/")) {
    reply = FeedReply(NftBidChanges(Blockchain, AppCore.GetAccountID(), FeedStart(), kNftFeedAll));
  } else if (Query.Route("bids/")) {
    // Tested after "bids/changes/", which starts with the same text; in the other order a feed
    // request would end up here with "changes/" as its bid number.
    reply = Bids(rest(5));
  } else if (Query.Route("info")) {
    reply = Statistics();
  } else if (Query.Route("payments/changes/")) {
    reply = FeedReply(
        NftPaymentChanges(Blockchain, QueriesCore, AppCore.GetAccountID(), FeedStart(), kNftFeedAll));
  } else if (Query.Route("transfers/changes/")) {
    reply = FeedReply(
        NftTransferChanges(Blockchain, QueriesCore, AppCore.GetAccountID(), FeedStart(), kNftFeedAll));
  } else if (Query.Route("file/")) {
    ServeFile(rest(5), response);
    // The response is already filled, and going on would add the still null reply to it.
    return;
  } else {
    RaiseError("unknown request '%s'", {pathTail});
  }
  response.AddContentJson(JSONText(reply));
}

TJSON TWebApiNft::ItemObject(int64_t itemID, bool withMarket) {
  // With a count of 10 the valid IDs are 1 to 9; block 0 is the initial block, not an item.
  Require(itemID > 0 && itemID < Blockchain.NftItemsChain()->Count(), "item not defined");
  const auto item = Blockchain.NftItemsChain()->Get(itemID);
  const auto nft = Blockchain.NftChain()->Get(item.Data.NftID);
  const auto state = Blockchain.NftItemsStateChain()->Get(itemID).Data;
  const std::string name = nft.Data.Name.ToString();
  const bool collection = nft.Data.TotalSupply > 1;

  TJSON json = TJSON::object();
  json["id"] = itemID;
  json["name"] = NftItemTitle(name, nft.Data.TotalSupply, item.Data.ItemNumber);
  json["description"] = nft.Data.Description.ToString();
  json["is_collection"] = collection;
  // The keys are stored with the NFT and the data with each item, so both records are needed.
  json["properties"] =
      JSONEmbedded(NftPropertiesJson(nft.Data.PairsKeys.ToString(), item.Data.PairsData.ToString()));
  json["collection_id"] = nft.ID;
  json["collection_name"] = name;
  json["collection_number"] = item.Data.ItemNumber;
  // The hash of the NFT's block serves as the address, so the items of one collection all report
  // the same one.
  json["contract_address"] = nft.GetHash().ToString();
  json["data_file"] = FileObject(nft.Data.DataFileID, true);
  // Only the promo file depends on a flag: Flags of 6 has bit 4 set and gives true, 3 gives false.
  json["promo_file"] = FileObject(nft.Data.PromoFileID, (nft.Data.Flags & 4) != 0);
  json["cover_file"] = FileObject(nft.Data.CoverFileID, true);
  json["data_uri"] = nft.Data.DataURI.ToString();
  json["create_time"] = nft.TimeEvent.ToString();
  json["author_royalty"] = JSONNumber(DecimalText(nft.Data.AuthorRoyalty, kNftDecimals));
  const Queries::TAccount author = QueriesCore.Account().Get(nft.Data.AuthorID);
  json["author"] = nft.Data.AuthorID;
  json["author_address"] = author.Address;
  json["author_email"] = author.Email;
  TJSON coauthors = nullptr;
  // Coauthors form a linked list of blocks in which NextBlock leads on and 0 ends it. Without any,
  // the loop does not run and the reply holds null, not an empty array.
  for (int64_t block = nft.Data.Coauthors; block != 0;) {
    const auto coauthor = Blockchain.NftCoAuthorsChain()->Get(block).Data;
    const Queries::TAccount account = QueriesCore.Account().Get(coauthor.CoauthorID);
    TJSON& entry = AddJSONObject(coauthors.is_null() ? (coauthors = TJSON::array()) : coauthors);
    entry["account"] = coauthor.CoauthorID;
    entry["address"] = account.Address;
    entry["email"] = account.Email;
    entry["royalty"] = JSONNumber(DecimalText(coauthor.CoauthorRoyalty, kNftDecimals));
    block = coauthor.NextBlock;
  }
  json["coauthors"] = coauthors;
  TJSON ownedTime = nullptr;
  if (state.LastOwnerBlock != 0)
    ownedTime = Blockchain.NftOwnerChain()->Get(state.LastOwnerBlock).TimeEvent.ToString();
  const Queries::TAccount owner = QueriesCore.Account().Get(state.OwnerID);
  json["owner"] = state.OwnerID;
  json["owner_address"] = owner.Address;
  json["owner_email"] = owner.Email;
  json["owned_time"] = ownedTime;
  if (!withMarket) return json;

  json["state"] = TNftConditionHelper::AsString(state.ConditionCode);
  json["state_time"] = nullptr;
  // Set to null up front so that the early returns below still leave these members in the reply.
  for (const char* member : {"market", "bid_number", "bid_time", "auction_period", "auction_ref"})
    json[member] = nullptr;
  if (state.LastConditionBlock == 0) return json;
  const auto condition = Blockchain.NftConditionsChain()->Get(state.LastConditionBlock);
  json["state_time"] = condition.TimeEvent.ToString();
  // A condition without a bid still reports its state_time; the market members stay null.
  if (condition.Data.BidID == 0) return json;
  const auto bid = Blockchain.NftBidsChain()->Get(condition.Data.BidID);
  json["market"] = bid.Data.DealerID;
  json["bid_number"] = bid.Data.BidNumber;
  json["bid_time"] = bid.TimeEvent.ToString();
  json["auction_period"] = bid.Data.AuctionPeriod.ToString();
  json["auction_ref"] = bid.Data.Ref.ToString();
  return json;
}

TJSON TWebApiNft::FileObject(int64_t fileID, bool fixed) {
  if (fileID <= 0 || !Blockchain.FilesChain()->Exists(fileID)) return nullptr;
  const auto file = Blockchain.FilesChain()->Get(fileID).Data;
  const std::string fileName = file.FileName.ToString();
  // Searching for separators too keeps a dot in a folder name from counting: "a.b/c" stops at the
  // slash and has no extension, while "photo.tar.GZ" gives "gz".
  const size_t dot = fileName.find_last_of("./\\");
  TJSON json = TJSON::object();
  json["id"] = fileID;
  json["name"] = fileName;
  json["extension"] =
      dot == std::string::npos || fileName[dot] != '.' ? std::string() : LowerAscii(fileName.substr(dot + 1));
  json["size"] = file.FileSize;
  json["is_fixed"] = fixed;
  return json;
}

TJSON TWebApiNft::ListItems() {
  int64_t ownerID = 0;
  const std::string owner = Query.Value("owner", std::string());
  // The owner may be an account number or an address. Only an address is looked up, so an unknown
  // address raises while an unknown number just gives an empty list.
  if (!owner.empty() && !TryStrToInt64(owner, ownerID)) {
    ownerID = QueriesCore.Account().GetByAddress(owner);
    Require(ownerID != 0, "unknown address");
  }
  TJSON json = TJSON::object();
  TJSON& items = AddJSONArray(json, "nft");
  auto* states = Blockchain.NftItemsStateChain();
  const TDefer hold = states->OpenDefer();
  // The same ID is read from both chains, so the shorter one sets the end.
  const int64_t count = std::min(states->Count(), Blockchain.NftItemsChain()->Count());
  for (int64_t itemID = 1; itemID < count; ++itemID) {
    const auto state = states->Get(itemID).Data;
    if (state.ConditionCode != TNftCondition::CONDITION_CODE_AVAILABLE) continue;
    // The text is tested rather than ownerID, which is 0 both without a filter and for an owner of
    // "0".
    if (!owner.empty() && state.OwnerID != ownerID) continue;
    items.push_back(ItemObject(itemID, false));
  }
  return json;
}

TJSON TWebApiNft::BidObject(const TNftBidsChain::TBlock& bid) {
  TJSON json = TJSON::object();
  json["number"] = bid.Data.BidNumber;
  json["item_id"] = bid.Data.ItemID;
  const std::string state = BidState(bid);
  // Unlike the null members of an item, a bid's state is left out when there is none.
  if (!state.empty()) json["state"] = state;
  return json;
}

TJSON TWebApiNft::Bids(const std::string& numberText) {
  const int64_t dealerID = AppCore.GetAccountID();
  if (!numberText.empty()) {
    int64_t number = 0;
    TNftBidsChain::TBlock bid{};
    // Negative numbers are refused before the cast below, which would turn -1 into the largest
    // uint64_t.
    Require(TryStrToInt64(numberText, number) && number >= 0, "bid not found");
    Require(Blockchain.NftBidsChain()->TryGetByNumber(dealerID, uint64_t(number), bid));
    return BidObject(bid);
  }
  TJSON json = TJSON::object();
  TJSON& bids = AddJSONArray(json, "bids");
  auto* chain = Blockchain.NftBidsChain();
  const TDefer hold = chain->OpenDefer();
  for (int64_t index = 1; index < chain->Count(); ++index) {
    const auto bid = chain->Get(index);
    if (bid.Data.DealerID == dealerID) bids.push_back(BidObject(bid));
  }
  return json;
}

std::string TWebApiNft::BidState(const TNftBidsChain::TBlock& bid) {
  const int64_t itemID = bid.Data.ItemID;
  if (itemID <= 0 || !Blockchain.NftItemsStateChain()->Exists(itemID)) return {};
  int64_t block = Blockchain.NftItemsStateChain()->Get(itemID).Data.LastConditionBlock;
  // Walks back from the item's newest condition through FromBlock. If condition 9 names another
  // bid and leads to 5, which names this one, the text of 5 is returned and older conditions are
  // not read.
  while (block != 0) {
    const auto condition = Blockchain.NftConditionsChain()->Get(block).Data;
    if (condition.BidID == bid.ID) return TNftConditionHelper::AsString(condition.Code);
    block = condition.FromBlock;
  }
  return {};
}

void TWebApiNft::ServeFile(const std::string& idText, Http::TResponse& response) {
  int64_t fileID = 0;
  Require(TryStrToInt64(idText, fileID), "invalid file id");
  Require(fileID > 0 && Blockchain.FilesChain()->Exists(fileID), "file not found");
  Require(Blockchain.NftChain()->ExistsAnyFile(fileID), "file is not nft");
  const auto file = Blockchain.FilesChain()->Get(fileID).Data;
  const std::string cacheName = AppCore.GetCacheFileName(fileID);
  // Asked before the cache is read, so that a copy still being written is not read and no second
  // download is started.
  if (AppCore.IsDownloadingCache(fileID)) {
    response.SetResult(202, "Accepted");
    return;
  }
  // A cached copy of another size or content is an unfinished or damaged
  // download: fetch it again rather than serve it.
  TBytes bytes;
  try {
    if (GetFileSize(cacheName) == file.FileSize) bytes = ReadFileBytes(cacheName, file.FileSize);
  } catch (const Exception&) {
    bytes.clear();
  }
  // The size is compared first, so the hash is computed only for a copy of the right length.
  if (int64_t(bytes.size()) != file.FileSize || TFileHash::Create(bytes) != file.FileHash) {
    AppCore.DownloadCacheFile(fileID, "");
    response.SetResult(202, "Accepted");
    return;
  }
  response.AddContentFile(file.FileName.ToString(), bytes);
}

int64_t TWebApiNft::MarketContractID() {
  return QueriesCore.Contracts().GetMarketContract(AppCore.GetAccountID(), true).ID;
}

// A missing index counts as 0 and becomes 1, as does -5; 40 stays 40.
int64_t TWebApiNft::FeedStart() { return std::max<int64_t>(1, Query.Value("index", int64_t(0))); }
