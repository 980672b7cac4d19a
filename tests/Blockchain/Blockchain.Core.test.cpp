/*
 * Exercises TBlockchain, the object that opens a folder of chain files and runs operations over
 * all of them together. The fixture opens a database in a temporary folder; many tests then add
 * accounts as pairs of blocks in two chains and compare the block counts before and after.
 * Transactions need cached updates to be on: a start, optional nested savepoints, then a commit or
 * a rollback, with ApplyUpdates once no transaction is open. Other tests cover the folder lock,
 * chain lookups, thread ownership, ranges of new blocks and reading a boolean option from the
 * configuration.
 */
#include "Blockchain.Core.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Blockchain.Account.h"
#include "Blockchain.Master.h"
#include "ChainTestSupport.h"
#include "Lib.Types.h"
#include "MonitorTestSupport.h"

namespace fs = std::filesystem;

namespace {

class BlockchainCore : public ::testing::Test {
 protected:
  void SetUp() override { Db.Open("testnet", DataPath, nullptr); }

  // Counts of every chain, in Chains order.
  std::vector<int64_t> Counts() {
    std::vector<int64_t> counts;
    for (const auto& chain : Db.Chains()) counts.push_back(chain->Count());
    return counts;
  }

  // Adds one block to each of two chains, so a rollback that missed one of them would show in
  // Counts. The time serves as a mark: tests read it back from RegDate to tell which account was
  // kept.
  void AddAccount(int64_t time) {
    auto account = Db.AccountChain()->NewBlock();
    account.Status = 1;
    account.Data.RegDate.Data = time;
    account.TimeEvent.Data = time;
    Db.AccountChain()->Add(account);
    auto state = Db.StateAccountChain()->NewBlock();
    state.Status = 1;
    Db.StateAccountChain()->Add(state);
  }

  // The order of these members matters: DataPath is built from Folder, and Db, declared last, is
  // destroyed first, before the folder its files are in.
  TTempFolder Folder;
  std::string DataPath = Folder.File("data");
  TBlockchain Db;
};

TEST_F(BlockchainCore, OpenMakesEveryChainFileAndCloseForgetsThem) {
  EXPECT_TRUE(Db.Opened());
  EXPECT_EQ(Db.Network(), "testnet");
  EXPECT_EQ(Db.PartDataPath(), DataPath + "-parts");
  EXPECT_FALSE(Db.IsMainnet());
  ASSERT_FALSE(Db.Chains().empty());
  int64_t size = 0;
  for (const auto& chain : Db.Chains()) {
    // A new chain already holds one block, number 0, so the first added account gets number 1 and
    // makes the count 2.
    EXPECT_EQ(chain->Count(), 1) << chain->DataName();
    EXPECT_EQ(chain->ChainFileName(), DataPath + "/" + chain->DataName());
    size += fs::file_size(chain->ChainFileName());
  }
  EXPECT_EQ(Db.Size(), size);
  EXPECT_EQ(fs::file_size(Db.MasterChain()->ChainFileName()), 104u);

  Db.Close();
  EXPECT_FALSE(Db.Opened());
  EXPECT_EQ(Db.Network(), "");
  EXPECT_EQ(Db.DataPath(), "");
  EXPECT_TRUE(Db.Chains().empty());
  // A closed database hands out no chain.
  EXPECT_EQ(MessageOf([&] { Db.MasterChain(); }), "blockchain not opened");
  EXPECT_EQ(MessageOf([&] { Db.AccountChain()->Count(); }), "blockchain not opened");
  // Both calls must do no harm once the path is forgotten: the master file still exists
  // afterwards, so Delete on a closed database has not touched it.
  Db.Close();
  Db.Delete();
  EXPECT_TRUE(fs::exists(DataPath + "/master"));
}

TEST_F(BlockchainCore, ReopenKeepsTheBlocks) {
  AddAccount(100);
  // Opens again without a Close before it: the object is not stopped by its own folder lock. The
  // network name changes, the blocks stay.
  Db.Open("mainnet", DataPath, nullptr);
  EXPECT_TRUE(Db.IsMainnet());
  EXPECT_EQ(Db.AccountChain()->Count(), 2);
  EXPECT_EQ(Db.AccountChain()->Get(1).Data.RegDate.Data, 100);
}

TEST_F(BlockchainCore, OpenFailures) {
  TBlockchain second;
  try {
    second.Open("testnet", DataPath, nullptr);
    FAIL() << "a locked folder opened";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Message(), "data directory is locked \n\n" + DataPath);
    EXPECT_EQ(e.Code(), kPanicEnvironment);
  }
  // The refused open has set the path but registered no chain. Close still works in this state,
  // and the object can be used again for the next attempt.
  EXPECT_TRUE(second.Chains().empty());
  EXPECT_EQ(second.DataPath(), DataPath);
  second.Close();
  EXPECT_FALSE(second.Opened());

