#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "Blockchain.Journal.h"
#include "LedgerFixture.h"

namespace {

using TFiles = std::map<std::string, std::string>;

// A commit run again and again on the same starting database, each time cut
// short at another write; after the database is opened again it must hold
// exactly the files from before the commit or from after it.
class Commit : public ::testing::Test {
 protected:
  // Closes and opens the database of `f` again, with `files` in its folder when given.
  void Reopen(TLedgerFixture& f, const TFiles* files = nullptr) {
    f.Db.Close();
    if (files) WriteFolderFiles(f.Folder.File("data"), *files);
    f.Db.Open("testnet", f.Folder.File("data"), nullptr);
  }

  // Runs `prepare` then `commit` on a copy of `start` once without a fault, then
  // with the k-th write of `commit` failing, for every k; `keepFailing` makes
  // every later write fail too, so that the undo fails as well. `afterFailure`,
  // when given, runs right after each failed commit. `check`, when given,
  // judges the reopened database in place of the all-or-nothing test.
  using TCheck = std::function<void(TLedgerFixture&, const TFiles& before, const TFiles& after)>;
  void ExpectAllOrNothing(const TFiles& start, const std::function<void(TLedgerFixture&)>& prepare,
                          const std::function<void(TLedgerFixture&)>& commit, bool keepFailing,
                          const std::function<void(TLedgerFixture&)>& afterFailure = {},
                          const TCheck& check = {}) {
    TFaultyFileIO io;
    TFiles before, after;
    int writes = 0;
    {
      TLedgerFixture f(io);
      Reopen(f, &start);
      prepare(f);
      before = f.DataFiles();
      io.Writes = 0;
      commit(f);
      writes = io.Writes;
      Reopen(f);
      after = f.DataFiles();
    }
    ASSERT_NE(before, after);
    ASSERT_GT(writes, 2);
    for (int k = 1; k <= writes; ++k) {
      TLedgerFixture f(io);
      Reopen(f, &start);
      prepare(f);
      io.Writes = 0;
      io.FailWrite = k;
      io.WrittenBeforeFailure = size_t(k * 7);
      io.KeepFailing = keepFailing;
      EXPECT_THROW(commit(f), EInOutError) << "write " << k;
      io.FailWrite = 0;
      if (afterFailure) {
        SCOPED_TRACE("write " + std::to_string(k));
        afterFailure(f);
      }
      Reopen(f);
      const TFiles files = f.DataFiles();
      if (check) {
        SCOPED_TRACE("write " + std::to_string(k));
        check(f, before, after);
      } else {
        EXPECT_TRUE(files == before || files == after) << "write " << k;
      }
      EXPECT_FALSE(std::filesystem::exists(f.Folder.File("data/") + kCommitJournalName)) << "write " << k;
    }
  }

