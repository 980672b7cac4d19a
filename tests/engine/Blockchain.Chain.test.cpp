// The base chain, its cache and transactions, and the block stream, seen through
// the simplest concrete chain: a state chain of 24-byte records.
#include "Blockchain.Chain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "Blockchain.DynamicChain.h"
#include "ChainTestSupport.h"
#include "Lib.Exceptions.h"

namespace {

// The smallest useful payload: one number by which a test can tell whose write it reads back.
struct TPayload {
  int64_t Value;
};
using TChainT = TDynamicChain<TPayload>;
using TBlock = TChainT::TBlock;
// Sizes and cut points in the stream tests are worked out from this: an entry is 8 + 24 = 32
// bytes, and a stream of one entry with its end marker is 40.
static_assert(sizeof(TBlock) == 24);

// The ID stays 0 here, since the chain sets it when the block is added. A test that compares raw
// bytes has to fill it in itself.
TBlock Block(int64_t value) {
  TBlock b{};
  b.Data.Value = value;
  return b;
}

// Each test works in a temporary folder of its own on one chain file. Most build it with
// MakeChain, where index, ID and value agree, so a value read back tells which record it came from
// and whether it was rewritten.
class Chain : public ::testing::Test {
 protected:
  TTempFolder Folder;
  // Built from Folder, so it must stay declared after it: members are initialized in the order of
  // their declaration.
  std::string Path = Folder.File("tokens-transfer");

  // A chain of `count` records whose values are their indexes.
  std::unique_ptr<TChainT> MakeChain(int64_t count) {
    // The constructor supplies record 0 on a new file, so the loop adds from 1 and a count of 0 or
    // 1 adds nothing. On a file that already exists the records go behind those it holds, which is
    // why tests that loop over cases remove the file first.
    auto chain = std::make_unique<TChainT>(Path);
    for (int64_t i = 1; i < count; ++i) {
      TBlock b = Block(i);
      chain->Add(b);
    }
    return chain;
  }

  // The division drops a partial record at the end, so a test that looks for torn blocks must
  // compare the size in bytes too.
  int64_t FileRecords() const { return int64_t(std::filesystem::file_size(Path) / sizeof(TBlock)); }

  // Walks the chain with whatever bounds are set on it and checks on the way that the chain
  // reports the index of the block being visited.
  static std::vector<int64_t> Visit(TChainT& chain) {
    std::vector<int64_t> indexes;
    for (const TBlock& b : chain) {
      EXPECT_EQ(b.ID, chain.EnumerationIndex());
      indexes.push_back(b.ID);
    }
    return indexes;
  }
};

TEST_F(Chain, NewChainHasOneZeroRecordAndAClosedFile) {
  TChainT chain(Path);
  EXPECT_EQ(chain.DataName(), "tokens-transfer");
  EXPECT_EQ(chain.ChainFileName(), Path);
  // Record 0 is written by the constructor itself, before anything is added.
  EXPECT_EQ(std::filesystem::file_size(Path), sizeof(TBlock));
  EXPECT_EQ(chain.Count(), 1);
  // All 24 bytes are compared, so a stray value in any field of the stored block shows.
  const TBlock zero = chain.Get(0), expected = chain.NewBlock();
  EXPECT_EQ(std::memcmp(&zero, &expected, sizeof zero), 0);
  EXPECT_EQ(chain.OpenCount(), 0);
  EXPECT_FALSE(chain.Distributed());
  EXPECT_EQ(chain.ID(), 0);
}

TEST_F(Chain, FailedCreationLeavesNoFile) {
  TFaultyFileIO io;
  // The first write stops after 5 bytes. A leftover of that size would be taken for an existing
  // chain by the next constructor, which leaves existing files as they are.
  io.FailWrite = 1;
  io.WrittenBeforeFailure = 5;
  EXPECT_THROW(TChainT(Path, io), EInOutError);
  EXPECT_FALSE(std::filesystem::exists(Path));
  EXPECT_EQ(io.Opens, io.Closes);
}

TEST_F(Chain, ExistingFileIsLeftUntouched) {
  { std::ofstream(Path) << "not a chain, 29 bytes of text"; }
  TChainT chain(Path);
  EXPECT_EQ(std::filesystem::file_size(Path), 29u);
  // 29 bytes hold one whole 24-byte record; the 5 bytes behind it are not counted and not cut off
  // either.
  EXPECT_EQ(chain.Count(), 1);
}

TEST_F(Chain, CountGetExistsAndRanges) {
  auto chain = MakeChain(5);
  EXPECT_EQ(chain->Count(), 5);
  TBlock six = Block(6);
  // Add returns the index it used, here 5, the old count; the value 6 plays no part in it.
  EXPECT_EQ(chain->Add(six), 5);
  EXPECT_EQ(chain->Count(), 6);
  EXPECT_FALSE(chain->Exists(-1));
  EXPECT_FALSE(chain->Exists(6));
  EXPECT_TRUE(chain->Exists(5));
  // A failed TryGet must leave the caller's block as it was, which the 77 shows.
  TBlock untouched = Block(77);
  EXPECT_FALSE(chain->TryGet(6, untouched));
  EXPECT_EQ(untouched.Data.Value, 77);
  EXPECT_TRUE(chain->TryGet(2, untouched));
  EXPECT_EQ(untouched.Data.Value, 2);
  EXPECT_THROW(chain->Get(6), EInOutError);
  EXPECT_EQ(chain->OpenCount(), 0);

  // Both ends are included: 2 to 4 gives three blocks.
  const auto range = chain->GetRange(2, 4);
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range[2].Data.Value, 4);
  try {
    // 6 is the count and so one past the last index, 5.
    chain->GetRange(0, 6);
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "index out of count");
  }
  try {
    chain->GetRange(3, 2);
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "invalid index range");
  }
  // The calls that threw must not leave a hold on the file behind.
  EXPECT_EQ(chain->OpenCount(), 0);
}

