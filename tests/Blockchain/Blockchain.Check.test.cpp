/*
 * Tests what the check after Open does with a damaged database: refuse it, roll a torn tail back,
 * or pass it untouched. Each test builds a history, closes the database, changes its files on the
 * disk, opens it again and calls CheckOnOpen. A refusal is thrown as EChainDamaged and also kept
 * in Damage(), and until it is resolved the chains cannot be reached. The ways out are tested
 * after that: RebuildStates for state chains, RollBack for a tail too long to cut unasked, and
 * SetAside for the whole folder. Snapshots of the folder show what each step wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "LedgerFixture.h"

namespace {

namespace fs = std::filesystem;

// Rewrites `size` bytes of the file at `offset` with 0x5A.
void Overwrite(const std::string& file, int64_t offset, int64_t size) {
  // Opening for input and output together keeps the existing content; output alone would empty the
  // file. The length stays the same as long as the range lies inside the file.
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekp(offset);
  stream << std::string(size_t(size), '\x5A');
}

// A database with a history, closed, damaged by `damage` in its folder, and
// opened again as the program opens it: Open, then the check.
struct TDamagedLedger {
  // The database is closed before the damage is done, and the snapshot is taken before it is
  // opened again, so a later comparison with Damaged also catches anything that Open itself
  // writes.
  explicit TDamagedLedger(const std::function<void(const std::string& data)>& damage) {
    F.BuildWideHistory();
    Data = F.Db.DataPath();
    F.Db.Close();
    damage(Data);
    Damaged = FolderFiles(Data);
    F.Db.Open("testnet", Data, nullptr);
  }
  // The message of the check's refusal, "no exception" when it passes.
  std::string Check() {
    return MessageOf([this] { F.Db.CheckOnOpen(); });
  }

  TLedgerFixture F;
  std::string Data;
  std::map<std::string, std::string> Damaged;
};

TEST(CheckOnOpen, RefusesEachDamagedDatabaseAndWritesNothingToIt) {
  // The offsets are block size times block index plus a place inside the block: 104 * 10 + 20 is
  // byte 20 of master block 10, and 64 bytes from there stay within that block. The same damage
  // can differ in its remedy: an emptied tokens-state can be rebuilt, a deleted one is refused as
  // not rebuildable.
  const struct {
    const char* what;
    std::function<void(const std::string&)> damage;
    std::string chain;
    std::string fault;
    bool rebuildable;
  } cases[] = {
      {"64 bytes of the master chain overwritten in the middle",
       [](const std::string& data) { Overwrite(data + "/master", 104 * 10 + 20, 64); }, "master",
       "master wrong previous hash", false},
      {"a zero-length transfer chain",
       [](const std::string& data) { fs::resize_file(data + "/tokens-transfer", 0); }, "tokens-transfer",
       "tokens-transfer has no initial block", false},
      {"a zero-length tokens-state",
       [](const std::string& data) { fs::resize_file(data + "/tokens-state", 0); }, "tokens-state",
       "tokens-state has no initial block", true},
      {"the master chain deleted", [](const std::string& data) { fs::remove(data + "/master"); }, "master",
       "master is missing", false},
      {"a data chain deleted", [](const std::string& data) { fs::remove(data + "/tokens-transfer"); },
       "tokens-transfer", "tokens-transfer is missing", false},
      {"a state chain deleted", [](const std::string& data) { fs::remove(data + "/tokens-state"); },
       "tokens-state", "tokens-state is missing", false},
      {"a transfer in the middle overwritten: the transfers after it no longer link",
       [](const std::string& data) { Overwrite(data + "/tokens-transfer", 112 * 2 + 8, 32); },
       "tokens-transfer", "tokens-transfer wrong previous hash", false},
      {"a balance changed by hand",
       [](const std::string& data) { Overwrite(data + "/tokens-state", 40 * 3 + 16, 1); }, "tokens-state",
       "invalid balance token_id=3", true},
      {"a state record that does not carry its index",
       [](const std::string& data) { Overwrite(data + "/accounts-state", 48 * 2, 1); }, "accounts-state",
       "accounts-state wrong block index", true},
      {"the never rebuilt locked amounts damaged",
       [](const std::string& data) { fs::resize_file(data + "/tokens-locked", 32 + 5); }, "tokens-locked",
       "tokens-locked ends in a block cut short", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TDamagedLedger ledger(c.damage);
    // Caught by hand and not with EXPECT_THROW, because the damage carried by the exception is
    // compared field by field.
    try {
      ledger.F.Db.CheckOnOpen();
      ADD_FAILURE() << "not refused";
    } catch (const EChainDamaged& e) {
      EXPECT_EQ(e.Code(), kPanicCorruptedChain);
      EXPECT_EQ(e.Damage().Chain, c.chain);
      if (!c.fault.empty()) {
        EXPECT_EQ(e.Damage().Fault, c.fault);
      }
      EXPECT_EQ(e.Damage().Rebuildable, c.rebuildable);
      // The database remembers the damage after the exception is gone; RebuildStates and RollBack
      // work on a database in this state.
      ASSERT_NE(ledger.F.Db.Damage(), nullptr);
      EXPECT_EQ(ledger.F.Db.Damage()->Chain, c.chain);
    }
    // Refused, it holds no chain to write to.
    EXPECT_TRUE(ledger.F.Db.Opened());
    // Opened() stays true after a refusal, so it does not tell whether the chains can be used;
    // access to a chain and Reindex fail as if nothing were open.
    EXPECT_EQ(MessageOf([&] { ledger.F.Db.TransferChain(); }), "blockchain not opened");
    EXPECT_EQ(MessageOf([&] { ledger.F.Db.Reindex(); }), "blockchain not opened");
    ledger.F.Db.Close();
    EXPECT_EQ(FolderFiles(ledger.Data), ledger.Damaged);
  }
}

// The bytes of `file` in `files` from `offset` on, as the file of a roll-back
// keeps them: after a line "<name> <offset> <length>".
std::string KeptPart(const std::map<std::string, std::string>& files, const std::string& file,
                     size_t offset) {
  // For a record of 112 bytes torn by 37 the remaining 75 bytes are kept, so the line before them
  // ends in 75.
  const std::string cut = files.at(file).substr(offset);
  return file + " " + std::to_string(offset) + " " + std::to_string(cut.size()) + "\n" + cut;
}

// The one file beside `data` that a roll-back kept; empty when there is none or more.
std::string KeptFile(const std::string& data) {
  // Looks in the parent folder for names that start with the folder's own name and
  // ".rolled-back-". More than one match gives an empty string, so a file left over from an
  // earlier case would make the comparison fail.
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(fs::path(data).parent_path()))
    if (entry.path().filename().string().rfind(fs::path(data).filename().string() + ".rolled-back-", 0) == 0)
      kept.push_back(entry.path());
  if (kept.size() != 1) return {};
  std::ifstream stream(kept[0], std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

TEST(CheckOnOpen, RollsATornTailBackToTheLastWholeMasterEntry) {
  // A history whose last request is a transfer; the chains as they were before it and after it.
  TLedgerFixture f;
  f.BuildWideHistory();
  const std::string data = f.Db.DataPath();
  // Bob's balance on both sides of the last transfer tells later whether the state chain follows
  // the data chains after a roll-back.
  const TAmount bobBefore = f.Db.StateTokenChain()->Get(f.History.BobAbc).Data.Amount;
  const auto before = f.DataFiles();
  f.Transfer(f.History.AliceAbc, f.History.BobAbc, 100);
  const TAmount bobAfter = f.Db.StateTokenChain()->Get(f.History.BobAbc).Data.Amount;
  f.Db.Close();
  const auto after = FolderFiles(data);
  // The sizes before the last transfer are also the offsets at which its record and its master
  // entry begin, and therefore where a roll-back has to cut.
  const size_t transfers = before.at("tokens-transfer").size(), entries = before.at("master").size();
  // Changes a file's length by a signed number of bytes: a negative one tears the tail off, a
  // positive one appends zero bytes.
  const auto resize = [&data](const char* file, int64_t by) {
    fs::resize_file(data + "/" + file, uintmax_t(int64_t(fs::file_size(data + "/" + file)) + by));
  };
  // A transfer and its master entry stand or fall together: when either is torn or gone, what is
  // left of the other is cut too, and one block counts as rolled back. Appended zero bytes are cut
  // without counting as blocks, and the last transfer stays. In the last case 260 bytes are two
  // and a half entries of 104.
  const struct {
    const char* what;
    std::function<void()> damage;
    bool lastTransferKept;
    int64_t blocks;
    std::vector<std::pair<std::string, size_t>> kept;  // each chain cut, from which offset
  } cases[] = {
      {"the last transfer record torn by 37 bytes",
       [&] { resize("tokens-transfer", -37); },
       false,
       1,
       {{"master", entries}, {"tokens-transfer", transfers}}},
      {"the last transfer record gone whole: its master entry names it still",
       [&] { resize("tokens-transfer", -112); },
       false,
       1,
       {{"master", entries}}},
      {"the master's last entry torn by 50 bytes",
       [&] { resize("master", -50); },
       false,
       1,
       {{"master", entries}, {"tokens-transfer", transfers}}},
      {"the master's last entry gone whole: the transfer is named by none",
       [&] { resize("master", -104); },
       false,
       1,
       {{"tokens-transfer", transfers}}},
      {"three records of zero bytes after the last transfer",
       [&] { resize("tokens-transfer", 3 * 112); },
       true,
       0,
       {{"tokens-transfer", transfers + 112}}},
      {"two records and a half of zero bytes after the last master entry",
       [&] { resize("master", 260); },
       true,
       0,
       {{"master", entries + 104}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the sound files back, since the case before has cut them.
    WriteFolderFiles(data, after);
    c.damage();
    // Taken before the check, because the bytes it cuts can afterwards be found only here and in
    // the kept file.
    const auto damaged = FolderFiles(data);
    // A cached part that reaches past the entries that stay.
    fs::create_directories(data + "-parts");
    std::ofstream(data + "-parts/1-10000") << "part";
    f.Db.Open("testnet", data, nullptr);
    // A short tail is repaired inside the check itself, without a refusal; RolledBack() is the
    // only sign of it to the caller.
    EXPECT_EQ(MessageOf([&] { f.Db.CheckOnOpen(); }), "no exception");
    ASSERT_NE(f.Db.RolledBack(), nullptr);
    EXPECT_EQ(f.Db.RolledBack()->Blocks, c.blocks);
    EXPECT_EQ(MessageOf([&] { f.Db.Validate(); }), "no exception");
    EXPECT_EQ(f.Db.StateTokenChain()->Get(f.History.BobAbc).Data.Amount,
              c.lastTransferKept ? bobAfter : bobBefore);
    const auto& expected = c.lastTransferKept ? after : before;
    const auto rolledBack = f.DataFiles();
    // The first two chains are the ones that may be cut; the other two have no part in the
    // transfer and must come through unchanged.
    for (const char* chain : {"tokens-transfer", "master", "accounts", "nft-items"})
      EXPECT_EQ(rolledBack.at(chain), expected.at(chain)) << chain;
    // Every byte cut is kept beside the folder.
    std::string kept;
    for (const auto& [chain, offset] : c.kept) kept += KeptPart(damaged, chain, offset);
    EXPECT_EQ(KeptFile(data), kept);
    EXPECT_EQ(f.Db.RolledBack()->Kept.rfind(data + ".rolled-back-", 0), 0u) << f.Db.RolledBack()->Kept;
    EXPECT_FALSE(fs::exists(data + "-parts/1-10000"));
    // Removed so that KeptFile finds exactly one file in the next case.
    fs::remove(f.Db.RolledBack()->Kept);
    // Opened again, the chain is sound as it is.
    f.Db.Open("testnet", data, nullptr);
    EXPECT_EQ(MessageOf([&] { f.Db.CheckOnOpen(); }), "no exception");
    // The report belongs to one opening: an opening that cut nothing has none.
    EXPECT_EQ(f.Db.RolledBack(), nullptr);
    f.Db.Close();
  }
}

TEST(CheckOnOpen, AMasterBehindItsDataChainsByMoreThanATornTailIsRefusedUntilRolledBackOnRequest) {
  TLedgerFixture f;
  f.BuildWideHistory();
  const std::string data = f.Db.DataPath();
  const TAmount bobBefore = f.Db.StateTokenChain()->Get(f.History.BobAbc).Data.Amount;
  const auto before = f.DataFiles();
  // One more than the check rolls back by itself, the smallest tail that it has to refuse.
  const int64_t more = kMaxRolledBackBlocks + 1;
  for (int64_t i = 0; i < more; ++i) f.Transfer(f.History.AliceAbc, f.History.BobAbc, 1);
  // Block IDs start at 0, so the last one is Count() - 1. The fault names this last transfer, not
  // the first one without an entry.
  const int64_t lastTransfer = f.Db.TransferChain()->Count() - 1;
  f.Db.Close();
  // The master put back from a copy made before those transfers.
  std::ofstream(data + "/master", std::ios::binary | std::ios::trunc) << before.at("master");
  const auto damaged = FolderFiles(data);
  f.Db.Open("testnet", data, nullptr);
  try {
    f.Db.CheckOnOpen();
    ADD_FAILURE() << "not refused";
  } catch (const EChainDamaged& e) {
    EXPECT_EQ(e.Damage().Chain, "master");
    EXPECT_EQ(e.Damage().Fault,
              "tokens-transfer block " + std::to_string(lastTransfer) + " is named by no master entry");
    // The refusal says how many blocks a roll-back would remove, so that the caller can decide
    // before anything is cut.
    EXPECT_EQ(e.Damage().RollBackBlocks, more);
    EXPECT_FALSE(e.Damage().Rebuildable);
  }
  // Until the roll-back is asked for, the folder stays byte for byte as it was and no kept file
  // appears.
  EXPECT_EQ(FolderFiles(data), damaged);
  EXPECT_EQ(KeptFile(data), "");
  // Asked for, the roll-back cuts what no entry names.
  f.Db.RollBack();
  EXPECT_EQ(f.Db.Damage(), nullptr);
  ASSERT_NE(f.Db.RolledBack(), nullptr);
  EXPECT_EQ(f.Db.RolledBack()->Blocks, more);
  EXPECT_EQ(MessageOf([&] { f.Db.Validate(); }), "no exception");
  EXPECT_EQ(f.Db.StateTokenChain()->Get(f.History.BobAbc).Data.Amount, bobBefore);
  EXPECT_EQ(f.DataFiles().at("tokens-transfer"), before.at("tokens-transfer"));
  // Only the transfers are cut and kept; the old master is whole and already ends at the right
  // entry.
  EXPECT_EQ(KeptFile(data), KeptPart(damaged, "tokens-transfer", before.at("tokens-transfer").size()));
  // With the damage resolved there is nothing left to cut, and a second call is refused instead of
  // being ignored.
  EXPECT_EQ(MessageOf([&] { f.Db.RollBack(); }), "no tail to roll back");
}

TEST(CheckOnOpen, PassesASoundDatabaseAsItIs) {
  const struct {
    const char* what;
    std::function<void(TLedgerFixture&)> build;
  } cases[] = {
      {"a fresh database", [](TLedgerFixture&) {}},
      {"a whole history", [](TLedgerFixture& f) { f.BuildWideHistory(); }},
      {"a history whose older blocks were discarded, before its discard is run again",
       [](TLedgerFixture& f) {
         f.BuildWideHistory();
         const auto config = nlohmann::json::parse(R"({"blockchain": {"discard": true}})");
         f.Db.Open("testnet", f.Folder.File("data"), &config);
         f.Db.Discard();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLedgerFixture f;
    c.build(f);
    const std::string data = f.Db.DataPath();
    f.Db.Close();
    const auto before = FolderFiles(data);
    f.Db.Open("testnet", data, nullptr);
    EXPECT_EQ(MessageOf([&] { f.Db.CheckOnOpen(); }), "no exception");
    EXPECT_EQ(f.Db.Damage(), nullptr);
    // Compared while the database is still open, so neither Open nor the check may write to a
    // sound folder, not even to one with gaps left by a discard.
    EXPECT_EQ(FolderFiles(data), before);
    EXPECT_NO_THROW(f.Db.TransferChain()->Count());
  }
}

TEST(CheckOnOpen, ARebuildMendsDamagedStateChains) {
  // The state as the sound database holds it.
  TLedgerFixture sound;
  // TDamagedLedger builds the same history, so the holdings and the bytes of the data chains can
  // be compared between the two databases.
  sound.BuildWideHistory();
  const auto expected = sound.DataFiles();
  for (const char* state : {"tokens-state", "staking-state", "nft-items-state"}) {
    SCOPED_TRACE(state);
    TDamagedLedger ledger([state](const std::string& data) { fs::resize_file(data + "/" + state, 0); });
    EXPECT_THROW(ledger.F.Db.CheckOnOpen(), EChainDamaged);
    // Allowed after the refusal, when the chains themselves cannot be reached yet; success clears
    // Damage() and opens the way to them.
    ledger.F.Db.RebuildStates();
    EXPECT_EQ(ledger.F.Db.Damage(), nullptr);
    EXPECT_EQ(MessageOf([&] { ledger.F.Db.Validate(); }), "no exception");
    const auto rebuilt = ledger.F.DataFiles();
    // Balances and stakes as before; the data chains untouched.
    EXPECT_EQ(ledger.F.Db.StateTokenChain()->Get(ledger.F.History.BobAbc).Data.Amount,
              sound.Db.StateTokenChain()->Get(sound.History.BobAbc).Data.Amount);
    for (const char* data : {"tokens-transfer", "master", "accounts", "staking"})
      EXPECT_EQ(rebuilt.at(data), expected.at(data)) << data;
  }
}

TEST(CheckOnOpen, ARebuildThatFailsLeavesTheDatabaseRefused) {
  TLedgerFixture f;
  f.BuildHistory();
  // A transfer to a holding the database does not have: no rebuild can replay it.
  auto transfer = f.Db.TransferChain()->NewBlock();
  // Written straight to the transfer chain and the master, so both link correctly and only a
  // replay of the transfer meets the missing holding 99.
  transfer.Data.Tkn[1].TokenID = 99;
  f.AddWithMaster(*f.Db.TransferChain(), 7, transfer);
  const std::string data = f.Db.DataPath();
  f.Db.Close();
  // Emptying a state chain is what makes the damage rebuildable, so that RebuildStates really
  // starts its replay.
  fs::resize_file(data + "/tokens-state", 0);
  f.Db.Open("testnet", data, nullptr);
  EXPECT_THROW(f.Db.CheckOnOpen(), EChainDamaged);
  EXPECT_THROW(f.Db.RebuildStates(), EInOutError);
  ASSERT_NE(f.Db.Damage(), nullptr);
  // The damage found by the check outlives the failed rebuild, and with it the refusal of access
  // to the chains.
  EXPECT_EQ(f.Db.Damage()->Chain, "tokens-state");
  EXPECT_EQ(MessageOf([&] { f.Db.TransferChain(); }), "blockchain not opened");
}

TEST(CheckOnOpen, OnlyRebuildableDamageIsRebuilt) {
  // Transfers are source data: state can be derived from them, but they cannot be derived from
  // state, so this damage has no rebuild.
  TDamagedLedger ledger([](const std::string& data) { fs::resize_file(data + "/tokens-transfer", 0); });
  EXPECT_THROW(ledger.F.Db.CheckOnOpen(), EChainDamaged);
  EXPECT_EQ(MessageOf([&] { ledger.F.Db.RebuildStates(); }), "no state to rebuild");
  ledger.F.Db.Close();
  EXPECT_EQ(FolderFiles(ledger.Data), ledger.Damaged);
}

TEST(CheckOnOpen, SettingAsideKeepsTheDamagedFolderAndStartsAnEmptyOne) {
  TDamagedLedger ledger([](const std::string& data) { Overwrite(data + "/master", 104 * 10 + 20, 64); });
  fs::create_directories(ledger.Data + "-parts");
  std::ofstream(ledger.Data + "-parts/1-10000") << "part";
  EXPECT_THROW(ledger.F.Db.CheckOnOpen(), EChainDamaged);
  // Returns the new path of the folder and closes the database, which has to be opened again
  // before further use.
  const std::string aside = ledger.F.Db.SetAside();
  EXPECT_FALSE(ledger.F.Db.Opened());
  ASSERT_EQ(aside.rfind(ledger.Data + ".damaged-", 0), 0u) << aside;
  EXPECT_EQ(FolderFiles(aside), ledger.Damaged);
  // The cached parts move along and get the same suffix: "data" becomes "data.damaged-x" and
  // "data-parts" becomes "data-parts.damaged-x". A new chain therefore cannot pick up parts of the
  // old one.
  EXPECT_TRUE(fs::exists(ledger.Data + "-parts" + aside.substr(ledger.Data.size()) + "/1-10000"));
  EXPECT_FALSE(fs::exists(ledger.Data));
  EXPECT_FALSE(fs::exists(ledger.Data + "-parts"));
  // The next opening starts the chain anew, and the folder aside is no longer locked.
  ledger.F.Db.Open("testnet", ledger.Data, nullptr);
  EXPECT_NO_THROW(ledger.F.Db.CheckOnOpen());
  // A count of 1 is the initial block alone, so nothing was carried over.
  EXPECT_EQ(ledger.F.Db.MasterChain()->Count(), 1);
  int lock = kNoDataDirectoryLock;
  // Succeeds only if the lock on the moved folder was given up; it is released again at once so
  // that the test leaves none behind.
  EXPECT_TRUE(LockDataDirectory(aside, lock));
  UnlockDataDirectory(lock);
}

}  // namespace
