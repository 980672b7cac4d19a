#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Blockchain.Journal.h"
#include "LedgerFixture.h"

namespace {

// A commit of "tokens-state" (one balance rewritten, one block appended) that
// a crash cut short after its chain writes: its journal is left in the file.
class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    F.BuildHistory();
    Before = F.DataFiles();
    TStateTokenChain& state = *F.Db.StateTokenChain();
    state.SetCachedUpdates(true);
    auto block = state.Get(F.History.BobAbc);
    block.Data.Amount = 1;
    state.Update(block.ID, block);
    auto added = state.NewBlock();
    state.Add(added);
    TCommitJournal journal(FileName);
    journal.Protect({&state});
    state.ApplyUpdates();
    state.SetCachedUpdates(false);
    journal.Abandon();
    After = F.DataFiles();
  }

  TLedgerFixture F;
  const std::string FileName = F.Folder.File("data/") + kCommitJournalName;
  std::map<std::string, std::string> Before, After;
};

TEST_F(Journal, ACrashedCommitIsUndoneAndItsJournalRemoved) {
  ASSERT_NE(Before, After);
  TCommitJournal journal(FileName);
  EXPECT_TRUE(journal.Rollback(F.Db.Chains()));
  EXPECT_EQ(F.DataFiles(), Before);
  EXPECT_FALSE(std::filesystem::exists(FileName));
  EXPECT_FALSE(journal.Rollback(F.Db.Chains()));
}

TEST_F(Journal, AnEntryCutShortEndsTheJournal) {
  // The saved balance is the last entry; without it only the count is undone.
  std::filesystem::resize_file(FileName, std::filesystem::file_size(FileName) - 1);
  TCommitJournal(FileName).Rollback(F.Db.Chains());
  EXPECT_EQ(size_t(F.Db.StateTokenChain()->Count()),
            Before.at("tokens-state").size() / sizeof(TStateTokenChain::TBlock));
  EXPECT_EQ(F.Db.StateTokenChain()->Get(F.History.BobAbc).Data.Amount, 1u);
}

TEST_F(Journal, AJournalThatDoesNotFitTheDatabaseIsKept) {
  std::vector<std::unique_ptr<TChain>> none;
  EXPECT_EQ(MessageOf([&] { TCommitJournal(FileName).Rollback(none); }),
            "commit journal names unknown chain tokens-state");
  EXPECT_TRUE(std::filesystem::exists(FileName));
  EXPECT_EQ(F.DataFiles(), After);
}

// A file appended to in a commit is cut back to its size before the commit,
// by the journal of the folder that knows it; one that does not keeps it.
TEST_F(Journal, ACrashedCommitCutsTheFileItAppendedTo) {
  const std::string journalName = F.Folder.File("data/file-journal");
  const std::string appended = F.Folder.File("data/appended");
  const auto append = [&](const std::string& text) { std::ofstream(appended, std::ios::app) << text; };
  append("abc");
  {
    TCommitJournal journal(journalName, TFileIO::Default(), {"appended"});
    journal.ProtectFile("appended");
    append("defg");
    journal.ProtectFile("appended");
    append("h");
    journal.Abandon();
  }
  EXPECT_EQ(MessageOf([&] { TCommitJournal(journalName).Rollback(F.Db.Chains()); }),
            "commit journal names unknown file appended");
  EXPECT_EQ(ReadFile(appended), "abcdefgh");
  EXPECT_TRUE(TCommitJournal(journalName, TFileIO::Default(), {"appended"}).Rollback(F.Db.Chains()));
  EXPECT_EQ(ReadFile(appended), "abc");
  EXPECT_FALSE(std::filesystem::exists(journalName));
}

}  // namespace
