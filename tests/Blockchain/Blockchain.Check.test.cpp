#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "LedgerFixture.h"

namespace {

namespace fs = std::filesystem;

// Rewrites `size` bytes of the file at `offset` with 0x5A.
void Overwrite(const std::string& file, int64_t offset, int64_t size) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekp(offset);
  stream << std::string(size_t(size), '\x5A');
}

// A database with a history, closed, damaged by `damage` in its folder, and
// opened again as the program opens it: Open, then the check.
struct TDamagedLedger {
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
  const struct {
    const char* what;
    std::function<void(const std::string&)> damage;
    std::string chain;
    std::string fault;
    bool rebuildable;
  } cases[] = {
      {"the last transfer record torn by 37 bytes",
       [](const std::string& data) {
         const std::string file = data + "/tokens-transfer";
         fs::resize_file(file, fs::file_size(file) - 37);
       },
       "tokens-transfer", "tokens-transfer ends in a block cut short", false},
      {"64 bytes of the master chain overwritten in the middle",
       [](const std::string& data) { Overwrite(data + "/master", 104 * 10 + 20, 64); }, "master",
       "master wrong previous hash", false},
      {"a zero-length transfer chain",
       [](const std::string& data) { fs::resize_file(data + "/tokens-transfer", 0); }, "tokens-transfer",
       "tokens-transfer has no initial block", false},
      {"a zero-length tokens-state",
       [](const std::string& data) { fs::resize_file(data + "/tokens-state", 0); }, "tokens-state",
       "tokens-state has no initial block", true},
      {"the last transfer cut whole: its master entry names it still",
       [](const std::string& data) {
         const std::string file = data + "/tokens-transfer";
         fs::resize_file(file, fs::file_size(file) - 112);
       },
       "master", "", false},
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
      ASSERT_NE(ledger.F.Db.Damage(), nullptr);
      EXPECT_EQ(ledger.F.Db.Damage()->Chain, c.chain);
    }
    // Refused, it holds no chain to write to.
    EXPECT_TRUE(ledger.F.Db.Opened());
    EXPECT_EQ(MessageOf([&] { ledger.F.Db.TransferChain(); }), "blockchain not opened");
    EXPECT_EQ(MessageOf([&] { ledger.F.Db.Reindex(); }), "blockchain not opened");
    ledger.F.Db.Close();
    EXPECT_EQ(FolderFiles(ledger.Data), ledger.Damaged);
  }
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
    EXPECT_EQ(FolderFiles(data), before);
    EXPECT_NO_THROW(f.Db.TransferChain()->Count());
  }
}

TEST(CheckOnOpen, ARebuildMendsDamagedStateChains) {
  // The state as the sound database holds it.
  TLedgerFixture sound;
  sound.BuildWideHistory();
  const auto expected = sound.DataFiles();
  for (const char* state : {"tokens-state", "staking-state", "nft-items-state"}) {
    SCOPED_TRACE(state);
    TDamagedLedger ledger([state](const std::string& data) { fs::resize_file(data + "/" + state, 0); });
    EXPECT_THROW(ledger.F.Db.CheckOnOpen(), EChainDamaged);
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
  transfer.Data.Tkn[1].TokenID = 99;
  f.AddWithMaster(*f.Db.TransferChain(), 7, transfer);
  const std::string data = f.Db.DataPath();
  f.Db.Close();
  fs::resize_file(data + "/tokens-state", 0);
  f.Db.Open("testnet", data, nullptr);
  EXPECT_THROW(f.Db.CheckOnOpen(), EChainDamaged);
  EXPECT_THROW(f.Db.RebuildStates(), EInOutError);
  ASSERT_NE(f.Db.Damage(), nullptr);
  EXPECT_EQ(f.Db.Damage()->Chain, "tokens-state");
  EXPECT_EQ(MessageOf([&] { f.Db.TransferChain(); }), "blockchain not opened");
}

TEST(CheckOnOpen, OnlyRebuildableDamageIsRebuilt) {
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
  const std::string aside = ledger.F.Db.SetAside();
  EXPECT_FALSE(ledger.F.Db.Opened());
  ASSERT_EQ(aside.rfind(ledger.Data + ".damaged-", 0), 0u) << aside;
  EXPECT_EQ(FolderFiles(aside), ledger.Damaged);
  EXPECT_TRUE(fs::exists(ledger.Data + "-parts" + aside.substr(ledger.Data.size()) + "/1-10000"));
  EXPECT_FALSE(fs::exists(ledger.Data));
  EXPECT_FALSE(fs::exists(ledger.Data + "-parts"));
  // The next opening starts the chain anew, and the folder aside is no longer locked.
  ledger.F.Db.Open("testnet", ledger.Data, nullptr);
  EXPECT_NO_THROW(ledger.F.Db.CheckOnOpen());
  EXPECT_EQ(ledger.F.Db.MasterChain()->Count(), 1);
  int lock = kNoDataDirectoryLock;
  EXPECT_TRUE(LockDataDirectory(aside, lock));
  UnlockDataDirectory(lock);
}

}  // namespace
