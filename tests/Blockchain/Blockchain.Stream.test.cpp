/*
 * Checks how blocks travel between two ledgers: A writes ranges of its chains to a byte stream,
 * and B appends them and rebuilds its state. The tests fix the stream's layout, the caching of
 * complete parts, and what is refused: malformed sections, negative indexes, a closed database and
 * blocks that fork from those held. For bad and forked streams B's data files are compared before
 * and after, since a refused import must leave nothing behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "LedgerFixture.h"
#include "Lib.Utils.h"
#include "TestBytes.h"

namespace {

// Producer A and importer B.
class Stream : public ::testing::Test {
 protected:
  // Every block of A.
  TBytes WholeStream() {
    // Resetting the remembered counts moves the start of the ranges back to the beginning, and
    // RangeEndToCount then extends them to the current ends.
    A.Db.ResetRememberCount();
    A.Db.RangeEndToCount();
    TMemoryStream stream;
    A.Db.WriteTo(stream);
    return stream.TakeBytes();
  }

  void Import(const TBytes& bytes) {
    TMemoryStream stream(bytes);
    // RememberCount marks where the new blocks begin, so it has to come before ReadFrom appends
    // any.
    B.Db.RememberCount();
    B.Db.ReadFrom(stream);
    B.Db.Reindex();
  }

  TLedgerFixture A, B;
};

TEST_F(Stream, CarriesExactlyTheBlocksOfTheRanges) {
  A.BuildHistory();
  A.Db.RememberCount();
  TMemoryStream stream;
  // Nothing was added since RememberCount, so the ranges are empty and not even a chain name or an
  // end marker is written.
  A.Db.WriteTo(stream);
  EXPECT_EQ(stream.Size(), 0);

  auto account = A.Db.AccountChain()->NewBlock();
  A.Db.AccountChain()->Add(account);
  A.Db.RangeEndToCount();
  A.Db.WriteTo(stream);
  // The section consists of the chain's name, the block's index, its raw bytes and the end marker.
  // Chains without new blocks are left out, so one added account gives one section.
  TMemoryStream expected;
  WriteStringToStream(expected, "accounts");
  expected.WriteValue(account.ID);
  expected.WriteBuffer(&account, sizeof account);
  expected.WriteValue(kStreamEndMarker);
  EXPECT_EQ(stream.Bytes(), expected.Bytes());
}

TEST_F(Stream, KnownBlocksAndAnEmptyStreamChangeNothing) {
  A.BuildWideHistory();
  const TBytes whole = WholeStream();
  Import(whole);
  EXPECT_TRUE(A.Db.MasterChain()->GetLastBlockHash() == B.Db.MasterChain()->GetLastBlockHash());
  const auto imported = B.DataFiles();
  // This time B already holds the blocks and skips them; the empty stream after it has no section
  // at all.
  Import(whole);
  Import({});
  EXPECT_EQ(B.DataFiles(), imported);
}

TEST_F(Stream, ABadStreamIsRefusedWhole) {
  A.BuildHistory();
  const TBytes whole = WholeStream();
  // The count is also the index after the last account, where the blocks made below claim to
  // belong.
  const int64_t accounts = A.Db.AccountChain()->Count();
  auto unlinked = A.Db.AccountChain()->NewBlock();
  unlinked.ID = accounts;  // its previous hash is missing
  // Without its own ID a block would be taken as one made here and linked anew.
  auto anonymous = A.Db.AccountChain()->NewBlock();
  anonymous.PreviousHash.Data[0] = 1;
  const struct {
    const char* what;
    std::function<void(TMemoryStream&)> append;
    std::string message;
  } cases[] = {
      {"a chain the database lacks",
       [](TMemoryStream& s) {
         WriteStringToStream(s, "nope");
         s.WriteValue(kStreamEndMarker);
       },
       "unknown chain: nope"},
      {"a state chain",
       [](TMemoryStream& s) {
         WriteStringToStream(s, "tokens-state");
         s.WriteValue(kStreamEndMarker);
       },
       "chain not distributed: tokens-state"},
      {"a name longer than the stream",
       [](TMemoryStream& s) {
         // The length in front promises 1000 bytes, and it has to be compared with what is left
         // before the name is read.
         s.WriteValue<int64_t>(1000);
         s.WriteBuffer("abc", 3);
       },
       "stream declares 1000 bytes, 3 remain"},
      {"a section without its end",
       [&](TMemoryStream& s) {
         WriteStringToStream(s, "accounts");
         s.WriteValue(accounts);
         // Ten bytes are less than a whole block, so the stream ends inside it.
         s.WriteBuffer(&unlinked, 10);
       },
       "accounts truncated block stream"},
      {"a block that does not link",
       [&](TMemoryStream& s) {
         WriteStringToStream(s, "accounts");
         s.WriteValue(accounts);
         // Index and ID agree here, so the block gets as far as the link check and fails there.
         s.WriteBuffer(&unlinked, sizeof unlinked);
         s.WriteValue(kStreamEndMarker);
       },
       "accounts wrong previous hash"},
      {"a block whose ID is not its index",
       [&](TMemoryStream& s) {
         WriteStringToStream(s, "accounts");
         s.WriteValue(accounts);
         s.WriteBuffer(&anonymous, sizeof anonymous);
         s.WriteValue(kStreamEndMarker);
       },
       "accounts wrong block index"},
  };
  const auto fresh = B.DataFiles();
  for (const auto& c : cases) {
    // Each bad section follows a complete good stream, so valid blocks have already been read when
    // the error comes and must be given up.
    TMemoryStream stream(whole);
    stream.Seek(0, TSeekOrigin::soEnd);
    c.append(stream);
    EXPECT_EQ(MessageOf([&] { Import(stream.Bytes()); }), c.message) << c.what;
    // The sections before the bad one are not kept either.
    EXPECT_EQ(B.DataFiles(), fresh) << c.what;
  }
}

// A master chain of `count` entries, each naming an account block.
void GrowMaster(TLedgerFixture& f, int64_t count) {
  // Cached updates keep the new blocks pending until ApplyUpdates writes them together, which
  // suits the thousands added here. Pending entries already show in Count(), or the loop would not
  // end.
  f.Db.SetChainsCachedUpdates(true);
  while (f.Db.MasterChain()->Count() < count) {
    auto account = f.Db.AccountChain()->NewBlock();
    f.AddWithMaster(*f.Db.AccountChain(), 1, account);
  }
  f.Db.ApplyUpdates();
  f.Db.SetChainsCachedUpdates(false);
}

// The count in front of a part block, and the database block stream behind it.
std::pair<int64_t, TBytes> PartBlocks(TBlockchain& db, int64_t start) {
  TMemoryStream stream;
  db.GetPartBlocks(start, stream);
  TBytes bytes = stream.TakeBytes();
  int64_t count = 0;
  // The master count takes the first 8 bytes; splitting it off leaves a stream that Import can
  // read.
  std::memcpy(&count, bytes.data(), sizeof count);
  return {count, TBytes(bytes.begin() + sizeof count, bytes.end())};
}

TEST_F(Stream, PartBlocksAreCachedOnceComplete) {
  const std::string cacheFile = A.Db.PartDataPath() + "/1-10000";
  // The initial entry is one of the kPartSize, so the last index is kPartSize - 1 and the part
  // from 1 still lacks its final entry. Caching it now would serve an incomplete part from then
  // on.
  GrowMaster(A, kPartSize);
  auto [count, part] = PartBlocks(A.Db, 1);
  EXPECT_EQ(count, kPartSize);
  EXPECT_FALSE(std::filesystem::exists(cacheFile));
  Import(part);
  EXPECT_EQ(B.Db.MasterChain()->Count(), kPartSize);

  // One more entry completes the part. B holds the earlier blocks already and takes just the new
  // ones from it.
  GrowMaster(A, kPartSize + 1);
  std::tie(count, part) = PartBlocks(A.Db, 1);
  EXPECT_EQ(count, kPartSize + 1);
  std::ifstream file(cacheFile, std::ios::binary);
  // The file holds the stream without the count in front, which goes on changing as the chain
  // grows.
  EXPECT_EQ(TBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), part);
  Import(part);
  EXPECT_EQ(B.Db.MasterChain()->Count(), kPartSize + 1);
  EXPECT_TRUE(A.Db.MasterChain()->GetLastBlockHash() == B.Db.MasterChain()->GetLastBlockHash());

  // A cached part is served as it is, never written again.
  std::ofstream(cacheFile, std::ios::binary | std::ios::trunc) << "cached";
  EXPECT_EQ(PartBlocks(A.Db, 1).second, BytesOf("cached"));

  // A start beyond the last entry gets the master chain's empty section.
  TMemoryStream empty;
  WriteStringToStream(empty, "master");
  empty.WriteValue(kStreamEndMarker);
  EXPECT_EQ(PartBlocks(A.Db, 20001), std::make_pair(kPartSize + 1, empty.Bytes()));
}

TEST_F(Stream, APartFolderThatCannotBeMadeIsAFatalError) {
  // The extra entry completes the part from 1, so the request tries to store it and needs the
  // folder.
  GrowMaster(A, kPartSize + 1);
  std::ofstream(A.Db.PartDataPath()) << "a file in the way";
  TMemoryStream stream;
  try {
    A.Db.GetPartBlocks(1, stream);
    FAIL() << "no exception";
  } catch (const EPanicException& e) {
    EXPECT_EQ(std::string(e.what()), "can't create part-data directory \n\n" + A.Db.PartDataPath());
    EXPECT_EQ(e.Code(), kPanicEnvironment);
  }
}

TEST_F(Stream, AClosedDatabaseRefusesEveryStreamOperation) {
  A.Db.SetChainsCachedUpdates(true);
  A.Db.Close();
  TMemoryStream stream;
  const std::function<void()> calls[] = {
      [&] { A.Db.Reindex(); },
      [&] { A.Db.ReadFrom(stream); },
      [&] { A.Db.GetBlocks(1, stream); },
      [&] { A.Db.PrepareGetPartBlocks(1, 0); },
      [&] { A.Db.WritePartBlocks(1, 0, stream); },
      [&] { A.Db.GetPartBlocks(1, stream); },
  };
  // The closed state is reported before the arguments are used and before anything is written.
  for (const auto& call : calls) EXPECT_EQ(MessageOf(call), "blockchain not opened");
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(Stream, ANegativeMasterIndexFromAPeerIsRefusedBeforeAnyWrite) {
  A.BuildHistory();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // The smallest int64_t cannot be negated, and subtracting from it overflows, so the check has to
  // precede any arithmetic on the index.
  for (const int64_t start : {int64_t(-1), -kPartSize, kMin + 1, kMin}) {
    const std::string message = "invalid master index: " + std::to_string(start);
    TMemoryStream stream;
    EXPECT_EQ(MessageOf([&] { A.Db.GetBlocks(start, stream); }), message);
    EXPECT_EQ(MessageOf([&] { A.Db.GetPartBlocks(start, stream); }), message);
    EXPECT_EQ(MessageOf([&] { A.Db.PrepareGetPartBlocks(start, 0); }), message);
    // The second argument gets the same check as the first.
    EXPECT_EQ(MessageOf([&] { A.Db.PrepareGetPartBlocks(1, start); }), message);
    EXPECT_EQ(stream.Size(), 0) << start;
  }
  // Master entry 0 is the initial block: a request from it is answered.
  TMemoryStream stream;
  A.Db.GetBlocks(0, stream);
  // B is still new here, so the answer from entry 0 must be enough on its own to bring it to A's
  // last hash.
  B.Db.RememberCount();
  stream.SetPosition(0);
  B.Db.ReadFrom(stream);
  B.Db.Reindex();
  EXPECT_TRUE(A.Db.MasterChain()->GetLastBlockHash() == B.Db.MasterChain()->GetLastBlockHash());
}

// A and B share a history, then each executes a transfer of its own: the
// blocks of either branch overlap the other's at the same indexes.
TEST_F(Stream, BlocksThatDifferFromTheHeldOnesReportTheForkAndChangeNothing) {
  A.BuildHistory();
  Import(WholeStream());
  // Import fills only the database. The fixture's IDs and clock are copied so that B's own
  // transfer names the same holdings and follows on in time.
  B.History = A.History;
  B.Time = A.Time;
  const int64_t forkIndex = A.Db.MasterChain()->Count();  // the transfer's master entry
  // Limits the first stream to the blocks of the transfer, without the shared history.
  A.Db.RememberCount();
  A.Transfer(A.History.AliceAbc, A.History.CarolAbc, 5);
  A.Db.RangeEndToCount();
  TMemoryStream branch;
  A.Db.WriteTo(branch);
  // Another receiver and another amount make this transfer differ from A's at the same index.
  B.Transfer(B.History.AliceAbc, B.History.BobAbc, 7);
  const auto held = B.DataFiles();

  struct TCase {
    const char* What;
    TBytes Stream;
  } cases[] = {{"the new blocks", branch.TakeBytes()},
               {"every block", WholeStream()},
               {"a part block", PartBlocks(A.Db, 1).second}};
  // The streams begin after the shared history, at the first block and at master entry 1. Shared
  // blocks match and are skipped, so the fork is reported at the same index for all three.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      Import(c.Stream);
      ADD_FAILURE() << "the fork passed";
    } catch (const EPanicException& e) {
      EXPECT_EQ(e.Code(), kPanicCorruptedChain);
      EXPECT_EQ(std::string(e.what()), "chain fork at master index " + std::to_string(forkIndex));
    }
    EXPECT_EQ(B.DataFiles(), held);
  }
}

}  // namespace
