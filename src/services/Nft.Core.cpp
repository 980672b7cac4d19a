/*
 * Builds three lists for one account from the blockchain's chains: the NFTs it created, the items
 * it owns and the items it has on the market. Update runs a scan for each list, and each scan
 * remembers how many blocks it has covered, so later runs read only new blocks and the states of
 * the items they name. The owned and market scans share the item IDs collected from owner and
 * condition blocks. Changes go out through the report callbacks, and the webhook runs last.
 * SetAccount must come first, since without an account Update does nothing.
 */
#include "Nft.Core.h"

#include <algorithm>
#include <iterator>

#include "Blockchain.Core.h"
#include "Blockchain.Storage.h"
#include "Lib.Folders.h"
#include "Lib.Report.h"
#include "Nft.Numbers.h"
#include "Nft.Webhook.h"
#include "Queries.Core.h"
#include "Services.ReadBlocks.h"
#include "Transaction.Utils.h"

namespace {

// Chain amounts are integers in units of 1/10^10: a stored 25000000000 becomes 2.5.
constexpr long double kNftAmountScale = 1e10L;

using enum TNftCondition;

// The items named by `chain`'s blocks from `from` to `count` - 1, read into
// `read` unless it holds them already.
template <typename TChain>
const std::vector<int64_t>& ItemsOfBlocks(TChain& chain, int64_t from, int64_t count, auto& read) {
  // The range is the cache key. When the owned and market scans of one update ask for the same
  // blocks, the second gets the list without reading the chain; a different range replaces what
  // was kept.
  if (read.From == from && read.Count == count) return read.Items;
  read.From = from;
  read.Count = count;
  read.Items.clear();
  ReadBlocks(chain, from, count, [&](const auto& block) { read.Items.push_back(block.Data.ItemID); });
  // The result must be sorted for the std::set_union calls of the scans, and free of duplicates so
  // that an item named by several blocks is visited once: 7, 3, 7 becomes 3, 7.
  std::sort(read.Items.begin(), read.Items.end());
  read.Items.erase(std::unique(read.Items.begin(), read.Items.end()), read.Items.end());
  return read.Items;
}

bool CodeIn(TNftCondition code, std::initializer_list<TNftCondition> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The fields every NFT record takes from the NFT itself.
template <typename TRecord>
void FillFromNft(TRecord& record, const TBlockDataNft& data) {
  record.Description = data.Description.ToString();
  record.DataFileID = data.DataFileID;
  record.PromoFileID = data.PromoFileID;
  record.CoverFileID = data.CoverFileID;
  // The picture falls back to the promo file when there is no cover, and stays 0 when there is
  // neither.
  record.ImageFileID = data.CoverFileID != 0 ? data.CoverFileID : data.PromoFileID;
  record.AuthorRoyalty = static_cast<long double>(data.AuthorRoyalty) / kNftAmountScale;
  record.AuthorID = data.AuthorID;
  record.TotalSupply = data.TotalSupply;
}

// The fields an item's records take from the item and its NFT.
template <typename TRecord>
void FillFromItem(TRecord& record, int64_t itemID, const TBlockDataNftItem& item, const TBlockDataNft& data) {
  FillFromNft(record, data);
  record.NftID = item.NftID;
  record.ItemID = itemID;
  record.ItemNumber = item.ItemNumber;
  record.Name = NftItemTitle(data.Name.ToString(), data.TotalSupply, item.ItemNumber);
  record.Properties = NftPropertiesText(data.PairsKeys.ToString(), item.PairsData.ToString());
}

}  // namespace

TNftCore::TNftCore(TBlockchain& blockchain, TQueriesCore& queriesCore, TValuesStorage& valuesStorage,
                   TNftReports reports, std::string webhookCAFile)
    : FBlockchain(blockchain),
      FQueriesCore(queriesCore),
      FReports(std::move(reports)),
      FWebhook(
          std::make_unique<TNftWebhook>(blockchain, queriesCore, valuesStorage, std::move(webhookCAFile))) {}

TNftCore::~TNftCore() = default;

void TNftCore::SetAccount(int64_t accountID) {
  FAccountID = accountID;
  FWaitCreatedDataFileID = 0;
  // Scans start at block 1, so a count of 1 means nothing is covered yet. ScanOwned and ScanMarket
  // also take it as the sign of a first scan, which reads every item state instead of only the
  // changed ones.
  FNftChainCount = 1;
  FNftOwnerChainCount = 1;
  FNftConditionsChainCount = 1;
  FMarketOwnerCount = 1;
  FOwnedConditionCount = 1;
  // The names may come from another network's chains.
  FDealerNames.clear();
  FContractCount = 0;
  FNftCreated.clear();
  FNftOwned.Clear();
  FNftMarket.Clear();
  FCreatedIDs.clear();
  FWebhook->SetAccount(accountID);
  // No screen keeps the previous account's lists: each is sent again, empty
  // without an account, else as the scans of this account find it.
  FNftCreatedReported = FNftOwnedReported = FNftMarketReported = false;
  // With account 0 this returns at once, the three flags stay false and the emptied lists are sent
  // below. With an account, a scan that found new blocks has already sent its list, and only the
  // others are sent here.
  Update();
  if (!FNftCreatedReported) Report(FReports.NftCreatedUpdate, FNftCreated);
  if (!FNftOwnedReported) Report(FReports.NftOwnedUpdate, FNftOwned.Records);
  if (!FNftMarketReported) Report(FReports.NftMarketUpdate, FNftMarket.Records);
  if (accountID == 0) Report(FReports.NftUpdated);
}

void TNftCore::SetWebhook(const std::string& url) {
  if (FAccountID == 0) RaiseError("not logged");
  FWebhook->SetWebhook(url);
}

// Arms a single ShowNftForged report: ScanCreated clears the ID when an NFT with this data file is
// in the account's list. 0 waits for nothing.
void TNftCore::SetWaitCreated(int64_t dataFileID) { FWaitCreatedDataFileID = dataFileID; }

// Only a scan after the first one looks at this ID, because the first treats no item as received.
void TNftCore::SetWaitCreatedItem(int64_t nftID) { FWaitCreatedItem = nftID; }

void TNftCore::Update() {
  if (FAccountID == 0) return;
  {
    // A chain the scans read is opened once for all of them rather than again
    // for every record, and one they do not read is not opened.
    const TDefer holds[] = {FBlockchain.NftChain()->HoldOnceOpened(),
                            FBlockchain.NftStateChain()->HoldOnceOpened(),
                            FBlockchain.NftItemsChain()->HoldOnceOpened(),
                            FBlockchain.NftItemsStateChain()->HoldOnceOpened(),
                            FBlockchain.NftOwnerChain()->HoldOnceOpened(),
                            FBlockchain.NftBidsChain()->HoldOnceOpened(),
                            FBlockchain.NftConditionsChain()->HoldOnceOpened(),
                            FBlockchain.FilesChain()->HoldOnceOpened()};
    // What the blocks name is kept for this update only.
    const TDefer forget([this] { FOwnerItems = FConditionItems = {}; });
    // Each scan returns early if the chain that drives it has not grown, so an update without new
    // blocks costs little more than the counts.
    ScanCreated();
    ScanOwned();
    ScanMarket();
  }
  // Sent after the block above has ended, so the chains are no longer held and the item caches are
  // empty when the receiver and the webhook run.
  Report(FReports.NftUpdated);
  FWebhook->DoWebhook();
}

void TNftCore::ScanCreated() {
  TNftChain& chain = *FBlockchain.NftChain();
  const int64_t count = chain.Count();
  if (count <= FNftChainCount) return;
  // Only new blocks are searched for the author, and the matching IDs accumulate in FCreatedIDs.
  // With a count of 1 before and 4 now, blocks 1 to 3 are read.
  ReadBlocks(chain, FNftChainCount, count, [&](const TNftBlock& nft) {
    if (nft.Data.AuthorID == FAccountID) FCreatedIDs.push_back(nft.ID);
  });
  // The records are rebuilt for all known IDs, not just the new ones, which also refreshes values
  // that change later, such as CurrentNumber.
  FNftCreated.clear();
  bool appeared = false;
  for (const int64_t id : FCreatedIDs) {
    const TNftBlock nft = chain.Get(id);
    if (FWaitCreatedDataFileID != 0 && nft.Data.DataFileID == FWaitCreatedDataFileID) {
      FWaitCreatedDataFileID = 0;
      appeared = true;
    }
    FNftCreated.push_back(BuildCreated(nft));
  }
  FNftChainCount = count;
  Report(FReports.NftCreatedUpdate, FNftCreated);
  FNftCreatedReported = true;
  if (appeared) Report(FReports.ShowNftForged);
}

const std::vector<int64_t>& TNftCore::ItemsOfOwnerBlocks(int64_t from, int64_t count) {
  return ItemsOfBlocks(*FBlockchain.NftOwnerChain(), from, count, FOwnerItems);
}

const std::vector<int64_t>& TNftCore::ItemsOfConditionBlocks(int64_t from, int64_t count) {
  return ItemsOfBlocks(*FBlockchain.NftConditionsChain(), from, count, FConditionItems);
}

// Calls `visit` with every item state, or with those of `items` only. IDs outside 1 to count - 1
// are skipped, so a block naming an item without a state does no harm.
template <typename TVisit>
void TNftCore::VisitStates(bool all, const std::vector<int64_t>& items, const TVisit& visit) {
  TNftItemsStateChain& states = *FBlockchain.NftItemsStateChain();
  const int64_t count = states.Count();
  if (all) return ReadBlocks(states, 1, count, visit);
  for (const int64_t id : items)
    if (id > 0 && id < count) visit(states.Get(id));
}

void TNftCore::ScanOwned() {
  const int64_t count = FBlockchain.NftOwnerChain()->Count();
  // Only a new owner block starts this scan. Condition changes wait until then, and
  // FOwnedConditionCount stays where it was so that none is lost: if conditions grow from 5 to 7
  // and then to 8 before an owner block arrives, blocks 5 to 7 are read together.
  if (count <= FNftOwnerChainCount) return;
  const int64_t last = FNftOwnerChainCount;
  const int64_t conditionCount = FBlockchain.NftConditionsChain()->Count();
  TNftsCreated received;
  TNftItems awaited;
  if (last <= 1) {
    // Nothing counts as received on the first scan.
    VisitStates(true, {}, [&](const TItemState& state) {
      if (state.Data.OwnerID == FAccountID) FNftOwned.Append(BuildItem(state));
    });
  } else {
    // Only an item whose owner changed can join or leave the list; of the
    // others only those whose condition changed look different now.
    const std::vector<int64_t>& owned = ItemsOfOwnerBlocks(last, count);
    std::vector<int64_t> changed;
    // Filtering keeps the sorted order that set_union relies on. An item not listed yet needs no
    // entry here, because it can only join through an owner block.
    for (const int64_t id : ItemsOfConditionBlocks(FOwnedConditionCount, conditionCount))
      if (FNftOwned.Has(id)) changed.push_back(id);
    std::vector<int64_t> items;
    // An item in both lists is visited once: 3, 7 and 5, 7 give 3, 5, 7.
    std::set_union(owned.begin(), owned.end(), changed.begin(), changed.end(), std::back_inserter(items));
    VisitStates(false, items, [&](const TItemState& state) {
      if (state.Data.OwnerID != FAccountID) return FNftOwned.Drop(state.ID);
      TNftItem item = BuildItem(state);
      // Tells a newly received item from one visited for its condition alone. With `last` at 10,
      // an item whose owner block is 12 has just arrived, while one with owner block 8 was already
      // here.
      if (state.Data.LastOwnerBlock >= last) {
        received.push_back(BuildCreated(FBlockchain.NftChain()->Get(item.NftID)));
        // The copy has to be taken before the item is moved into the list below.
        if (item.NftID == FWaitCreatedItem) awaited.push_back(item);
      }
      FNftOwned.Put(std::move(item));
    });
  }
  // These counts were taken before the states were read, so a block added during the scan falls
  // into the next scan's range.
  FNftOwnerChainCount = count;
  FOwnedConditionCount = conditionCount;
  // Covers the whole list, since the upload queue may have changed after the untouched records
  // were built.
  MarkUploading(FNftOwned.Records);
  Report(FReports.NftOwnedUpdate, FNftOwned.Records);
  FNftOwnedReported = true;
  // Follows the list report, so the receiver already has the new items. Several items of one NFT
  // received together give one report each.
  for (const TNftCreated& nft : received) Report(FReports.UpdateNftCreated, nft);
  if (!awaited.empty()) {
    FWaitCreatedItem = 0;
    Report(FReports.ShowNftForgedItems, awaited);
  }
}

// Decides whether an item belongs in the market list: the account's own item with any condition
// but NONE, or an item whose current owner got it from the account by a sale.
bool TNftCore::InMarket(const TItemState& state) {
  const TNftCondition code = state.Data.ConditionCode;
  if (code == CONDITION_CODE_NONE) return false;
  if (state.Data.OwnerID == FAccountID) return true;
  // Another's item shows only when the account sold it to them.
  if (code != CONDITION_CODE_SOLD) return false;
  TNftOwnerChain& owners = *FBlockchain.NftOwnerChain();
  // FromBlock leads to the owner block before the current one. If the buyer's block 9 points to
  // block 4 and block 4 names this account, the account was the seller. 0 means there is no
  // earlier block to look at.
  const int64_t previous = owners.Get(state.Data.LastOwnerBlock).Data.FromBlock;
  return previous != 0 && owners.Get(previous).Data.OwnerID == FAccountID;
}

void TNftCore::ScanMarket() {
  const int64_t count = FBlockchain.NftConditionsChain()->Count();
  // Only a new condition block starts this scan. Owner blocks that arrive alone are kept for later
  // by leaving FMarketOwnerCount unchanged.
  if (count <= FNftConditionsChainCount) return;
  const int64_t last = FNftConditionsChainCount;
  const int64_t ownerCount = FBlockchain.NftOwnerChain()->Count();
  // A dealer without a market contract may have registered one since.
  const int64_t contractCount = FBlockchain.ContractsChain()->Count();
  const bool contractsGrew = contractCount != FContractCount;
  // Names are cached even when they are only the "#" fallback, so the cache has to be emptied
  // before any record is built, or a newly registered contract would not show.
  if (contractsGrew) FDealerNames.clear();
  FContractCount = contractCount;
  if (last <= 1) {
    VisitStates(true, {}, [&](const TItemState& state) {
      if (InMarket(state)) FNftMarket.Append(BuildMarket(state));
    });
  } else {
    // A sale's new owner decides too, though only a condition block brings the list up to date.
    const std::vector<int64_t>& conditions = ItemsOfConditionBlocks(last, count);
    const std::vector<int64_t>& owners = ItemsOfOwnerBlocks(FMarketOwnerCount, ownerCount);
    std::vector<int64_t> items;
    std::set_union(conditions.begin(), conditions.end(), owners.begin(), owners.end(),
                   std::back_inserter(items));
    VisitStates(false, items, [&](const TItemState& state) {
      // The condition block test leaves out items visited only for a change of owner. The report
      // is made whether or not the item ends up in the market list.
      if (state.Data.OwnerID == FAccountID && state.Data.LastConditionBlock >= last)
        Report(FReports.UpdateNftItem, BuildItem(state));
      if (InMarket(state)) {
        FNftMarket.Put(BuildMarket(state));
      } else {
        // An item can leave the list, for example when its condition returns to NONE or when a
        // buyer passes it on and the previous owner is no longer this account.
        FNftMarket.Drop(state.ID);
      }
    });
    // Put has renewed only the visited entries; the rest still carry names from before the
    // contracts grew. On a first scan all entries are new and need no second pass.
    if (contractsGrew)
      for (TNftMarket& entry : FNftMarket.Records) entry.DealerName = DealerName(entry.DealerID);
  }
  FNftConditionsChainCount = count;
  FMarketOwnerCount = ownerCount;
  MarkUploading(FNftMarket.Records);
  Report(FReports.NftMarketUpdate, FNftMarket.Records);
  FNftMarketReported = true;
}

std::string TNftCore::FileName(int64_t fileID, int64_t* size) {
  // Set before the early return, so file ID 0 gives an empty name and a size of 0 rather than
  // leaving the caller's variable untouched.
  if (size != nullptr) *size = 0;
  if (fileID == 0) return {};
  const TFilesChain::TBlock file = FBlockchain.FilesChain()->Get(fileID);
  if (size != nullptr) *size = file.Data.FileSize;
  return file.Data.FileName.ToString();
}

// One queued file out of the three is enough. An absent file has ID 0, which DoChangeUploadFiles
// keeps out of the queue, so it cannot match.
bool TNftCore::IsUploading(int64_t dataFileID, int64_t promoFileID, int64_t coverFileID) const {
  return std::any_of(FUploadQueue.begin(), FUploadQueue.end(),
                     [&](int64_t id) { return id == dataFileID || id == promoFileID || id == coverFileID; });
}

template <typename TRecord>
void TNftCore::MarkUploading(std::vector<TRecord>& records) const {
  for (TRecord& record : records)
    record.IsUploading = IsUploading(record.DataFileID, record.PromoFileID, record.CoverFileID);
}

TNftCreated TNftCore::BuildCreated(const TNftBlock& nft) {
  const TBlockDataNft& data = nft.Data;
  TNftCreated result;
  result.NftID = nft.ID;
  TNftStateChain& states = *FBlockchain.NftStateChain();
  // An NFT may have no state block yet; CurrentNumber then keeps the record's default.
  if (nft.ID < states.Count()) result.CurrentNumber = states.Get(nft.ID).Data.LastItemNumber;
  FillFromNft(result, data);
  result.Name = data.Name.ToString();
  result.DataFileName = FileName(data.DataFileID);
  result.OpenFileID = data.DataFileID;
  const std::string cleanName = TFolder::GetValidFileName(result.Name);
  result.OpenFileName = cleanName + FileExtension(result.DataFileName);
  // The promo file is offered for sharing only when it differs from the data file, so the data
  // file itself is not handed out this way. 0 turns CanShare off.
  result.ShareFileID = data.PromoFileID != data.DataFileID ? data.PromoFileID : 0;
  if (result.ShareFileID != 0)
    result.ShareFileName = cleanName + ".promo" + FileExtension(FileName(data.PromoFileID));
  result.DataURI = data.DataURI.ToString();
  result.PairsKeys = data.PairsKeys.ToString();
  result.TimeCreated = nft.TimeEvent.ToLocalDateTime();
  result.IsUploading = IsUploading(data.DataFileID, data.PromoFileID, data.CoverFileID);
  // With a TotalSupply of 10, another item can be made while CurrentNumber is 9 but not once it is
  // 10.
  result.CanCreateItem = result.CurrentNumber < result.TotalSupply;
  result.CanShare = result.ShareFileID != 0;
  result.CanOpen = result.OpenFileID != 0;
  return result;
}

// Joins the item, its NFT, and the latest owner and condition blocks named by the state. File
// names are made from the NFT's plain name, while FillFromItem gives the record a title that takes
// in the item number.
TNftItem TNftCore::BuildItem(const TItemState& state) {
  const TNftItemsChain::TBlock item = FBlockchain.NftItemsChain()->Get(state.ID);
  const TNftBlock nft = FBlockchain.NftChain()->Get(item.Data.NftID);
  const TNftOwnerChain::TBlock owner = FBlockchain.NftOwnerChain()->Get(state.Data.LastOwnerBlock);
  const TNftConditionsChain::TBlock condition =
      FBlockchain.NftConditionsChain()->Get(state.Data.LastConditionBlock);
  const TBlockDataNft& data = nft.Data;
  const TNftCondition code = state.Data.ConditionCode;
  TNftItem result;
  FillFromItem(result, state.ID, item.Data, data);
  const std::string name = data.Name.ToString();
  result.DataFileName = FileName(data.DataFileID, &result.DataFileSize);
  result.IsOwned = state.Data.OwnerID == FAccountID;
  const std::string cleanName = TFolder::GetValidFileName(name);
  // For another owner's item OpenFileID stays unset, and CanOpen below follows from it.
  if (result.IsOwned) {
    result.OpenFileID = data.DataFileID;
    result.OpenFileName = cleanName + FileExtension(result.DataFileName);
  }
  result.ShareFileID = data.PromoFileID != data.DataFileID ? data.PromoFileID : 0;
  if (result.ShareFileID != 0)
    result.ShareFileName = cleanName + ".promo" + FileExtension(FileName(data.PromoFileID));
  result.DataURI = data.DataURI.ToString();
  result.TimeOwned = owner.TimeEvent.ToLocalDateTime();
  if (condition.Data.BidID != 0)
    result.MarketRef =
        NftMarketLink(FBlockchain.NftBidsChain()->Get(condition.Data.BidID).Data.Ref.ToString());
  result.IsUploading = IsUploading(data.DataFileID, data.PromoFileID, data.CoverFileID);
  // Leaves out REQUEST, APPROVED and SALE, so an item in one of these stages can be neither sent
  // nor deleted.
  const bool movable = CodeIn(code, {CONDITION_CODE_NONE, CONDITION_CODE_AVAILABLE, CONDITION_CODE_REJECTED,
                                     CONDITION_CODE_SOLD, CONDITION_CODE_CANCELLED});
  result.CanSend = result.IsOwned && movable;
  result.CanDelete = result.IsOwned && movable;
  // Narrower than `movable`: an item already AVAILABLE, or one that was SOLD, cannot be offered
  // this way.
  result.CanAvailable = result.IsOwned && CodeIn(code, {CONDITION_CODE_NONE, CONDITION_CODE_REJECTED,
                                                        CONDITION_CODE_CANCELLED});
  result.CanGoToMarketplace = !CodeIn(code, {CONDITION_CODE_NONE, CONDITION_CODE_AVAILABLE});
  result.CanShare = result.ShareFileID != 0;
  result.CanOpen = result.OpenFileID != 0;
  return result;
}

// Looks the name up once per dealer and keeps it until the account changes or the contracts chain
// grows. A dealer with ID 42 and no market contract is shown as "#42".
std::string TNftCore::DealerName(int64_t dealerID) {
  const auto found = FDealerNames.find(dealerID);
  if (found != FDealerNames.end()) return found->second;
  const Queries::TContract contract = FQueriesCore.Contracts().GetMarketContract(dealerID, false);
  return FDealerNames[dealerID] = contract.ID != 0 ? contract.Name : "#" + std::to_string(dealerID);
}

// Like BuildItem, but centred on the bid behind the latest condition block, which supplies the
// dealer, price, bonus and auction data. TimeChange is the time of that condition, TimeBid that of
// the bid.
TNftMarket TNftCore::BuildMarket(const TItemState& state) {
  const TNftItemsChain::TBlock item = FBlockchain.NftItemsChain()->Get(state.ID);
  const TNftBlock nft = FBlockchain.NftChain()->Get(item.Data.NftID);
  const TNftConditionsChain::TBlock condition =
      FBlockchain.NftConditionsChain()->Get(state.Data.LastConditionBlock);
  const TNftBidsChain::TBlock bid = FBlockchain.NftBidsChain()->Get(condition.Data.BidID);
  const TBlockDataNft& data = nft.Data;
  const TNftCondition code = state.Data.ConditionCode;
  TNftMarket result;
  FillFromItem(result, state.ID, item.Data, data);
  result.DataFileName = FileName(data.DataFileID);
  result.TimeChange = condition.TimeEvent.ToLocalDateTime();
  result.DealerID = bid.Data.DealerID;
  result.DealerName = DealerName(bid.Data.DealerID);
  result.BidNumber = bid.Data.BidNumber;
  result.Symbol = UpperAscii(bid.Data.Symbol.ToString());
  result.MinPrice = static_cast<long double>(bid.Data.MinPrice) / kNftAmountScale;
  result.DealerBonus = static_cast<long double>(bid.Data.DealerBonus) / kNftAmountScale;
  result.AuctionPeriod = bid.Data.AuctionPeriod.ToString();
  result.MarketRef = NftMarketLink(bid.Data.Ref.ToString());
  result.TimeBid = bid.TimeEvent.ToLocalDateTime();
  result.IsUploading = IsUploading(data.DataFileID, data.PromoFileID, data.CoverFileID);
  // The flags all come from the state's single code, so at most one of them is set. IsOwned is
  // independent: it is false for an item the account has sold.
  result.IsAvailabe = code == CONDITION_CODE_AVAILABLE;
  result.IsRequest = code == CONDITION_CODE_REQUEST;
  result.IsRejected = code == CONDITION_CODE_REJECTED;
  result.IsApproved = code == CONDITION_CODE_APPROVED;
  result.IsSale = code == CONDITION_CODE_SALE;
  result.IsSold = code == CONDITION_CODE_SOLD;
  result.IsCancelled = code == CONDITION_CODE_CANCELLED;
  result.IsOwned = state.Data.OwnerID == FAccountID;
  return result;
}

TNftCreated TNftCore::GetNftCreated(int64_t nftID) {
  TNftChain& chain = *FBlockchain.NftChain();
  // Block 0 is refused as well, in line with the scans, which start at 1.
  Require(nftID > 0 && nftID < chain.Count(), "nft not found");
  // BuildCreated may look up both the data file and the promo file, so the files chain is kept
  // open across the two reads.
  const TDefer hold = FBlockchain.FilesChain()->OpenDefer();
  return BuildCreated(chain.Get(nftID));
}

TNftItem TNftCore::GetNftItem(int64_t itemID) {
  TNftItemsStateChain& states = *FBlockchain.NftItemsStateChain();
  Require(itemID > 0 && itemID < states.Count(), "nft item not found");
  return BuildItem(states.Get(itemID));
}

// Replaces the upload queue and reports the NFTs whose files have all left it. The comparison is
// between the IsUploading flags stored in the records, which reflect the earlier queue, and the
// new queue.
void TNftCore::DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) {
  FUploadQueue.clear();
  for (const std::string& text : uploadFiles) {
    int64_t id = 0;
    // Text that is not a number is skipped. 0 is dropped because it stands for an absent file and
    // would mark every record lacking one of its files as uploading.
    if (TryParamToInt64(text, id) && id != 0) FUploadQueue.push_back(id);
  }
  std::vector<int64_t> uploaded;
  const auto collect = [&](bool uploading, int64_t nftID, int64_t dataFileID, int64_t promoFileID,
                           int64_t coverFileID) {
    // With data file 5 and promo file 6 flagged as uploading, a new queue of just 6 reports
    // nothing yet; the NFT is collected once neither is queued.
    if (!uploading || IsUploading(dataFileID, promoFileID, coverFileID)) return;
    // One NFT can turn up through several owned items and again among the created ones, but is
    // reported once.
    if (std::find(uploaded.begin(), uploaded.end(), nftID) == uploaded.end()) uploaded.push_back(nftID);
  };
  for (const TNftItem& item : FNftOwned.Records)
    collect(item.IsUploading, item.NftID, item.DataFileID, item.PromoFileID, item.CoverFileID);
  for (const TNftCreated& nft : FNftCreated)
    collect(nft.IsUploading, nft.NftID, nft.DataFileID, nft.PromoFileID, nft.CoverFileID);
  for (const int64_t nftID : uploaded) Report(FReports.NftUploaded, nftID);
}