  std::ofstream(Folder.File("plain")) << "x";
  const std::string underFile = Folder.File("plain") + "/data";
  try {
    second.Open("testnet", underFile, nullptr);
    FAIL() << "a folder under a file opened";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Message(), "can't create data directory \n\n" + underFile);
    EXPECT_EQ(e.Code(), kPanicEnvironment);
  }

  // A lock file that cannot be opened stops the node with the real reason.
  const std::string lockless = Folder.File("lockless");
  // A directory takes the lock file's name, so it can't be opened as a file; that must not be
  // reported as a folder already in use.
  fs::create_directories(lockless + "/.lock");
  try {
    second.Open("testnet", lockless, nullptr);
    FAIL() << "a folder whose lock file cannot be opened opened";
  } catch (const EPanicException& e) {
    EXPECT_NE(e.Message().find(lockless + "/.lock"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Message().find("is locked"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Code(), kPanicEnvironment);
  }
}

TEST_F(BlockchainCore, DeleteRemovesChainFilesAndPartsButNotTheLock) {
  fs::create_directories(DataPath + "-parts/sub");
  std::ofstream(DataPath + "-parts/1-10000") << "part";
  // Not a chain's file, so Delete must leave it, while the parts folder goes with all it holds,
  // subfolders included.
  fs::create_directories(DataPath + "/keep");
  Db.Delete();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(DataPath)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".lock", "keep"}));
  EXPECT_FALSE(fs::exists(DataPath + "-parts"));
  EXPECT_FALSE(Db.Chains().empty());

  Db.Open("testnet", DataPath, nullptr);
  EXPECT_EQ(Db.MasterChain()->Count(), 1);
}

TEST_F(BlockchainCore, ChainLookups) {
  EXPECT_EQ(&Db.ChainByID(1), Db.AccountChain());
  EXPECT_EQ(&Db.ChainByID(15), Db.AddressAccountChain());
  // The state chains and the master chain share ID 0; the first registered wins.
  EXPECT_EQ(&Db.ChainByID(0), Db.StateAccountChain());
  EXPECT_EQ(&Db.ChainByDataName("master"), Db.MasterChain());
  EXPECT_EQ(&Db["accounts-keys"], Db.KeysAccountChain());

  const struct {
    std::function<void()> lookup;
    const char* message;
  } failures[] = {
      {[&] { Db.ChainByID(13); }, "unknown chain: 13"},
      {[&] { Db.ChainByID(-1); }, "unknown chain: -1"},
      {[&] { Db.ChainByDataName("Accounts"); }, "unknown chain: Accounts"},
      {[&] { Db.ChainByDataName(""); }, "unknown chain: "},
      {[&] { Db["accounts-state "]; }, "unknown chain: accounts-state "},
  };
  for (const auto& failure : failures) EXPECT_EQ(MessageOf(failure.lookup), failure.message);
}

