#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Blockchain.FullCheck.h"
#include "LedgerFixture.h"
#include "Lib.Folders.h"

namespace {

namespace fs = std::filesystem;

// The check on opening reads the last kDepth records of each chain: the
// databases below are "large" to it, and the records before those are old.
constexpr int64_t kDepth = 10;
// A step reads about this much: a chain takes several.
constexpr int64_t kStep = 4000;
// More steps than any database here needs; a check that takes them hangs.
constexpr int kMaxSteps = 10000;

// Flips the bits of the byte of `file` at `offset`.
void Flip(const std::string& file, int64_t offset) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekg(offset);
  const char byte = char(stream.get() ^ 0xFF);
  stream.seekp(offset);
  stream.put(byte);
}

// Two holdings, each with kDepth * 3 issues, the first one's all before the
// second one's, so that the first holding's balance is old; closed.
struct TLargeLedger {
  TLargeLedger() {
    Old = F.NewHolding(1, 1, "old");
    Recent = F.NewHolding(1, 1, "recent");
    for (int64_t holding : {Old, Recent})
      for (int n = 0; n < kDepth * 3; ++n) F.Transfer(0, holding, 1);
    Data = F.Db.DataPath();
    F.Db.Close();
  }
  // Opened as the program opens it, with the check's bounds lowered and its
  // progress written after every step.
  void Open() {
    F.Db.SetCheckBounds(0, kDepth, 1);
    F.Db.Open("testnet", Data, nullptr);
    F.Db.CheckOnOpen();
  }
  // Up to `steps` steps while `more` and the check is pending; the message of
  // a refusal, "no exception" when there was none.
  std::string Run(
      const std::function<bool()>& more = [] { return true; }, int steps = kMaxSteps) {
    return MessageOf([&] {
      for (int n = 0; n < steps && more() && F.Db.FullCheckStep(kStep); ++n) Before = FolderFiles(Data);
    });
  }
  std::string Progress() const { return Data + "/" + kFullCheckName; }

  TLedgerFixture F;
  int64_t Old = 0, Recent = 0;
  std::string Data;
  // The folder's files before the last step.
  std::map<std::string, std::string> Before;
};