  // Producer A's database after BuildHistory, and the stream of the blocks of
  // a second batch.
  void Produce(TFiles& start, TBytes& stream) {
    TLedgerFixture a;
    a.BuildHistory();
    start = a.DataFiles();
    a.Db.RememberCount();
    a.BuildMoreHistory();
    a.Transfer(a.History.AliceAbc, a.History.CarolAbc, 5);
    a.Db.RangeEndToCount();
    TMemoryStream s;
    a.Db.WriteTo(s);
    stream = s.TakeBytes();
  }
};

void Import(TBlockchain& db, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  db.RememberCount();
  db.ReadFrom(stream);
  db.Reindex();
}

// New accounts and holdings, and rewrites of the balances and stakes of
// existing ones, waiting in the caches.
void CacheABatch(TLedgerFixture& f) {
  f.Db.SetChainsCachedUpdates(true);
  const int64_t dave = f.Register("dave@example.com", "dave-password", "dave phrase", "dave key");
  const int64_t daveAbc = f.NewHolding(dave, f.History.Abc, "DaveAbcHolding");
  f.Transfer(f.History.AliceAbc, daveAbc, 700);
  f.Transfer(f.History.AliceAbc, f.History.BobAbc, 10);
  f.Stake(f.History.BobAbc, 50, 10, 0);
  f.ChangeKey(f.History.Carol, "carol key 2");
}

void ExpectNothingCached(TBlockchain& db) {
  for (const auto& chain : db.Chains()) EXPECT_FALSE(chain->PendingUpdates()) << chain->DataName();
}

TEST_F(Commit, AFailedApplyUpdatesLeavesTheDatabaseWholeAtEveryWrite) {
  TLedgerFixture a;
  a.BuildHistory();
  const TFiles start = a.DataFiles();
  for (const bool keepFailing : {false, true}) {
    ExpectAllOrNothing(
        start,
        [&](TLedgerFixture& f) {
          f.History = a.History;
          f.Time = a.Time;
          CacheABatch(f);
        },
        [](TLedgerFixture& f) { f.Db.ApplyUpdates(); }, keepFailing,
        [](TLedgerFixture& f) {
          // No chain keeps any of the batch: applying again writes none of it.
          ExpectNothingCached(f.Db);
          f.Db.ApplyUpdates();
        });
  }
}

TEST_F(Commit, ABatchCachedWhileAnUndoIsPendingIsRefused) {
  TFaultyFileIO io;
  TLedgerFixture f(io);
  f.BuildHistory();
  CacheABatch(f);
  const TFiles before = f.DataFiles();
  // The third write tears a chain, and the undo fails too.
  io.Writes = 0;
  io.FailWrite = 3;
  io.KeepFailing = true;
  EXPECT_THROW(f.Db.ApplyUpdates(), EInOutError);
  io.FailWrite = 0;
  ASSERT_FALSE(f.DataFiles() == before);

  // This batch builds on blocks that the pending undo removes.
  auto account = f.Db.AccountChain()->NewBlock();
  f.AddWithMaster(*f.Db.AccountChain(), 1, account);
  EXPECT_EQ(MessageOf([&] { f.Db.ApplyUpdates(); }), "cached updates dropped: an earlier commit was undone");
  ExpectNothingCached(f.Db);
  EXPECT_TRUE(f.DataFiles() == before);
  f.Db.ApplyUpdates();
  EXPECT_TRUE(f.DataFiles() == before);
}

TEST_F(Commit, AFailedImportLeavesTheDatabaseWholeAtEveryWrite) {
  TFiles start;
  TBytes stream;
  Produce(start, stream);
  for (const bool keepFailing : {false, true})
    ExpectAllOrNothing(
        start, [](TLedgerFixture&) {}, [&](TLedgerFixture& f) { Import(f.Db, stream); }, keepFailing);
}

// A discard cut short at any write leaves every chain file as it was before or
// after, and the next discard completes it.
TEST_F(Commit, AFailedDiscardLeavesEveryChainWholeAtEveryWrite) {
  const nlohmann::json discardOn = nlohmann::json::parse(R"({"blockchain": {"discard": true}})");
  TFiles start;
  {
    TLedgerFixture a;
    a.BuildHistory();
    a.AddContract(a.History.Alice, "system://coin.games");
    const int64_t payments = a.AddContract(a.History.Alice, kPaymentsContractURI);
    for (int i = 0; i < 6; ++i) {
      a.SignIn(0, "nobody", kSignIntoUnknownAccount);
      a.ReportUpdate("node " + std::to_string(i), "/path");
      a.AddResult(i % 3 == 0 ? 1 : payments, a.History.Alice);
    }
    start = a.DataFiles();
  }
  const auto openDiscarding = [&](TLedgerFixture& f) {
    f.Db.Open("testnet", f.Folder.File("data"), &discardOn);
  };
  const auto discard = [](TLedgerFixture& f) { f.Db.Discard(); };
  for (const bool keepFailing : {false, true})
    ExpectAllOrNothing(start, openDiscarding, discard, keepFailing, {},
                       [&](TLedgerFixture& f, const TFiles& before, const TFiles& after) {
                         const TFiles files = f.DataFiles();
                         ASSERT_EQ(files.size(), before.size());
                         for (const auto& [name, content] : files)
                           EXPECT_TRUE(content == before.at(name) || content == after.at(name)) << name;
                         openDiscarding(f);
                         discard(f);
                         Reopen(f);
                         EXPECT_EQ(f.DataFiles(), after);
                       });
}

// Stops the process at its write numbered `StopAt`: tells the parent through
// `Pipe` and waits to be killed.
class TStoppingFileIO : public TFileIO {
 public:
  int StopAt = 0;
  int Pipe = -1;
  int Writes = 0;

  ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override {
    if (++Writes == StopAt) {
      const char stopped = 's';
      if (::write(Pipe, &stopped, 1) == 1)
        for (;;) ::pause();
    }
    return TFileIO::PWrite(fd, buffer, count, offset);
  }
};

// Runs `commit` in a child process, given the pipe its TStoppingFileIO tells
// through, and kills the child once it stopped; true when it stopped there.
bool KilledInCommit(const std::function<void(int pipe)>& commit) {
  int pipe[2];
  if (::pipe(pipe) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(pipe[0]);
    try {
      commit(pipe[1]);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(1);  // never stopped: the parent reports it
  }
  ::close(pipe[1]);
  pollfd stopped{pipe[0], POLLIN, 0};
  const bool inCommit = ::poll(&stopped, 1, 30000) == 1 && (stopped.revents & POLLIN);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipe[0]);
  return inCommit && WIFSIGNALED(status);
}

TEST_F(Commit, AnImportKilledAtAnyWriteIsUndoneAtOpen) {
  TFiles start;
  TBytes stream;
  Produce(start, stream);
  TTempFolder folder;
  const std::string data = folder.File("data");
  TFiles after;
  int writes = 0;
  {
    TStoppingFileIO io;
    WriteFolderFiles(data, start);
    TBlockchain db(io);
    db.Open("testnet", data, nullptr);
    io.Writes = 0;
    Import(db, stream);
    writes = io.Writes;
    db.Close();
    after = FolderFiles(data);
  }
  ASSERT_GT(writes, 2);
  for (int k = 1; k <= writes; ++k) {
    WriteFolderFiles(data, start);
    EXPECT_TRUE(KilledInCommit([&](int pipe) {
      TStoppingFileIO io;
      io.Pipe = pipe;
      TBlockchain db(io);
      db.Open("testnet", data, nullptr);
      io.StopAt = k;
      Import(db, stream);
    })) << "write "
        << k;

    TBlockchain db;
    db.Open("testnet", data, nullptr);
    db.Close();
    const TFiles files = FolderFiles(data);
    EXPECT_TRUE(files == start || files == after) << "write " << k;
  }
}

// A cached commit killed at any write is undone by the next Open, which leaves
// the journal clean: the commits after it go through.
TEST_F(Commit, CommitsGoOnAfterOpenUndidACommitKilledAtAnyWrite) {
  TLedgerFixture a;
  a.BuildHistory();
  const TFiles start = a.DataFiles();
  TStoppingFileIO io;
  TLedgerFixture f(io);
  f.History = a.History;
  f.Time = a.Time;
  const std::string data = f.Folder.File("data");
  Reopen(f, &start);
  io.Writes = 0;
  CacheABatch(f);
  f.Db.ApplyUpdates();
  const int writes = io.Writes;
  ASSERT_GT(writes, 2);
  for (int k = 1; k <= writes; ++k) {
    f.Db.Close();
    WriteFolderFiles(data, start);
    ASSERT_TRUE(KilledInCommit([&](int pipe) {
      io.Pipe = pipe;
      f.Db.Open("testnet", data, nullptr);
      io.Writes = 0;
      io.StopAt = k;
      CacheABatch(f);
      f.Db.ApplyUpdates();
    })) << "write "
        << k;

    f.Db.Open("testnet", data, nullptr);
    for (int i = 0; i < 10; ++i) {
      f.Db.SetChainsCachedUpdates(true);
      f.Transfer(f.History.AliceAbc, f.History.BobAbc, 1);
      EXPECT_NO_THROW(f.Db.ApplyUpdates()) << "write " << k << ", commit " << i;
      f.Db.SetChainsCachedUpdates(false);
    }
  }
}

}  // namespace