TEST_F(BlockchainCore, AnotherThreadUsesTheDatabaseOnlyUnderItsMonitor) {
  if (!kCheckThreadOwnership) GTEST_SKIP() << "thread checks are compiled out";
  AddAccount(1);
  // Chains taken on the owner thread check the thread that uses them too.
  TAccountChain* accounts = Db.AccountChain();
  TStateAccountChain* states = Db.StateAccountChain();
  const std::vector<int64_t> before = Counts();
  const struct {
    const char* name;
    std::function<void()> access;
  } accesses[] = {
      {"typed chain", [&] { Db.AccountChain(); }},
      {"lookup", [&] { Db.ChainByDataName("accounts"); }},
      {"state", [&] { Db.Opened(); }},
      {"all chains", [&] { Db.SetChainsCachedUpdates(false); }},
      {"count", [&] { accounts->Count(); }},
      {"get", [&] { accounts->Get(1); }},
      {"walk",
       [&] {
         for ([[maybe_unused]] const auto& block : *accounts) {
         }
       }},
      {"add",
       [&] {
         auto block = accounts->NewBlock();
         accounts->Add(block);
       }},
      {"update", [&] { states->Update(1, states->NewBlock()); }},
  };
  for (const auto& access : accesses)
    EXPECT_EQ(OnAnotherThread([&] { return MessageOf(access.access); }),
              "chain database accessed from another thread without its monitor")
        << access.name;
  // Refused before anything changed.
  EXPECT_EQ(Counts(), before);
  EXPECT_EQ(states->Get(1).Status, 1);

  // These accesses now succeed, and the add and the update really change the chains, which is why
  // the comparison with the earlier counts comes before this loop.
  for (const auto& access : accesses)
    EXPECT_EQ(OnAnotherThread([&] {
                const std::lock_guard hold(Db.Monitor());
                return MessageOf(access.access);
              }),
              "no exception")
        << access.name;

  // The owner needs no monitor, but may not run beside a thread that holds it.
  EXPECT_EQ(MessageOf([&] { accounts->Get(1); }), "no exception");
  const THeldElsewhere elsewhere(Db.Monitor());
  EXPECT_EQ(MessageOf([&] { accounts->Get(1); }),
            "chain database accessed by its owner thread while another thread holds its monitor");
}

TEST_F(BlockchainCore, RollbackLeavesEveryCountAsItWas) {
  AddAccount(1);
  const std::vector<int64_t> before = Counts();
  Db.SetChainsCachedUpdates(true);
  EXPECT_TRUE(Db.CachedUpdates());
  Db.StartTransaction();
  AddAccount(2);
  AddAccount(3);
  // The first block, account 1 and the two uncommitted ones: 1 + 1 + 2 = 4. Counts inside a
  // transaction include its own blocks.
  EXPECT_EQ(Db.AccountChain()->Count(), 4);
  Db.RollbackTransaction();
  EXPECT_EQ(Counts(), before);
  Db.SetChainsCachedUpdates(false);
  EXPECT_EQ(Counts(), before);
}

TEST_F(BlockchainCore, ASavepointUndoesOnlyWhatFollowedIt) {
  Db.SetChainsCachedUpdates(true);
  Db.StartTransaction();
  AddAccount(1);
  const std::vector<int64_t> kept = Counts();
  const int64_t accounts = Db.AccountChain()->Count();
  Db.Savepoint();
  AddAccount(2);
  Db.RollbackToSavepoint();
  EXPECT_EQ(Counts(), kept);
  // Rolling back also uses the savepoint up, so there is none left to release. The transaction
  // itself goes on, and another savepoint can follow.
  EXPECT_EQ(MessageOf([&] { Db.ReleaseSavepoint(); }), "no savepoint");
  Db.Savepoint();
  AddAccount(3);
  Db.ReleaseSavepoint();
  Db.CommitTransaction();
  EXPECT_EQ(Db.AccountChain()->Count(), accounts + 1);
  Db.SetChainsCachedUpdates(false);
}