TEST_F(Chain, RangeMarksWhatABatchAdded) {
  auto chain = MakeChain(13);
  chain->SetRangeStart(0);
  chain->SetRangeEnd(0);
  // The reset moves the start to the count, 13, where the next block will go, so the range is
  // empty until something is added.
  chain->RangeReset();
  EXPECT_EQ(chain->RangeStart(), 13);
  EXPECT_FALSE(chain->ExistRangeData());
  chain->SetRangeStart(10);
  chain->SetRangeEnd(0);
  // Including 10 and then 12 stretches the end to 12. Index 11 was never named but lies between
  // them, so three blocks come back.
  chain->RangeInclude(10);
  chain->RangeInclude(12);
  EXPECT_TRUE(chain->ExistRangeData());
  const auto range = chain->GetRange();
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range[0].ID, 10);
  EXPECT_EQ(range[2].ID, 12);
}

TEST_F(Chain, EnumerationBoundsAreUsedOnce) {
  auto chain = MakeChain(4);
  EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{0, 1, 2, 3}));
  // The start holds for one walk. The walk after it sets just an end and begins at 0 again.
  chain->SetEnumerationStartIndex(2);
  EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{2, 3}));
  // An end of 9 lies past the last index, 3, and is limited to it.
  chain->SetEnumerationEndIndex(9);
  EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{0, 1, 2, 3}));
  chain->SetEnumerationStartIndex(1);
  chain->SetEnumerationEndIndex(2);
  EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{1, 2}));
  // No block lies below index 0, however far below the start is.
  chain->SetEnumerationStartIndex(std::numeric_limits<int64_t>::min());
  chain->SetEnumerationEndIndex(1);
  EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{0, 1}));
  // Once a walk is over both bounds are back at 0, and an index of -1 means that no walk is
  // running.
  EXPECT_EQ(chain->EnumerationStartIndex(), 0);
  EXPECT_EQ(chain->EnumerationEndIndex(), 0);
  EXPECT_EQ(chain->EnumerationIndex(), -1);
  EXPECT_EQ(chain->OpenCount(), 0);
}

