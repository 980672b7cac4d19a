/*
 * Checks TNftCore, which keeps an account's created, owned and marketed lists by reading what the
 * chains gained since its last scan. Blocks are written through the ledger fixture, Update or
 * SetAccount makes the core read them, and TViewsUI keeps the lists and writes its calls to Log.
 * Besides fixed cases there are two yardsticks: TFullRescan, which goes over the chains from the
 * start, and a fresh core after a log-in. The text helpers turn records into strings, so a
 * mismatch prints readable values.
 */
#include "Nft.Core.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "Lib.Config.h"
#include "Lib.Exceptions.h"
#include "Nft.Webhook.h"
#include "Queries.Core.h"
#include "ViewsFixture.h"

namespace {

using enum TNftCondition;

std::string Text(const TNftCreated& nft) {
  return std::to_string(nft.NftID) + " " + nft.Name + " n" + std::to_string(nft.CurrentNumber) +
         (nft.CanCreateItem ? " create" : "") + (nft.IsUploading ? " uploading" : "");
}
std::string Text(const TNftItem& item) {
  return std::to_string(item.ItemID) + " " + item.Name + (item.IsOwned ? " owned" : "") +
         (item.CanSend ? " send" : "") + (item.CanAvailable ? " available" : "") +
         (item.CanGoToMarketplace ? " market" : "") + " " + item.MarketRef;
}
template <typename T>
std::vector<std::string> Texts(const std::vector<T>& records) {
  std::vector<std::string> texts;
  for (const T& record : records) texts.push_back(Text(record));
  return texts;
}

// Every field of a record, so that records are compared whole.
std::string Dump(const TNftItem& r) {
  std::ostringstream out;
  // 21 significant digits tell apart any two floating-point values with up to 64 bits of mantissa,
  // so no small difference is rounded away. The flags at the end need no separator, as each prints
  // as one digit.
  out << std::setprecision(21) << r.NftID << '|' << r.ItemID << '|' << r.ItemNumber << '|' << r.Name << '|'
      << r.Description << '|' << r.Properties << '|' << r.DataFileID << '|' << r.DataFileName << '|'
      << r.DataFileSize << '|' << r.PromoFileID << '|' << r.CoverFileID << '|' << r.ImageFileID << '|'
      << r.OpenFileID << '|' << r.OpenFileName << '|' << r.ShareFileID << '|' << r.ShareFileName << '|'
      << r.DataURI << '|' << r.AuthorRoyalty << '|' << r.AuthorID << '|' << r.TotalSupply << '|'
      << r.TimeOwned << '|' << r.MarketRef << '|' << r.IsOwned << r.IsUploading << r.CanSend << r.CanDelete
      << r.CanAvailable << r.CanGoToMarketplace << r.CanShare << r.CanOpen;
  return out.str();
}
std::string Dump(const TNftMarket& r) {
  std::ostringstream out;
  out << std::setprecision(21) << r.NftID << '|' << r.ItemID << '|' << r.ItemNumber << '|' << r.Name << '|'
      << r.Description << '|' << r.Properties << '|' << r.DataFileID << '|' << r.DataFileName << '|'
      << r.PromoFileID << '|' << r.CoverFileID << '|' << r.ImageFileID << '|' << r.AuthorRoyalty << '|'
      << r.AuthorID << '|' << r.TotalSupply << '|' << r.TimeChange << '|' << r.DealerID << '|' << r.DealerName
      << '|' << r.BidNumber << '|' << r.Symbol << '|' << r.MinPrice << '|' << r.DealerBonus << '|'
      << r.AuctionPeriod << '|' << r.MarketRef << '|' << r.TimeBid << '|' << r.IsUploading << r.IsAvailabe
      << r.IsRequest << r.IsRejected << r.IsApproved << r.IsSale << r.IsSold << r.IsCancelled << r.IsOwned;
  return out.str();
}
template <typename T>
std::vector<std::string> Dumps(const std::vector<T>& records) {
  std::vector<std::string> dumps;
  for (const T& record : records) dumps.push_back(Dump(record));
  return dumps;
}

// The view as a plain rescan of every chain from the start makes it: the lists,
// the screen calls in order and the waits.
class TFullRescan {
 public:
  // Records is the core under test, asked for single records alone; which ids belong to a list,
  // their order and the calls are worked out here.
  TFullRescan(TBlockchain& db, TNftCore& records, int64_t account)
      : Db(db), Records(records), Account(account) {}