// Chains take part in the transaction from their first write on, at whatever
// savepoint depth that comes: each level still undoes exactly its own writes.
TEST_F(BlockchainCore, ChainsFirstWrittenInsideSavepointsAreUndoneLevelByLevel) {
  AddAccount(1);
  TStateAccountChain& states = *Db.StateAccountChain();
  // Block 1 starts with status 1 from AddAccount. It goes to 5 at the second savepoint level and
  // to 6 at the third; the first rollback gives 5, the release keeps 5, and the second rollback
  // gives 1.
  const auto status = [&] { return states.Get(1).Status; };
  Db.SetChainsCachedUpdates(true);
  const std::vector<int64_t> before = Counts();
  const int64_t accounts = Db.AccountChain()->Count();

  Db.StartTransaction();
  Db.Savepoint();
  AddAccount(2);  // both chains join two levels deep
  Db.Savepoint();
  auto state = states.Get(1);
  state.Status = 5;
  states.Update(1, state);
  Db.Savepoint();
  state.Status = 6;
  states.Update(1, state);
  Db.RollbackToSavepoint();
  EXPECT_EQ(status(), 5);
  // The release ends the second level without undoing it: its change now belongs to the first
  // level, so the next rollback takes it back along with account 2.
  Db.ReleaseSavepoint();
  EXPECT_EQ(status(), 5);
  Db.RollbackToSavepoint();
  EXPECT_EQ(status(), 1);
  EXPECT_EQ(Counts(), before);
  AddAccount(3);
  EXPECT_EQ(MessageOf([&] { Db.ReleaseSavepoint(); }), "no savepoint");
  Db.CommitTransaction();
  EXPECT_EQ(Db.AccountChain()->Count(), accounts + 1);

  // A record cached by the committed transaction gets it back when a later one rolls back.
  const std::vector<int64_t> committed = Counts();
  Db.StartTransaction();
  // Block 2 came with account 3 in the committed transaction, so the rollback must give back its
  // status 1 and not drop the block.
  state = states.Get(2);
  state.Status = 9;
  states.Update(2, state);
  Db.RollbackTransaction();
  EXPECT_EQ(states.Get(2).Status, 1);
  EXPECT_EQ(Counts(), committed);

  // The messages the chains' own transactions raise, in their order.
  EXPECT_EQ(MessageOf([&] { Db.Savepoint(); }), "transaction not started");
  EXPECT_EQ(MessageOf([&] { Db.RollbackTransaction(); }), "transaction not started");
  Db.StartTransaction();
  EXPECT_EQ(MessageOf([&] { Db.StartTransaction(); }), "transaction started");
  EXPECT_EQ(MessageOf([&] { Db.RollbackToSavepoint(); }), "no savepoint");
  EXPECT_EQ(MessageOf([&] { states.ApplyUpdates(); }), "transaction started");
  Db.CommitTransaction();
  Db.ApplyUpdates();
  // One chain without cached updates is enough to refuse the start. The refusal must leave no
  // other chain in a transaction, or the StartTransaction after caching is back on would report
  // "transaction started".
  states.SetCachedUpdates(false);
  EXPECT_EQ(MessageOf([&] { Db.StartTransaction(); }), "not cached updates");
  states.SetCachedUpdates(true);
  Db.StartTransaction();
  Db.CommitTransaction();
  Db.SetChainsCachedUpdates(false);
  EXPECT_EQ(Counts(), committed);
}

TEST_F(BlockchainCore, CommitAndApplyUpdatesWriteEveryChain) {
  Db.SetChainsCachedUpdates(true);
  Db.StartTransaction();
  AddAccount(7);
  Db.CommitTransaction();
  Db.StartTransaction();
  AddAccount(8);
  Db.RestartTransaction();  // drops 8, keeps the committed 7
  AddAccount(9);
  Db.CommitTransaction();
  EXPECT_EQ(MessageOf([&] { Db.CommitTransaction(); }), "transaction not started");
  Db.ApplyUpdates();
  Db.SetChainsCachedUpdates(false);

  TBlockchain reopened;
  // The first database has to let go of the folder lock before another object can open the same
  // folder.
  Db.Close();
  reopened.Open("testnet", DataPath, nullptr);
  ASSERT_EQ(reopened.AccountChain()->Count(), 3);
  EXPECT_EQ(reopened.AccountChain()->Get(1).Data.RegDate.Data, 7);
  EXPECT_EQ(reopened.AccountChain()->Get(2).Data.RegDate.Data, 9);
  EXPECT_EQ(reopened.StateAccountChain()->Count(), 3);
  // Account 9 took number 2, which the dropped account 8 had held: undone numbers are used again
  // without a gap.
  EXPECT_EQ(reopened.StateAccountChain()->Get(2).ID, 2);
}