TEST_F(Chain, LeavingAnEnumerationReleasesItsHold) {
  auto chain = MakeChain(4);
  // The outer hold makes the count 1 and the loop's own hold makes it 2. Going back to 1 after the
  // break shows that the loop gave up its hold and no other.
  const TDefer outer = chain->OpenDefer();
  for (const TBlock& b : *chain) {
    EXPECT_EQ(chain->OpenCount(), 2);
    if (b.ID == 1) break;
  }
  EXPECT_EQ(chain->OpenCount(), 1);
  // The same must happen when an exception leaves the loop, where the hold is released as the
  // stack unwinds.
  try {
    for (const TBlock& b : *chain)
      if (b.ID == 2) throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(chain->OpenCount(), 1);
  EXPECT_EQ(chain->EnumerationIndex(), -1);
}

// A scan's keeper opens nothing itself: the first read opens the file, which
// then stays open for later reads until the last keeper goes.
TEST_F(Chain, KeepersHoldTheFileFromItsFirstOpenToTheirEnd) {
  auto chain = MakeChain(4);
  {
    const TDefer keeper = chain->HoldOnceOpened();
    EXPECT_EQ(chain->OpenCount(), 0);
    {
      // Two keepers and one read give a count of 1 and not 2: the keepers share a single hold,
      // while OpenDefer adds one of its own.
      const TDefer second = chain->HoldOnceOpened();
      EXPECT_EQ(chain->Get(2).Data.Value, 2);
      EXPECT_EQ(chain->OpenCount(), 1);
      const TDefer hold = chain->OpenDefer();
      EXPECT_EQ(chain->OpenCount(), 2);
    }
    // The inner keeper and the explicit hold are gone, but the outer keeper still keeps the file
    // open.
    EXPECT_EQ(chain->OpenCount(), 1);
    EXPECT_EQ(chain->Count(), 4);
    EXPECT_EQ(chain->OpenCount(), 1);
  }
  EXPECT_EQ(chain->OpenCount(), 0);
  // A keeper that saw no read leaves nothing open, and the next keeper starts afresh.
  { const TDefer idle = chain->HoldOnceOpened(); }
  // The idle keeper must not leave a request behind that would keep the file open after some later
  // read.
  EXPECT_EQ(chain->OpenCount(), 0);
  {
    const TDefer keeper = chain->HoldOnceOpened();
    chain->Get(1);
    EXPECT_EQ(chain->OpenCount(), 1);
  }
  EXPECT_EQ(chain->OpenCount(), 0);
}

// Blocks added while an enumeration runs are not visited; a rewrite ahead of it
// is seen even though the enumeration reads ahead.
TEST_F(Chain, EnumerationSeesWritesMadeDuringIt) {
  auto chain = MakeChain(4);
  std::vector<int64_t> values;
  for (const TBlock& b : *chain) {
    values.push_back(b.Data.Value);
    if (b.ID == 1) {
      // Block 3 is read and rewritten while the walk stands at 1. The walk must deliver 33, so
      // blocks it has read ahead cannot be handed out stale.
      TBlock changed = chain->Get(3);
      changed.Data.Value = 33;
      chain->Update(3, changed);
      // The new block gets index 4, but the walk fixed its end at 3 when it began.
      TBlock added = Block(4);
      chain->Add(added);
    }
  }
  EXPECT_EQ(values, (std::vector<int64_t>{0, 1, 2, 33}));
}

// A walk, or a lookup, inside a walk of the same chain runs on its own: the
// outer walk keeps its block, its position and its bounds.
TEST_F(Chain, NestedEnumerationsOfOneChainDoNotDisturbEachOther) {
  auto chain = MakeChain(5);
  // The outer walk takes this start as it begins, so the full walks inside it run from 0 and must
  // not move the outer one back.
  chain->SetEnumerationStartIndex(1);
  std::vector<int64_t> outer;
  for (const TBlock& b : *chain) {
    EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    // The lookup stops at block 0, which lies outside the outer walk's bounds.
    const auto found = chain->FindFirst([](const TBlock& c) { return c.ID == 0; });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(chain->EnumerationIndex(), b.ID);
    outer.push_back(b.Data.Value);
  }
  EXPECT_EQ(outer, (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(chain->EnumerationIndex(), -1);
  EXPECT_EQ(chain->OpenCount(), 0);
}

TEST_F(Chain, ClosingMoreOftenThanOpeningIsRefused) {
  auto chain = MakeChain(3);
  chain->OpenChain();
  chain->CloseChain();
  // A close without an open is refused and the count stays at 0. Were it to drop to -1, a later
  // open would bring it to 0 while the file is in use.
  EXPECT_THROW(chain->CloseChain(), ERequireException);
  EXPECT_EQ(chain->OpenCount(), 0);
  EXPECT_EQ(chain->Get(2).Data.Value, 2);
  EXPECT_EQ(chain->OpenCount(), 0);
}

TEST_F(Chain, NestedHoldsOpenTheFileOnce) {
  TFaultyFileIO io;
  TChainT chain(Path, io);
  // The constructor has already opened and closed the file to create it, so the counters start
  // again here.
  io.Opens = io.Closes = 0;
  {
    const TDefer outer = chain.OpenDefer();
    {
      const TDefer inner = chain.OpenDefer();
      chain.Get(0);
      EXPECT_EQ(chain.Count(), 1);
    }
    // The inner hold is gone, but the outer one still needs the file, so nothing may be closed
    // yet.
    EXPECT_EQ(io.Closes, 0);
  }
  EXPECT_EQ(io.Opens, 1);
  EXPECT_EQ(io.Closes, 1);
}

// Two chains on one file, as two databases on one folder are: between its
// holds each counts and reads what the other appended, cut back (as an undo
// does) or appended again, and reading it takes no descriptor.
TEST_F(Chain, ChainsOnOneFileCountWhatTheOtherWrote) {
  TFaultyFileIO io;
  TChainT reader(Path, io);
  // The reader's constructor has made the file with record 0, so the writer finds it and appends
  // records 1 and 2.
  auto writer = MakeChain(3);
  EXPECT_EQ(reader.Get(1).Data.Value, 1);
  EXPECT_EQ(reader.Get(2).Data.Value, 2);  // mapped from here on
  const auto add = [](TChainT& chain, int64_t value) {
    TBlock b = Block(value);
    chain.Add(b);
  };
  struct TStep {
    // Each step changes the file behind the reader's back. Starting from three records the counts
    // run 4, 2, 3 and 4, so every step builds on the one before and their order matters.
    const char* Name;
    std::function<void()> Change;
    int64_t Count;
    int64_t LastValue;
  };
  const TStep steps[] = {
      {"the other appends", [&] { add(*writer, 10); }, 4, 10},
      {"the other cuts back", [&] { writer->TruncateRecords(2); }, 2, 1},
      {"the other appends again", [&] { add(*writer, 11); }, 3, 11},
      {"a chain made anew on the file appends", [&] { add(*MakeChain(0), 12); }, 4, 12},
  };
  // Counting starts after the reader has mapped the file, so an open during the steps would be one
  // made for reading.
  io.Opens = 0;
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Change();
    EXPECT_EQ(reader.Count(), step.Count);
    EXPECT_EQ(reader.Get(step.Count - 1).Data.Value, step.LastValue);
  }
  EXPECT_EQ(io.Opens, 0);
  EXPECT_THROW(reader.Get(4), EInOutError);
  // Now the roles change: the reader appends at index 4, and the writer has to count and read a
  // block it did not write.
  add(reader, 13);
  EXPECT_EQ(writer->Count(), 5);
  EXPECT_EQ(writer->Get(4).Data.Value, 13);
  EXPECT_EQ(reader.OpenCount(), 0);
}

TEST_F(Chain, FailedOpenTakesNoHoldAndDestroyClosesTheFile) {
  TFaultyFileIO io;
  {
    TChainT chain(Path, io);
    // The file vanishes under the chain, so the open fails. It must not raise the count, or the
    // chain would believe it holds a file it does not have.
    std::filesystem::remove(Path);
    EXPECT_THROW(chain.OpenChain(), EInOutError);
    EXPECT_EQ(chain.OpenCount(), 0);
    TChainT again(Path, io);  // makes the file anew
    chain.OpenChain();
    EXPECT_EQ(chain.OpenCount(), 1);
    chain.Get(0);  // the first read takes the descriptor
  }
  // Every descriptor is closed, the held one by the destruction; the failed
  // open looked the name up and opened none.
  EXPECT_EQ(io.Opens, io.Closes);
  // Two opens come from the constructors, each of which creates the file, and one from Get(0).
  EXPECT_EQ(io.Opens, 3);
}

TEST_F(Chain, SetCountIsForbiddenOnAppendOnlyChains) {
  // Derives straight from the base chain, with just enough overrides to be created, because the
  // state chain used elsewhere does allow SetCount.
  struct TAppendOnly : TBaseChain<TBlock> {
    using TBaseChain::TBaseChain;
    void Validate() override {}
    void CheckFile(int64_t) override {}
    void CheckRecords(int64_t, int64_t) override {}
    void Update(int64_t, const TBlock&) override {}
  } chain(Path);
  try {
    chain.SetCount(3);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "set count blockchain forbidden");
  }
}

// --- cache and transactions ---

enum class TState { Direct, Cached, InTransaction };

// Cached mode comes first, since StartTransaction is refused without it.
void Enter(TChainT& chain, TState state) {
  chain.SetCachedUpdates(state != TState::Direct);
  if (state == TState::InTransaction) chain.StartTransaction();
}

// Nine operations are tried in three states, 27 rows in all. Each row names the message expected,
// or none if the call is allowed, and whether the chain is cached afterwards.
TEST_F(Chain, EveryOperationInEveryMode) {
  struct TCase {
    TState State;
    const char* Operation;
    std::function<void(TChainT&)> Call;
    const char* Message;  // empty: allowed
    bool CachedAfter;
  };
  const auto apply = [](TChainT& c) { c.ApplyUpdates(); };
  const auto start = [](TChainT& c) { c.StartTransaction(); };
  const auto restart = [](TChainT& c) { c.RestartTransaction(); };
  const auto commit = [](TChainT& c) { c.CommitTransaction(); };
  const auto rollback = [](TChainT& c) { c.RollbackTransaction(); };
  const auto add = [](TChainT& c) {
    TBlock b = Block(1);
    c.Add(b);
  };
  const auto get = [](TChainT& c) { c.Get(1); };
  const auto update = [](TChainT& c) { c.Update(1, Block(5)); };
  const auto range = [](TChainT& c) { c.GetRange(0, 1); };
  const TCase cases[] = {
      {TState::Direct, "ApplyUpdates", apply, "not cached updates", false},
      {TState::Direct, "StartTransaction", start, "not cached updates", false},
      {TState::Direct, "RestartTransaction", restart, "not cached updates", false},
      {TState::Direct, "CommitTransaction", commit, "not cached updates", false},
      {TState::Direct, "RollbackTransaction", rollback, "not cached updates", false},
      {TState::Direct, "Add", add, "", false},
      {TState::Direct, "Get", get, "", false},
      {TState::Direct, "Update", update, "", false},
      {TState::Direct, "GetRange", range, "", false},
      {TState::Cached, "ApplyUpdates", apply, "", true},
      {TState::Cached, "StartTransaction", start, "", true},
      {TState::Cached, "RestartTransaction", restart, "transaction not started", true},
      {TState::Cached, "CommitTransaction", commit, "transaction not started", true},
      {TState::Cached, "RollbackTransaction", rollback, "transaction not started", true},
      {TState::Cached, "Add", add, "", true},
      {TState::Cached, "Get", get, "", true},
      {TState::Cached, "Update", update, "", true},
      {TState::Cached, "GetRange", range, "not implemented in cached mode", true},
      {TState::InTransaction, "ApplyUpdates", apply, "transaction started", true},
      {TState::InTransaction, "StartTransaction", start, "transaction started", true},
      {TState::InTransaction, "RestartTransaction", restart, "", true},
      {TState::InTransaction, "CommitTransaction", commit, "", true},
      {TState::InTransaction, "RollbackTransaction", rollback, "", true},
      {TState::InTransaction, "Add", add, "", true},
      {TState::InTransaction, "Get", get, "", true},
      {TState::InTransaction, "Update", update, "", true},
      {TState::InTransaction, "GetRange", range, "not implemented in cached mode", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Operation) + " in state " + std::to_string(int(c.State)));
    // Without this the next case would append to the old file and start with 5 records instead of
    // 3.
    std::filesystem::remove(Path);
    auto chain = MakeChain(3);
    Enter(*chain, c.State);
    const int64_t count = chain->Count();
    if (*c.Message == 0) {
      EXPECT_NO_THROW(c.Call(*chain));
    } else {
      try {
        c.Call(*chain);
        // ADD_FAILURE records the failure and goes on, so one wrong row does not hide the rows
        // after it.
        ADD_FAILURE() << "no exception";
      } catch (const ERequireException& e) {
        EXPECT_STREQ(e.what(), c.Message);
        EXPECT_EQ(e.Code(), 0);
      } catch (const Exception& e) {
        // A refusal may also be a plain Exception. The class name is checked as well, so some
        // other exception class with the same text would not pass.
        EXPECT_STREQ(e.what(), c.Message);
        EXPECT_STREQ(e.ClassName(), "Exception");
      }
      // A refused call must change nothing, so the count is the one taken before it.
      EXPECT_EQ(chain->Count(), count);
    }
    EXPECT_EQ(chain->CachedUpdates(), c.CachedAfter);
    EXPECT_EQ(chain->OpenCount(), 0);
  }
}