  // One scan in the order the calls are expected: created, owned, market, then UI.NftUpdated,
  // which comes even when no chain grew. A list is rebuilt and announced when its chain has grown,
  // and the rebuild goes over the ids from 1, leaving out record 0.
  void Update() {
    if (Db.NftChain()->Count() > CreatedCount) {
      Created.clear();
      bool appeared = false;
      for (int64_t id = 1; id < Db.NftChain()->Count(); ++id) {
        const auto nft = Db.NftChain()->Get(id);
        if (nft.Data.AuthorID != Account) continue;
        // A wait is met once: it is cleared on the match, so later scans do not announce the same
        // file again. ShowNftForged follows the list update, so the screen already has the NFT.
        if (WaitData != 0 && nft.Data.DataFileID == WaitData) {
          WaitData = 0;
          appeared = true;
        }
        Created.push_back(Text(Records.GetNftCreated(id)));
      }
      CreatedCount = Db.NftChain()->Count();
      Calls.push_back("UI.NftCreatedUpdate " + std::to_string(Created.size()));
      if (appeared) Calls.push_back("UI.ShowNftForged");
    }
    const int64_t states = Db.NftItemsStateChain()->Count();
    if (Db.NftOwnerChain()->Count() > OwnerCount) {
      Owned.clear();
      std::vector<std::string> received;
      std::string awaited;
      for (int64_t id = 1; id < states; ++id) {
        const auto state = Db.NftItemsStateChain()->Get(id);
        if (state.Data.OwnerID != Account) continue;
        const TNftItem item = Records.GetNftItem(id);
        Owned.push_back(Text(item));
        // The first scan that reads the owner chain announces no received item. Later,
        // LastOwnerBlock >= OwnerCount picks the items whose last transfer came after the previous
        // scan: with a count of 4 the blocks 0 to 3 were read, so block 4 is new.
        if (OwnerCount > 1 && state.Data.LastOwnerBlock >= OwnerCount) {
          received.push_back("UI.UpdateNftCreated " + std::to_string(item.NftID));
          // Items of the awaited NFT that arrive in one batch are gathered into one call; the wait
          // is cleared after the loop, not at the first item.
          if (item.NftID == WaitItem) awaited += (awaited.empty() ? "" : " ") + std::to_string(id);
        }
      }
      OwnerCount = Db.NftOwnerChain()->Count();
      Calls.push_back("UI.NftOwnedUpdate " + std::to_string(Owned.size()));
      Calls.insert(Calls.end(), received.begin(), received.end());
      if (!awaited.empty()) {
        WaitItem = 0;
        Calls.push_back("UI.ShowNftForgedItems " + awaited);
      }
    }
    if (Db.NftConditionsChain()->Count() > ConditionsCount) {
      Market.clear();
      for (int64_t id = 1; id < states; ++id) {
        const auto state = Db.NftItemsStateChain()->Get(id);
        // These calls are pushed during the scan and so come before UI.NftMarketUpdate, unlike the
        // received items, which follow UI.NftOwnedUpdate. Condition changes are told for items the
        // account owns now.
        if (ConditionsCount > 1 && state.Data.OwnerID == Account &&
            state.Data.LastConditionBlock >= ConditionsCount)
          Calls.push_back("UI.UpdateNftItem " + std::to_string(id));
        if (state.Data.ConditionCode == CONDITION_CODE_NONE) continue;
        // The account's own items are listed under any condition but NONE. Another's item is
        // listed when it is SOLD and its last transfer came from the account: the last owner
        // block's FromBlock leads to the block before it, whose owner must be the account. A
        // FromBlock of 0 means there was no earlier owner.
        if (state.Data.OwnerID != Account) {
          if (state.Data.ConditionCode != CONDITION_CODE_SOLD) continue;
          const int64_t previous = Db.NftOwnerChain()->Get(state.Data.LastOwnerBlock).Data.FromBlock;
          if (previous == 0 || Db.NftOwnerChain()->Get(previous).Data.OwnerID != Account) continue;
        }
        Market.push_back(id);
      }
      ConditionsCount = Db.NftConditionsChain()->Count();
      Calls.push_back("UI.NftMarketUpdate " + std::to_string(Market.size()));
    }
    Calls.push_back("UI.NftUpdated");
  }