TEST(FullCheck, FindsOldDamageThatTheCheckOnOpeningPassesAndRefusesTheDatabase) {
  const struct {
    const char* what;
    std::function<void(const TLargeLedger&)> damage;
    std::string chain;
    std::string fault;  // "" for any; the old holding's ID follows "token_id="
    bool rebuildable;
  } cases[] = {
      {"a bit flipped in an old transfer",
       [](const TLargeLedger& l) { Flip(l.Data + "/tokens-transfer", 112 * 5 + 60); }, "tokens-transfer",
       "tokens-transfer wrong previous hash", false},
      {"a bit flipped in an old master entry",
       [](const TLargeLedger& l) { Flip(l.Data + "/master", 104 * 5 + 60); }, "master", "", false},
      {"the balance of a holding last moved long ago changed",
       [](const TLargeLedger& l) { Flip(l.Data + "/tokens-state", 40 * l.Old + 16); }, "tokens-state",
       "invalid balance token_id=", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLargeLedger ledger;
    c.damage(ledger);
    ASSERT_NO_THROW(ledger.Open());
    ASSERT_TRUE(ledger.F.Db.FullCheckPending());
    const std::string refusal = ledger.Run();
    if (c.fault.ends_with('=')) {
      EXPECT_EQ(refusal, c.fault + std::to_string(ledger.Old));
    } else if (!c.fault.empty()) {
      EXPECT_EQ(refusal, c.fault);
    }
    // Refused as the check on opening refuses: the same damage, no chain to write to.
    ASSERT_NE(ledger.F.Db.Damage(), nullptr);
    EXPECT_EQ(ledger.F.Db.Damage()->Chain, c.chain);
    EXPECT_EQ(ledger.F.Db.Damage()->Rebuildable, c.rebuildable);
    EXPECT_FALSE(ledger.F.Db.FullCheckPending());
    EXPECT_EQ(MessageOf([&] { ledger.F.Db.TransferChain(); }), "blockchain not opened");
    ledger.F.Db.Close();
    EXPECT_EQ(FolderFiles(ledger.Data), ledger.Before);
  }
}

TEST(FullCheck, PassesASoundDatabaseAndLeavesNoProgressBehind) {
  TLargeLedger ledger;
  ledger.Open();
  EXPECT_EQ(ledger.Run(), "no exception");
  EXPECT_FALSE(ledger.F.Db.FullCheckPending());
  EXPECT_EQ(ledger.F.Db.Damage(), nullptr);
  EXPECT_FALSE(fs::exists(ledger.Progress()));
  EXPECT_NO_THROW(ledger.F.Transfer(0, ledger.Old, 1));
}

TEST(FullCheck, NothingIsLeftWhenTheCheckOnOpeningReadTheWholeDatabase) {
  TLargeLedger ledger;
  ledger.F.Db.Open("testnet", ledger.Data, nullptr);
  ledger.F.Db.CheckOnOpen();
  EXPECT_FALSE(ledger.F.Db.FullCheckPending());
}

TEST(FullCheck, WaitsWhileABatchHoldsUpdates) {
  TLargeLedger ledger;
  Flip(ledger.Data + "/tokens-transfer", 112 * 5 + 60);
  ledger.Open();
  ledger.F.Db.SetChainsCachedUpdates(true);
  EXPECT_EQ(ledger.Run([] { return true; }, 100), "no exception");
  EXPECT_TRUE(ledger.F.Db.FullCheckPending());
  ledger.F.Db.SetChainsCachedUpdates(false);
  EXPECT_EQ(ledger.Run(), "tokens-transfer wrong previous hash");
}

// A restart goes on from the progress file only while the file can be trusted:
// the check ran until it was past the data chains and the master entries, then
// both an old transfer (already checked) and an old balance (not yet) are damaged.
TEST(FullCheck, ARestartGoesOnFromTrustedProgressAndStartsOverOtherwise) {
  const struct {
    const char* what;
    std::function<void(const std::string& file)> change;
    std::string found;  // the damaged chain the check after the restart finds
  } cases[] = {
      {"the progress as it was written", [](const std::string&) {}, "tokens-state"},
      {"a garbled progress file", [](const std::string& file) { Flip(file, 20); }, "tokens-transfer"},
      {"a progress file cut short", [](const std::string& file) { fs::resize_file(file, 40); },
       "tokens-transfer"},
      {"progress of a master entry the chain does not hold",
       [](const std::string& file) {
         TFullCheckProgress progress = *DecodeFullCheckProgress(ReadFileBytes(file));
         progress.MasterHash.Data[0] ^= 1;
         const TBytes bytes = EncodeFullCheckProgress(progress);
         ReplaceFile(file, [&bytes](TStream& stream) { stream.WriteBuffer(bytes.data(), bytes.size()); });
       },
       "tokens-transfer"},
      {"progress past the end of its part",
       [](const std::string& file) {
         TFullCheckProgress progress = *DecodeFullCheckProgress(ReadFileBytes(file));
         progress.Position = 1'000'000;
         const TBytes bytes = EncodeFullCheckProgress(progress);
         ReplaceFile(file, [&bytes](TStream& stream) { stream.WriteBuffer(bytes.data(), bytes.size()); });
       },
       "tokens-transfer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLargeLedger ledger;
    ledger.Open();
    // The state chains follow the data chains and the master entries.
    const TBlockHash states = FullCheckChainTag(*ledger.F.Db.StateTokenChain());
    EXPECT_EQ(ledger.Run([&] {
      if (!fs::exists(ledger.Progress())) return true;
      const auto progress = DecodeFullCheckProgress(ReadFileBytes(ledger.Progress()));
      return !progress || !(progress->Chain == states);
    }),
              "no exception");
    ASSERT_TRUE(ledger.F.Db.FullCheckPending());
    ledger.F.Db.Close();
    Flip(ledger.Data + "/tokens-transfer", 112 * 5 + 60);
    Flip(ledger.Data + "/tokens-state", 40 * ledger.Old + 16);
    c.change(ledger.Progress());
    ledger.Open();
    ledger.Run();
    ASSERT_NE(ledger.F.Db.Damage(), nullptr);
    EXPECT_EQ(ledger.F.Db.Damage()->Chain, c.found) << ledger.F.Db.Damage()->Fault;
  }
}

}  // namespace