TEST_F(Chain, AnyIndexFromABlockIsSafeToLookUpInTheCache) {
  auto chain = MakeChain(3);
  // With one block in the cache, indexes 0 to 2 lie in the file and 3 in memory. The extreme
  // values must miss both parts, and arithmetic on them must not wrap round into a valid position.
  chain->SetCachedUpdates(true);
  TBlock block = Block(100);
  chain->Add(block);
  // Indexes read from received blocks may hold anything.
  for (const int64_t index :
       {std::numeric_limits<int64_t>::min(), int64_t(-1), std::numeric_limits<int64_t>::max()})
    EXPECT_THROW(chain->Get(index), EInOutError) << index;
}

TEST_F(Chain, CachedBlocksReachTheFileInOneWrite) {
  TFaultyFileIO io;
  std::filesystem::remove(Path);
  auto chain = std::make_unique<TChainT>(Path, io);
  // The file grows to ten records before the cache is switched on, so the cached blocks take the
  // indexes 10 to 12.
  chain->SetCount(10);
  chain->SetCachedUpdates(true);
  TBlock a = Block(100), b = Block(101), c = Block(102);
  EXPECT_EQ(chain->Add(a), 10);
  EXPECT_EQ(chain->Add(b), 11);
  EXPECT_EQ(chain->Add(c), 12);
  EXPECT_EQ(chain->Count(), 13);
  // Count includes the cached blocks, the file does not hold them yet.
  EXPECT_EQ(FileRecords(), 10);
  EXPECT_EQ(chain->Get(11).Data.Value, 101);
  chain->SetCachedUpdates(true);  // switching on again keeps the cache
  EXPECT_EQ(chain->Count(), 13);
  io.Writes = 0;
  chain->ApplyUpdates();
  // Three added blocks make one write and not three.
  EXPECT_EQ(io.Writes, 1);
  EXPECT_EQ(FileRecords(), 13);
  EXPECT_EQ(chain->Count(), 13);
  // MemoryIndex is the index at which the cached part begins. It moves from 10 to 13 once the
  // blocks are in the file, and the cache is then empty.
  EXPECT_EQ(chain->GetCache().MemoryIndex, 13);
  EXPECT_TRUE(chain->GetCache().Additional.empty());
  chain->SetCachedUpdates(false);
  EXPECT_EQ(chain->Get(12).Data.Value, 102);
  EXPECT_EQ(chain->Get(12).ID, 12);
  io.Writes = 0;
  chain->SetCachedUpdates(true);
  chain->ApplyUpdates();
  // Applying an empty cache must not touch the file.
  EXPECT_EQ(io.Writes, 0);
  EXPECT_EQ(chain->Count(), 13);
}