TEST_F(BlockchainCore, OperationsOverAllChainsStopAtTheFirstFailure) {
  EXPECT_EQ(MessageOf([&] { Db.StartTransaction(); }), "not cached updates");
  Db.SetChainsCachedUpdates(true);
  Db.StartTransaction();
  EXPECT_EQ(MessageOf([&] { Db.ApplyUpdates(); }), "transaction started");
  Db.RollbackTransaction();
}

TEST_F(BlockchainCore, RangesMarkExactlyTheNewBlocks) {
  AddAccount(1);
  // The count is remembered after the account was added, so the range up to the present count is
  // empty in every chain.
  Db.RememberCount();
  Db.RangeEndToCount();
  for (const auto& chain : Db.Chains()) EXPECT_FALSE(chain->ExistRangeData()) << chain->DataName();

  Db.RememberCount();
  auto account = Db.AccountChain()->NewBlock();
  Db.AccountChain()->Add(account);
  Db.RangeEndToCount();
  for (const auto& chain : Db.Chains())
    EXPECT_EQ(chain->ExistRangeData(), chain.get() == Db.AccountChain()) << chain->DataName();
  // Blocks 0 and 1 were there when the count 2 was remembered, so the range is the one new block,
  // from 2 to 2.
  EXPECT_EQ(Db.AccountChain()->RangeStart(), 2);
  EXPECT_EQ(Db.AccountChain()->RangeEnd(), 2);

  // Forgetting the count moves the start to 0 and leaves the end alone, so even the master chain,
  // which gained no block, has a range.
  Db.ResetRememberCount();
  EXPECT_EQ(Db.AccountChain()->RangeStart(), 0);
  EXPECT_EQ(Db.AccountChain()->RangeEnd(), 2);
  EXPECT_EQ(Db.MasterChain()->RangeStart(), 0);
  EXPECT_TRUE(Db.MasterChain()->ExistRangeData());
}

// A missing key, a null and a path that goes on below a boolean or an array all give the default;
// a value that is there but is not a boolean throws. The number 1 and the text "true" are not
// converted.
TEST(GetConfigBool, ReadsTheDottedPath) {
  const auto config = nlohmann::json::parse(R"({
    "blockchain": {"discard": true, "off": false, "none": null, "count": 1, "text": "true"},
    "flat": true, "list": [true]
  })");
  const struct {
    const char* path;
    bool defaultValue;
    bool expected;
  } cases[] = {
      {"blockchain.discard", false, true}, {"blockchain.off", true, false},  {"blockchain.none", true, true},
      {"blockchain.absent", true, true},   {"absent.discard", false, false}, {"flat", false, true},
      {"flat.deeper", true, true},         {"list.discard", false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(GetConfigBool(config, c.path, c.defaultValue), c.expected) << c.path;

  for (const char* path : {"blockchain.count", "blockchain.text", "blockchain", "list"})
    EXPECT_THROW(GetConfigBool(config, path, false), EConvertError) << path;
}

TEST_F(BlockchainCore, OpenReadsTheDiscardOption) {
  EXPECT_FALSE(Db.Sparse());
  const auto on = nlohmann::json::parse(R"({"blockchain": {"discard": true}})");
  Db.Open("testnet", DataPath, &on);
  EXPECT_TRUE(Db.Sparse());
  // The option is read anew at Open: without the key it falls back to false, though the open
  // before had set it to true.
  const auto absent = nlohmann::json::parse(R"({"blockchain": {}})");
  Db.Open("testnet", DataPath, &absent);
  EXPECT_FALSE(Db.Sparse());
  const auto wrong = nlohmann::json::parse(R"({"blockchain": {"discard": "yes"}})");
  EXPECT_THROW(Db.Open("testnet", DataPath, &wrong), EConvertError);
}

}  // namespace