  TBlockchain& Db;
  TNftCore& Records;
  int64_t Account;
  // A count of 1 stands for a chain with nothing but record 0, so 1 also marks a list that has not
  // been scanned yet.
  int64_t CreatedCount = 1, OwnerCount = 1, ConditionsCount = 1;
  int64_t WaitData = 0, WaitItem = 0;
  std::vector<std::string> Created, Owned;
  std::vector<int64_t> Market;
  std::vector<std::string> Calls;
};

class NftCoreTest : public testing::Test, public TLedgerFixture {
 protected:
  NftCoreTest() {
    Values.Open(Folder.File("values"));
    Viewer = Register("viewer@example.com", "pw", "", "key");
    Friend = Register("friend@example.com", "pw", "", "key");
    Dealer = Register("dealer@example.com", "pw", "", "key");
    AddContract(Dealer, "system://marketplace/art");
  }

  int64_t NewFile(int64_t owner, const std::string& name) { return AddFile(owner, name, 2048, {}); }

  TCallLog Log;
  TViewsUI UI{Log};
  TQueriesCore Queries{Db};
  TValuesStorage Values;
  int64_t Viewer = 0, Friend = 0, Dealer = 0;
};

TEST_F(NftCoreTest, RecordsOfCreatedOwnedAndMarketedItems) {
  const int64_t data = NewFile(Viewer, "cat.png");
  const int64_t promo = NewFile(Viewer, "cat-promo.mp4");
  const int64_t nft = Forge(Viewer, "Cat/1", data, promo, 0);
  const int64_t same = Forge(Viewer, "Same", NewFile(Viewer, "same.jpg"), 0, 0);
  const int64_t first = ForgeItem(nft, Viewer);
  const int64_t sold = ForgeItem(nft, Viewer);
  const int64_t other = ForgeItem(nft, Friend);
  // The number needs more than 32 bits: cut to them, 5,000,000,000 would read 705,032,704.
  const int64_t bid = AddBid(sold, Dealer, 5'000'000'000ULL);
  // The condition is set before the transfer, so the item leaves Viewer as sold and stays in
  // Viewer's market list with Friend as its owner.
  ChangeCondition(sold, CONDITION_CODE_SOLD, bid);
  ChangeOwner(sold, Friend);
  ChangeCondition(other, CONDITION_CODE_SALE, bid);

  TNftCore core(Db, Queries, Values, NftReportsTo(UI));
  core.SetAccount(Viewer);
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"UI.NftCreatedUpdate 2", "UI.NftOwnedUpdate 1",
                                                 "UI.NftMarketUpdate 1", "UI.NftUpdated"}))
      << "a first scan tells of nothing per item";
  ASSERT_EQ(UI.Created.size(), 2u);
  const TNftCreated& cat = UI.Created[0];
  EXPECT_EQ(cat.NftID, nft);
  EXPECT_EQ(cat.CurrentNumber, 3u);
  EXPECT_TRUE(cat.CanCreateItem);
  EXPECT_EQ(cat.DataFileName, "cat.png");
  // The slash is dropped from the name "Cat/1" to make a file name, and the extension comes from
  // the data file; the promo file is shared under ".promo" and its own extension.
  EXPECT_EQ(cat.OpenFileName, "Cat1.png");
  EXPECT_EQ(cat.ShareFileID, promo);
  EXPECT_EQ(cat.ShareFileName, "Cat1.promo.mp4");
  EXPECT_EQ(cat.ImageFileID, promo);
  EXPECT_TRUE(cat.CanShare);
  EXPECT_EQ(UI.Created[1].NftID, same);

  ASSERT_EQ(UI.Owned.size(), 1u);
  const TNftItem& item = UI.Owned[0];
  EXPECT_EQ(item.ItemID, first);
  EXPECT_EQ(item.Name, "Cat/1 #1") << "five items: numbered";
  EXPECT_TRUE(item.IsOwned && item.CanSend && item.CanAvailable && !item.CanGoToMarketplace);
  EXPECT_EQ(item.OpenFileID, data);
  EXPECT_EQ(item.DataFileSize, 2048);

  ASSERT_EQ(UI.Market.size(), 1u) << "the sold item; another's item on sale is not the account's";
  const TNftMarket& entry = UI.Market[0];
  EXPECT_EQ(entry.ItemID, sold);
  EXPECT_TRUE(entry.IsSold);
  EXPECT_FALSE(entry.IsOwned);
  EXPECT_EQ(entry.BidNumber, 5'000'000'000ULL) << "bid numbers keep their 64 bits";
  EXPECT_EQ(entry.DealerName, Queries.Contracts().GetMarketContract(Dealer, true).Name);
  EXPECT_EQ(entry.Symbol, "NUBX");

  const TNftItem others = core.GetNftItem(other);
  EXPECT_FALSE(others.IsOwned);
  EXPECT_EQ(others.OpenFileID, 0);
  EXPECT_TRUE(others.CanGoToMarketplace);
  EXPECT_EQ(core.GetNftCreated(same).ShareFileID, 0);
  EXPECT_THROW(core.GetNftItem(0), ERequireException);
  EXPECT_THROW(core.GetNftCreated(Db.NftChain()->Count()), ERequireException);

  core.SetAccount(0);
  EXPECT_THROW(core.SetWebhook("https://example.com/hook"), std::exception);
}