TEST_F(Chain, SwitchingOffDropsWhatWasNotApplied) {
  auto chain = MakeChain(3);
  chain->SetCachedUpdates(true);
  TBlock b = Block(9);
  chain->Add(b);
  // Switching off does not write the block. Switching on again then finds three records and an
  // empty cache.
  chain->SetCachedUpdates(false);
  chain->SetCachedUpdates(true);
  EXPECT_EQ(chain->Count(), 3);
  EXPECT_TRUE(chain->GetCache().Additional.empty());
}

TEST_F(Chain, TransactionsRollBackAndCommit) {
  auto chain = MakeChain(3);
  chain->SetCachedUpdates(true);
  TBlock kept = Block(7);
  // Added before the transaction, at index 3, so it must survive the rollback although it is not
  // in the file yet.
  chain->Add(kept);
  chain->StartTransaction();
  TBlock dropped = Block(8);
  chain->Add(dropped);
  // One update hits a block from the file and the next one a block that exists only in the cache;
  // both must be undone.
  chain->Update(1, Block(11));
  chain->Update(3, Block(70));
  EXPECT_EQ(chain->Count(), 5);
  // Undoes the work but leaves a transaction running, which is why the commit below is accepted.
  chain->RestartTransaction();
  EXPECT_EQ(chain->Count(), 4);
  EXPECT_EQ(chain->Get(1).Data.Value, 1);
  EXPECT_EQ(chain->Get(3).Data.Value, 7);
  chain->Add(dropped);
  chain->CommitTransaction();
  EXPECT_EQ(chain->Count(), 5);
  chain->ApplyUpdates();
  // Three records from the file, the block kept and the one added after the restart.
  EXPECT_EQ(FileRecords(), 5);
  EXPECT_EQ(chain->Get(4).Data.Value, 8);
}

