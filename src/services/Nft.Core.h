#pragma once
// The logged-in account's NFTs for the NFT screens: those it created, the items
// it owns and its market entries (items it offers and items it sold). Each list
// is brought up to date when its chain grew: what to look at again is found in
// the NFT, owner and condition blocks added since the last scan (an item
// changes owner or condition only through such a block), and only the records
// of those items are built again, so a scan of owned and marketed items costs
// what the batch added, not what the chains or the account hold. The first
// scan after a log-in reads the chains once. Also
// recognises the NFT or items a screen waits for, marks NFTs whose files are
// still uploading, and drives the account's NFT webhook. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Blockchain.Nft.h"
#include "Nft.Reports.h"
#include "Nft.Types.h"
#include "Services.Intf.h"

class TBlockchain;
class TQueriesCore;
class TValuesStorage;
class TNftWebhook;

class TNftCore final : public INftCore {
 public:
  // `webhookCAFile`: authorities the webhook trusts instead of the system's.
  TNftCore(TBlockchain& blockchain, TQueriesCore& queriesCore, TValuesStorage& valuesStorage,
           TNftReports reports, std::string webhookCAFile = {});
  ~TNftCore() override;
  TNftCore(const TNftCore&) = delete;
  TNftCore& operator=(const TNftCore&) = delete;

  // Starts over for `accountID` (0: none) and scans at once.
  void SetAccount(int64_t accountID) override;
  // Raises "not logged" without an account.
  void SetWebhook(const std::string& url) override;
  void SetWaitCreated(int64_t dataFileID) override;
  void SetWaitCreatedItem(int64_t nftID) override;
  // Rescans the lists whose chains grew, tells the screens, then runs the webhook.
  void Update() override;
  // The records of any NFT or item; "nft not found" / "nft item not found"
  // for an ID outside its chain.
  TNftCreated GetNftCreated(int64_t nftID) override;
  TNftItem GetNftItem(int64_t itemID) override;
  // `uploadFiles`: the file IDs still uploading, in decimal. Reports each NFT
  // of the lists that was uploading and no longer is.
  void DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) override;

  const TNftsCreated& NftCreated() const { return FNftCreated; }
  const TNftItems& NftOwned() const { return FNftOwned.Records; }
  const TNftsMarket& NftMarket() const { return FNftMarket.Records; }
  TNftWebhook& Webhook() { return *FWebhook; }

 private:
  using TNftBlock = TNftChain::TBlock;
  using TItemState = TNftItemsStateChain::TBlock;

  // Records of items in item order, with the items' IDs beside them: a look-up
  // searches the IDs, not the records, which are several cache lines each.
  template <typename TRecord>
  struct TItemRecords {
    std::vector<TRecord> Records;
    std::vector<int64_t> IDs;

    bool Has(int64_t itemID) const { return std::binary_search(IDs.begin(), IDs.end(), itemID); }
    // Adds the record of an item after every item listed.
    void Append(TRecord record) {
      IDs.push_back(record.ItemID);
      Records.push_back(std::move(record));
    }
    // Puts `record` in place of its item's, or in its item's place in the order.
    void Put(TRecord record) {
      const auto at = std::lower_bound(IDs.begin(), IDs.end(), record.ItemID);
      const auto place = Records.begin() + (at - IDs.begin());
      if (at != IDs.end() && *at == record.ItemID) {
        *place = std::move(record);
        return;
      }
      IDs.insert(at, record.ItemID);
      Records.insert(place, std::move(record));
    }
    void Drop(int64_t itemID) {
      const auto at = std::lower_bound(IDs.begin(), IDs.end(), itemID);
      if (at == IDs.end() || *at != itemID) return;
      Records.erase(Records.begin() + (at - IDs.begin()));
      IDs.erase(at);
    }
    void Clear() {
      Records.clear();
      IDs.clear();
    }
  };

  void ScanCreated();
  void ScanOwned();
  void ScanMarket();
  // The items named by blocks `From` to `Count` - 1 of a chain, in item order,
  // each once.
  struct TBlockItems {
    int64_t From = 0;
    int64_t Count = 0;
    std::vector<int64_t> Items;
  };
  // The items named by the owner (or condition) blocks from `from` to the end.
  // After a batch both lists ask for the same blocks: they are read once an update.
  const std::vector<int64_t>& ItemsOfOwnerBlocks(int64_t from, int64_t count);
  const std::vector<int64_t>& ItemsOfConditionBlocks(int64_t from, int64_t count);
  // Calls `visit` with each state of `items` (in item order), or of every item when `all`.
  template <typename TVisit>
  void VisitStates(bool all, const std::vector<int64_t>& items, const TVisit& visit);
  bool InMarket(const TItemState& state);
  TNftCreated BuildCreated(const TNftBlock& nft);
  TNftItem BuildItem(const TItemState& state);
  TNftMarket BuildMarket(const TItemState& state);
  std::string DealerName(int64_t dealerID);
  bool IsUploading(int64_t dataFileID, int64_t promoFileID, int64_t coverFileID) const;
  // Sets each record's IsUploading from the files uploading now.
  template <typename TRecord>
  void MarkUploading(std::vector<TRecord>& records) const;
  // The name of stored file `fileID` and its size; empty and 0 for file 0.
  std::string FileName(int64_t fileID, int64_t* size = nullptr);

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  TNftReports FReports;
  std::unique_ptr<TNftWebhook> FWebhook;
  int64_t FNftChainCount = 1;
  int64_t FNftOwnerChainCount = 1;
  int64_t FNftConditionsChainCount = 1;
  // The owner blocks the market list has seen: a sale shows there only at the
  // next condition block, as it does in a full rescan.
  int64_t FMarketOwnerCount = 1;
  // The condition blocks the owned list has seen.
  int64_t FOwnedConditionCount = 1;
  int64_t FAccountID = 0;
  TNftsCreated FNftCreated;
  // The owned and market lists, in item order, kept between scans.
  TItemRecords<TNftItem> FNftOwned;
  TItemRecords<TNftMarket> FNftMarket;
  // The NFTs the account created.
  std::vector<int64_t> FCreatedIDs;
  // Whether the scans since the last SetAccount have sent each list.
  bool FNftCreatedReported = false, FNftOwnedReported = false, FNftMarketReported = false;
  int64_t FWaitCreatedDataFileID = 0;
  int64_t FWaitCreatedItem = 0;
  std::vector<int64_t> FUploadQueue;
  // The items of the owner and condition blocks read during this update.
  TBlockItems FOwnerItems, FConditionItems;
  // Dealers' names as the contracts chain of FContractCount blocks gives them.
  std::map<int64_t, std::string> FDealerNames;
  int64_t FContractCount = 0;
};