// Another account's log-in and a log-out each hand the screens the new
// account's lists, empty when it has none.
TEST_F(NftCoreTest, NoScreenKeepsThePreviousAccountsLists) {
  const int64_t nft = Forge(Viewer, "Cat", NewFile(Viewer, "cat.png"), 0, 0);
  const int64_t item = ForgeItem(nft, Viewer);
  ChangeCondition(item, CONDITION_CODE_SALE, 0);
  TNftCore core(Db, Queries, Values, NftReportsTo(UI));
  // The cast gives both elements one type, which the deduction of the braced list needs; 0 is the
  // log-out.
  for (const int64_t next : {Dealer, int64_t(0)}) {
    SCOPED_TRACE(next);
    core.SetAccount(Viewer);
    ASSERT_EQ(UI.Created.size(), 1u);
    ASSERT_EQ(UI.Owned.size(), 1u);
    ASSERT_EQ(UI.Market.size(), 1u);
    Log.Clear();
    core.SetAccount(next);
    EXPECT_TRUE(UI.Created.empty());
    EXPECT_TRUE(UI.Owned.empty());
    EXPECT_TRUE(UI.Market.empty());
    EXPECT_TRUE(Log.Has("UI.NftUpdated"));
  }
}

TEST_F(NftCoreTest, WaitsAndUploadFlags) {
  // Another's item, so that the first scan reads the owner chain.
  ForgeItem(Forge(Friend, "F", NewFile(Friend, "f.png"), 0, 0), Friend);
  TNftCore core(Db, Queries, Values, NftReportsTo(UI));
  core.SetAccount(Viewer);
  const int64_t data = NewFile(Viewer, "a.png");
  // The wait names the data file, since the NFT has no id before it is forged; the item wait below
  // names the NFT.
  core.SetWaitCreated(data);
  core.DoChangeUploadFiles({std::to_string(data), "junk"});
  const int64_t nft = Forge(Viewer, "A", data, 0, 0);
  Log.Clear();
  core.Update();
  EXPECT_EQ(Log.Count("UI.ShowNftForged"), 1);
  ASSERT_EQ(UI.Created.size(), 1u);
  EXPECT_TRUE(UI.Created[0].IsUploading);

  core.SetWaitCreatedItem(nft);
  const int64_t item = ForgeItem(nft, Viewer);
  Log.Clear();
  core.Update();
  EXPECT_TRUE(Log.Has("UI.UpdateNftCreated " + std::to_string(nft)));
  EXPECT_TRUE(Log.Has("UI.ShowNftForgedItems " + std::to_string(item)));
  Forge(Viewer, "B", NewFile(Viewer, "b.png"), 0, 0);
  core.Update();
  EXPECT_EQ(Log.Count("UI.ShowNftForged"), 0) << "waits are met once";

  Log.Clear();
  // The empty list ends the upload. A is told of it and B is not, as B's file was not in the list
  // before.
  core.DoChangeUploadFiles({});
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"UI.NftUploaded " + std::to_string(nft)}));
}