TEST_F(Chain, SavepointsUndoOnlyTheUpdatesSinceThem) {
  auto chain = MakeChain(3);
  chain->SetCachedUpdates(true);
  EXPECT_EQ(MessageOf([&] { chain->Savepoint(); }), "transaction not started");
  chain->StartTransaction();
  EXPECT_EQ(MessageOf([&] { chain->RollbackToSavepoint(); }), "no savepoint");
  TBlock before = Block(7);
  chain->Add(before);
  chain->Update(1, Block(11));
  // The mark to return to: four blocks, with block 1 at 11. The updates before it belong to the
  // transaction and must stay.
  chain->Savepoint();
  TBlock dropped = Block(8);
  chain->Add(dropped);
  chain->Update(1, Block(12));
  chain->Update(2, Block(20));
  chain->Savepoint();  // nested: released with its updates kept
  TBlock inner = Block(9);
  chain->Add(inner);
  // Releasing the inner savepoint hands its updates to the outer one. The count stays 6 here, and
  // the rollback below removes the inner block as well.
  chain->ReleaseSavepoint();
  EXPECT_EQ(chain->Count(), 6);
  chain->RollbackToSavepoint();
  EXPECT_EQ(chain->Count(), 4);
  // Back to 11, the value at the savepoint, and not to 1, the value in the file.
  EXPECT_EQ(chain->Get(1).Data.Value, 11);
  EXPECT_EQ(chain->Get(2).Data.Value, 2);
  EXPECT_EQ(chain->Get(3).Data.Value, 7);
  EXPECT_EQ(MessageOf([&] { chain->ReleaseSavepoint(); }), "no savepoint");

  // Ending the transaction drops the savepoints; the whole of it rolls back.
  chain->Savepoint();
  chain->RollbackTransaction();
  // The block at index 3 was added inside the transaction, so three records are left.
  EXPECT_EQ(chain->Count(), 3);
  chain->StartTransaction();
  EXPECT_EQ(MessageOf([&] { chain->RollbackToSavepoint(); }), "no savepoint");
  chain->CommitTransaction();
}

// A rollback restores every block rewritten since its mark to its value at the
// mark, however often it was rewritten and whether it was appended, rewritten
// from the file before or appended between two marks.
TEST_F(Chain, RollbacksRestoreEachRewrittenBlockToItsValueAtTheMark) {
  auto chain = MakeChain(3);
  chain->SetCachedUpdates(true);
  TBlock appended = Block(7);
  chain->Add(appended);         // index 3, in the cache before the transaction
  chain->Update(1, Block(11));  // a file block rewritten before it
  chain->StartTransaction();
  // Two rewrites before the savepoint: going back to the savepoint needs 31, going back to the
  // start needs 7, so both values have to be kept.
  for (int value : {30, 31}) chain->Update(3, Block(value));
  chain->Update(1, Block(12));
  chain->Update(2, Block(20));
  chain->Savepoint();
  TBlock between = Block(8);
  chain->Add(between);  // index 4, between the transaction and the savepoint
  chain->Savepoint();
  // Block 4 is newer than the first savepoint but older than the second. The second has to save
  // its value, while a return to the first simply removes it.
  chain->Update(4, Block(80));
  chain->Update(3, Block(32));
  chain->ReleaseSavepoint();
  chain->RollbackToSavepoint();  // back to the first savepoint
  EXPECT_EQ(chain->Count(), 4);
  EXPECT_EQ(chain->Get(3).Data.Value, 31);
  EXPECT_EQ(chain->Get(1).Data.Value, 12);
  // Index 4 is used a second time, and what was saved for the removed block must not come back for
  // the new one.
  chain->Add(between);
  chain->Update(4, Block(81));
  chain->RollbackTransaction();
  EXPECT_EQ(chain->Count(), 4);
  // Block 1 returns to 11, its rewritten value from before the transaction, and not to the 1 still
  // in the file.
  EXPECT_EQ(chain->Get(1).Data.Value, 11);
  EXPECT_EQ(chain->Get(2).Data.Value, 2);
  EXPECT_EQ(chain->Get(3).Data.Value, 7);
  // What a committed transaction rewrote stays, and a later rollback keeps it.
  chain->StartTransaction();
  // The commit makes 33 the value that the next transaction falls back to.
  chain->Update(3, Block(33));
  chain->CommitTransaction();
  chain->StartTransaction();
  chain->Update(3, Block(34));
  chain->RollbackTransaction();
  EXPECT_EQ(chain->Get(3).Data.Value, 33);
  chain->ApplyUpdates();
  EXPECT_EQ(chain->Get(1).Data.Value, 11);
  EXPECT_EQ(chain->Get(3).Data.Value, 33);
}

// A batch whose write fails part-way leaves no appended block in the file: the
// chain counts what it counted before, and the next batch appends where it should.
TEST_F(Chain, FailedApplyUpdatesLeavesNoTornBlock) {
  TFaultyFileIO io;
  auto chain = std::make_unique<TChainT>(Path, io);
  chain->SetCount(4);
  chain->SetCachedUpdates(true);
  TBlock two = chain->Get(2);
  two.Data.Value = 22;
  chain->Update(2, two);
  for (int i = 0; i < 3; ++i) {
    TBlock b = Block(100 + i);
    chain->Add(b);
  }
  io.Writes = 0;
  io.FailWrite = 2;  // the rewrite of record 2 goes through, the append fails
  // 24 + 5 = 29 bytes of the append get through: one whole block and part of a second. Both must
  // be cut off again, since the batch counts as not appended.
  io.WrittenBeforeFailure = sizeof(TBlock) + 5;
  EXPECT_THROW(chain->ApplyUpdates(), EInOutError);
  io.FailWrite = 0;
  EXPECT_TRUE(chain->CachedUpdates());
  EXPECT_EQ(chain->OpenCount(), 0);
  // The three cached blocks are gone too, so the count is back at 4 and the next block takes index
  // 4 again.
  EXPECT_EQ(chain->Count(), 4);
  EXPECT_EQ(FileRecords() * int64_t(sizeof(TBlock)), int64_t(std::filesystem::file_size(Path)));
  // The rewrite came before the failed append and stays in the file; just the appended part is
  // taken back.
  EXPECT_EQ(chain->Get(2).Data.Value, 22);
  TBlock again = Block(200);
  EXPECT_EQ(chain->Add(again), 4);
  chain->ApplyUpdates();
  EXPECT_NO_THROW(chain->Validate());
  EXPECT_EQ(chain->Count(), 5);
}

// --- block stream ---

TBytes Entry(int64_t index, const TBlock& block) {
  TBytes bytes(8 + sizeof(TBlock));
  std::memcpy(bytes.data(), &index, 8);
  std::memcpy(bytes.data() + 8, &block, sizeof(TBlock));
  return bytes;
}

// The closing bytes are the largest int64_t with its low byte first, the value the reader knows as
// kStreamEndMarker. No block can have that index.
TBytes StreamOf(std::initializer_list<TBytes> entries, bool ended = true) {
  TBytes bytes;
  for (const TBytes& e : entries) bytes.insert(bytes.end(), e.begin(), e.end());
  if (ended) bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  return bytes;
}

TEST_F(Chain, StreamByteImage) {
  auto chain = MakeChain(6);
  chain->SetRangeStart(5);
  chain->SetRangeEnd(5);
  TMemoryStream stream;
  chain->WriteTo(stream);
  TBlock five = Block(5);
  // The stored block carries its index as ID, so the expected one needs it as well.
  five.ID = 5;
  EXPECT_EQ(stream.Bytes(), StreamOf({Entry(5, five)}));
  EXPECT_EQ(stream.Size(), 40);
  EXPECT_EQ(chain->EnumerationIndex(), -1);
  EXPECT_EQ(chain->OpenCount(), 0);
}