// Random NFT writes by three accounts, in batches; after each the view must
// equal the full rescan.
TEST_F(NftCoreTest, ReadingOnlyWhatWasAddedGivesWhatAFullRescanGives) {
  // A fixed seed gives the same draws on each run; mt19937's output is set by the C++ standard and
  // pick takes a plain remainder, so they are the same on other platforms too.
  std::mt19937 random(57);
  const int64_t accounts[] = {Viewer, Friend, Dealer};
  const auto pick = [&](int64_t n) { return int64_t(random() % uint64_t(n)); };
  TNftCore core(Db, Queries, Values, NftReportsTo(UI));
  core.SetAccount(Viewer);
  TFullRescan full(Db, core, Viewer);
  full.Update();
  for (int batch = 0; batch < 60; ++batch) {
    const int steps = 1 + int(pick(6));
    for (int step = 0; step < steps; ++step) {
      const int64_t nfts = Db.NftChain()->Count() - 1;
      const int64_t items = Db.NftItemsChain()->Count() - 1;
      const int64_t account = accounts[pick(3)];
      // Without an NFT the step has to forge one, and without an item it has to forge an item;
      // after that 0 to 2 pick their own case and both 3 and 4 fall to default, so about two steps
      // in five change a condition.
      switch (nfts == 0 ? 0 : items == 0 ? 1 : pick(5)) {
        case 0: {
          const int64_t file = NewFile(account, "f" + std::to_string(batch) + ".png");
          if (account == Viewer && pick(2) == 0) {
            core.SetWaitCreated(file);
            full.WaitData = file;
          }
          Forge(account, "N" + std::to_string(nfts + 1), file, pick(2) == 0 ? file : 0, 0);
          break;
        }
        case 1: {
          const int64_t nft = 1 + pick(nfts);
          if (Db.NftStateChain()->Get(nft).Data.LastItemNumber >= 5) break;
          // The wait may outlast the batch, since the item can go to another account; both sides
          // then keep it until Viewer receives one or a new wait replaces it.
          if (pick(3) == 0) {
            core.SetWaitCreatedItem(nft);
            full.WaitItem = nft;
          }
          ForgeItem(nft, account);
          break;
        }
        case 2: ChangeOwner(1 + pick(items), account); break;
        default: {
          const int64_t item = 1 + pick(items);
          const auto code = TNftCondition(pick(8));
          const int64_t bid = code == CONDITION_CODE_NONE || code == CONDITION_CODE_AVAILABLE
                                  ? 0
                                  : AddBid(item, Dealer, uint64_t(pick(1000)));
          ChangeCondition(item, code, bid);
        }
      }
    }
    Log.Clear();
    full.Calls.clear();
    // The core goes first, because the rescan asks it for the records.
    core.Update();
    full.Update();
    ASSERT_EQ(Log.Calls, full.Calls) << "batch " << batch;
    ASSERT_EQ(Texts(UI.Created), full.Created) << "batch " << batch;
    ASSERT_EQ(Texts(UI.Owned), full.Owned) << "batch " << batch;
    std::vector<int64_t> market;
    for (const TNftMarket& entry : UI.Market) market.push_back(entry.ItemID);
    ASSERT_EQ(market, full.Market) << "batch " << batch;
  }
  EXPECT_GT(UI.Market.size(), 0u);
  EXPECT_GT(UI.Owned.size(), 0u);
}