TEST_F(Chain, WriteToSendsTheRange) {
  struct TCase {
    int64_t Count, RangeStart, RangeEnd;
    std::vector<int64_t> Entries;
  };
  const TCase cases[] = {
      {1, 0, 0, {0}},            // a new chain: the initial block alone
      {10, 10, 0, {}},           // after RangeReset: the end marker alone
      {20, 5, 7, {5, 6, 7}},     //
      {8, 5, 100, {5, 6, 7}},    // the end is limited to the last block
      {10, 3, 2, {}},            // an empty range
      {13, 10, 0, {10, 11, 12}}  // an end of 0 means the last block
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Count);
    std::filesystem::remove(Path);
    auto chain = MakeChain(c.Count);
    chain->SetRangeStart(c.RangeStart);
    chain->SetRangeEnd(c.RangeEnd);
    TMemoryStream stream;
    chain->WriteTo(stream);
    std::vector<int64_t> entries;
    // Writing leaves the position at the end, so the stream has to be wound back before it is
    // read.
    stream.SetPosition(0);
    for (int64_t index; (index = stream.ReadValue<int64_t>()) != kStreamEndMarker;) {
      entries.push_back(index);
      EXPECT_EQ(stream.ReadValue<TBlock>().ID, index);
    }
    EXPECT_EQ(entries, c.Entries);
    // Nothing may follow the end marker.
    EXPECT_EQ(stream.Remaining(), 0);
  }
}

TEST_F(Chain, ReadFromAppendsOnlyTheNextIndexes) {
  struct TCase {
    const char* Name;
    std::vector<int64_t> Entries;
    int64_t CountAfter;
  };
  // The chain starts with 4 blocks, so it waits for index 4. With 4, 6, 5 it takes 4, skips 6
  // because 5 is due, then takes 5 and ends at 6.
  const TCase cases[] = {
      {"a block already held is skipped", {3, 4, 5}, 6},
      {"blocks beyond a gap are skipped", {6, 7}, 4},
      {"a skipped entry does not stop the next one", {4, 6, 5}, 6},
      {"the end marker alone changes nothing", {}, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(Path);
    auto chain = MakeChain(4);
    TBytes bytes;
    for (int64_t index : c.Entries) {
      TBlock sent = Block(1000 + index);
      // A wrong ID on purpose: where a block belongs is decided by the index in front of it and
      // not by the ID inside.
      sent.ID = 77;
      const TBytes e = Entry(index, sent);
      bytes.insert(bytes.end(), e.begin(), e.end());
    }
    TMemoryStream stream(StreamOf({bytes}));
    chain->ReadFrom(stream);
    // Skipped entries must still be read to their end, or the next index would be taken from the
    // middle of a block.
    EXPECT_EQ(stream.Remaining(), 0);
    EXPECT_EQ(chain->Count(), c.CountAfter);
    for (int64_t i = 4; i < c.CountAfter; ++i) {
      EXPECT_EQ(chain->Get(i).ID, i);  // the state chain sets the ID itself
      EXPECT_EQ(chain->Get(i).Data.Value, 1000 + i);
    }
    EXPECT_EQ(chain->OpenCount(), 0);
  }
}

TEST_F(Chain, ReadFromInCachedModeFillsTheCache) {
  auto chain = MakeChain(4);
  chain->SetCachedUpdates(true);
  chain->StartTransaction();
  TMemoryStream stream(StreamOf({Entry(4, Block(4)), Entry(5, Block(5))}));
  chain->ReadFrom(stream);
  EXPECT_EQ(chain->Count(), 6);
  // The received blocks sit in the cache and the file is unchanged, so the rollback can drop them.
  EXPECT_EQ(FileRecords(), 4);
  chain->RollbackTransaction();
  EXPECT_EQ(chain->Count(), 4);
}

TEST_F(Chain, TruncatedStreamIsAnError) {
  const TBytes whole = StreamOf({Entry(4, Block(4)), Entry(5, Block(5))});
  struct TCase {
    size_t Cut;
    // The whole stream is 32 + 32 + 8 = 72 bytes. The cuts fall inside the first index, inside the
    // first block, exactly between the entries, one byte short of the second block's end and one
    // byte short of the marker's end. Even a cut between entries is an error, because the marker
    // is missing.
    int64_t CountAfter;  // entries read whole before the cut stay appended
  } const cases[] = {{3, 4}, {8 + 10, 4}, {32, 5}, {32 + 8 + 23, 5}, {whole.size() - 1, 6}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cut);
    std::filesystem::remove(Path);
    auto chain = MakeChain(4);
    TMemoryStream stream(TBytes(whole.begin(), whole.begin() + ptrdiff_t(c.Cut)));
    try {
      chain->ReadFrom(stream);
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "tokens-transfer truncated block stream");
    }
    EXPECT_EQ(chain->Count(), c.CountAfter);
    EXPECT_EQ(chain->OpenCount(), 0);
  }
}

TEST_F(Chain, StreamCopiesAChainByteForByte) {
  auto source = MakeChain(5);
  // The copy makes its own record 0, so the stream starts at 1; an end of 0 takes everything up to
  // the last block.
  source->SetRangeStart(1);
  source->SetRangeEnd(0);
  TMemoryStream stream;
  source->WriteTo(stream);
  stream.SetPosition(0);
  TChainT copy(Folder.File("copy"));
  copy.ReadFrom(stream);
  // The source chain is destroyed before its file is read directly for the comparison.
  source.reset();
  std::ifstream a(Path, std::ios::binary), b(Folder.File("copy"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
            std::string(std::istreambuf_iterator<char>(b), {}));
}

}  // namespace