// The owned and market records are kept between scans and built again only
// for the items a batch names. After each batch (in which both chains grow)
// they equal the records a fresh log-in builds from every chain, also where
// something outside the item changed: the files uploading, a dealer's market
// contract, the account logged in.
TEST_F(NftCoreTest, KeptRecordsEqualThoseOfAFreshLogIn) {
  const int64_t data = NewFile(Viewer, "kept.png");
  const int64_t nft = Forge(Viewer, "Kept", data, NewFile(Viewer, "kept.mp4"), 0);
  const int64_t mine = ForgeItem(nft, Viewer);
  const int64_t offered = ForgeItem(nft, Viewer);
  const int64_t friends = ForgeItem(nft, Friend);
  const int64_t others = Forge(Friend, "Other", NewFile(Friend, "other.png"), 0, 0);
  const int64_t other = ForgeItem(others, Friend);
  // Touched after each step to make both chains grow; Friend keeps it, so it stays out of Viewer's
  // lists.
  const int64_t filler = ForgeItem(others, Friend);
  // A dealer whose market contract comes later.
  const int64_t late = Register("late@example.com", "pw", "", "key");
  // The request puts the item in Viewer's market list while the dealer has no contract to take a
  // name from.
  const int64_t offer = AddBid(offered, late, 7);
  ChangeCondition(offered, CONDITION_CODE_REQUEST, offer);
  TNftCore core(Db, Queries, Values, NftReportsTo(UI));
  core.SetAccount(Viewer);
  std::vector<std::string> uploads;

  struct TStep {
    const char* Name;
    std::function<void()> Change;
  };
  // The steps build on each other and run in this order: mine is sold and bought back, made
  // available and at last given away, while offered stays listed after its sale, so the market
  // list does not run empty.
  const TStep steps[] = {
      {"an item given to the viewer and taken back in one batch",
       [&] {
         ChangeOwner(friends, Viewer);
         ChangeOwner(friends, Friend);
       }},
      {"the viewer's item sold and bought back in one batch",
       [&] {
         ChangeCondition(mine, CONDITION_CODE_SOLD, AddBid(mine, Dealer, 1));
         ChangeOwner(mine, Friend);
         ChangeOwner(mine, Viewer);
       }},
      {"the viewer's offered item sold to another",
       [&] {
         ChangeCondition(offered, CONDITION_CODE_SOLD, offer);
         ChangeOwner(offered, Friend);
       }},
      {"an owned item's condition changing while its owner stays",
       [&] { ChangeCondition(mine, CONDITION_CODE_AVAILABLE, 0); }},
      {"a file of the viewer's NFT starting to upload",
       [&] {
         uploads = {std::to_string(data)};
         core.DoChangeUploadFiles(uploads);
       }},
      {"the dealer registering its market contract", [&] { AddContract(late, "system://marketplace/late"); }},
      {"the upload ending",
       [&] {
         uploads.clear();
         core.DoChangeUploadFiles(uploads);
       }},
      {"another account logging in, then the viewer again",
       [&] {
         // The change to other is read while Friend is logged in; Viewer's records must still
         // include it after the return.
         core.SetAccount(Friend);
         ChangeOwner(other, Viewer);
         core.Update();
         core.SetAccount(Viewer);
       }},
      {"the viewer's item given away", [&] { ChangeOwner(mine, Friend); }},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Change();
    // Each list is brought up to date only when its chain grew.
    ChangeOwner(filler, Friend);
    ChangeCondition(filler, CONDITION_CODE_NONE, 0);
    core.Update();
    TNftCore fresh(Db, Queries, Values, NftReportsTo(UI));
    // Set before the log-in, so the first scan already builds the records with the upload flags.
    fresh.DoChangeUploadFiles(uploads);
    fresh.SetAccount(Viewer);
    // The lists are taken from the cores themselves: both report to the same UI, which now holds
    // those of fresh.
    EXPECT_EQ(Dumps(core.NftOwned()), Dumps(fresh.NftOwned()));
    EXPECT_EQ(Dumps(core.NftMarket()), Dumps(fresh.NftMarket()));
    EXPECT_FALSE(core.NftMarket().empty());
  }
  // What is left at the front is offered, whose record was first built before its dealer had a
  // contract, so the name shows that it was built again.
  EXPECT_EQ(core.NftMarket().front().DealerName, "contract system://marketplace/late");
}

}  // namespace
