/*
 * Tests the hash-linked block chain kept in a file, from the byte layout of a block to batches,
 * rollbacks and copying between chains through a stream. Most tests share a fixture whose chain
 * sits on a file in a temporary folder; they build blocks through the chain, damage the raw file
 * behind it, then compare the message of the exception raised. The expected numbers rest on a
 * record of 88 bytes and on an initial block of zeros at index 0, so a chain given n blocks counts
 * n + 1.
 */
#include "Blockchain.DataChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "ChainTestSupport.h"
#include "Lib.Exceptions.h"

namespace {

// Payloads of each alignment and the block layouts they give.
struct TBytes32 {
  uint8_t Bytes[32];
};
struct TWords40 {
  int32_t Words[10];
};
struct TQuads48 {
  int64_t Quads[6];
};
struct TQuad8 {
  int64_t Value;
};
struct TChars3 {
  char16_t Chars[3];
};
// The payload follows a 41-byte head at the next offset its alignment allows, and TimeEvent takes
// the next multiple of 8. With 32 bytes of alignment 1, Data fills 41 to 72, 73 to 79 are padding,
// and TimeEvent fills 80 to 87. The raw offsets used by the tests below depend on these values.
static_assert(offsetof(TDataBlock<TBytes32>, Data) == 41);
static_assert(offsetof(TDataBlock<TBytes32>, TimeEvent) == 80);
static_assert(sizeof(TDataBlock<TBytes32>) == 88);
// Alignment 4 moves Data from 41 to 44; it ends at 84, so TimeEvent starts at 88.
static_assert(offsetof(TDataBlock<TWords40>, Data) == 44);
static_assert(offsetof(TDataBlock<TWords40>, TimeEvent) == 88);
static_assert(sizeof(TDataBlock<TWords40>) == 96);
static_assert(offsetof(TDataBlock<TQuads48>, Data) == 48);
static_assert(offsetof(TDataBlock<TQuads48>, TimeEvent) == 96);
static_assert(sizeof(TDataBlock<TQuads48>) == 104);
static_assert(sizeof(TDataBlock<TQuad8>) == 64);
// Alignment 2 moves Data to 42, and its 6 bytes end exactly at 48, leaving no padding before
// TimeEvent.
static_assert(offsetof(TDataBlock<TChars3>, Data) == 42);
static_assert(sizeof(TDataBlock<TChars3>) == 56);

using TBytesChain = TDataChain<TBytes32>;
using TBytesBlock = TBytesChain::TBlock;

// With the size of a block this gives the hash of the initial block; any other size gives a hash
// that no link here should match.
TBlockHash HashOfZeros(size_t size) {
  const std::string zeros(size, '\0');
  return TBlockHash::Create(zeros.data(), uint32_t(size));
}

// Members are built in this order and destroyed in reverse: Path needs Folder, and Chain needs
// Path.
class DataChain : public ::testing::Test {
 protected:
  TTempFolder Folder;
  std::string Path = Folder.File("nodes");
  TBytesChain Chain{Path};

  // Appends `count` blocks whose payload and time carry their number.
  void AddBlocks(int count) {
    for (int i = 0; i < count; ++i) {
      TBytesBlock b = Chain.NewBlock();
      b.Status = 1;
      // Count before the call to Add is the index the block will get, so the first block after the
      // initial one carries 1 and time 1001.
      b.Data.Bytes[0] = uint8_t(Chain.Count());
      b.TimeEvent.Data = 1000 + Chain.Count();
      Chain.Add(b);
    }
  }

  // Makes the chain file anew with `count` blocks after the initial one,
  // through a chain object of its own.
  void MakeFile(int count) {
    // An existing file would be continued instead of started afresh. The fixture's own chain must
    // not have the file open here.
    std::filesystem::remove(Path);
    TBytesChain fresh(Path);
    for (int i = 0; i < count; ++i) {
      TBytesBlock b = fresh.NewBlock();
      b.TimeEvent.Data = i;
      fresh.Add(b);
    }
  }

  // Changes byte `offset` of the stored record `index`.
  void Corrupt(int64_t index, size_t offset) {
    std::fstream file(Path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(std::streamoff(index * int64_t(sizeof(TBytesBlock)) + int64_t(offset)));
    // XOR with a nonzero constant changes the byte whatever it held, so the damage can't be a
    // no-op.
    const char c = char(file.get() ^ 0x5A);
    // The read moved the position one byte on, and a stream needs a seek between reading and
    // writing. Record 2, offset 50 is byte 226 both times.
    file.seekp(std::streamoff(index * int64_t(sizeof(TBytesBlock)) + int64_t(offset)));
    file.put(c);
  }

  // Returns an empty string when the chain validates. An exception of another type passes through
  // and fails the test.
  std::string ValidateMessage() {
    try {
      Chain.Validate();
      return "";
    } catch (const EPanicException& e) {
      EXPECT_EQ(e.Code(), 2);
      return e.what();
    }
  }
};

TEST(DataBlock, PaddingIsHashed) {
  TBytesBlock a{}, b{};
  // Initialising with braces doesn't promise zeros in the padding, which the hash covers, so the
  // whole object is cleared.
  std::memset(static_cast<void*>(&a), 0, sizeof a);
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  EXPECT_EQ(a.GetHash(), HashOfZeros(88));
  reinterpret_cast<uint8_t*>(&b)[75] = 1;  // between Data (41..72) and TimeEvent (80)
  EXPECT_NE(a.GetHash(), b.GetHash());
}

TEST_F(DataChain, NewChainIsValidAndDistributed) {
  EXPECT_TRUE(Chain.Distributed());
  EXPECT_EQ(Chain.Count(), 1);
  EXPECT_EQ(Chain.Get(0).GetHash(), HashOfZeros(88));
  EXPECT_EQ(ValidateMessage(), "");
}

TEST_F(DataChain, AddLinksANewBlock) {
  TBytesBlock b = Chain.NewBlock();
  EXPECT_EQ(Chain.Add(b), 1);
  const TBytesBlock stored = Chain.Get(1);
  EXPECT_EQ(stored.ID, 1);
  EXPECT_EQ(stored.PreviousHash, HashOfZeros(88));
  EXPECT_EQ(std::memcmp(&stored, &b, sizeof b), 0);
}

TEST_F(DataChain, ReceivedBlocksMustContinueTheChain) {
  AddBlocks(4);
  const TBlockHash lastHash = Chain.Get(4).GetHash();
  struct TCase {
    int64_t ID;
    bool RightHash;
    const char* Message;
  };
  // After four blocks the next index is 5. The accepted case comes last because it lengthens the
  // chain, while the refused ones expect the count to stay 5.
  const TCase cases[] = {
      {6, true, "nodes wrong block index"},
      {5, false, "nodes wrong previous hash"},
      {5, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    TBytesBlock b = Chain.NewBlock();
    b.ID = c.ID;
    b.PreviousHash = c.RightHash ? lastHash : HashOfZeros(1);
    // Add can write to the block it is given, so the comparison needs a copy taken before the
    // call.
    const TBytesBlock sent = b;
    if (*c.Message) {
      try {
        Chain.Add(b);
        ADD_FAILURE();
      } catch (const EPanicException& e) {
        EXPECT_STREQ(e.what(), c.Message);
        EXPECT_EQ(e.Code(), 2);
      }
      EXPECT_EQ(Chain.Count(), 5);
    } else {
      EXPECT_EQ(Chain.Add(b), 5);
      const TBytesBlock stored = Chain.Get(5);
      EXPECT_EQ(std::memcmp(&stored, &sent, sizeof sent), 0);
    }
  }
}

TEST_F(DataChain, ValidateFindsEveryChange) {
  struct TCase {
    const char* Name;
    int64_t Index;
    size_t Offset;
    const char* Message;
  };
  // A changed block is found through the link of its successor: damage in block 2 shows at block
  // 3. Block 4 has no successor, so a change in its padding goes unnoticed.
  const TCase cases[] = {
      {"status of a linked block", 2, 40, "nodes wrong previous hash"},
      {"payload of a linked block", 2, 50, "nodes wrong previous hash"},
      {"padding of a linked block", 2, 77, "nodes wrong previous hash"},
      {"time of a linked block", 2, 80, "nodes wrong previous hash"},
      {"padding of the last block", 4, 77, ""},
      {"an ID", 3, 0, "nodes wrong block index"},
      {"a previous hash", 3, 9, "nodes wrong previous hash"},
      {"the initial block", 0, 87, "nodes wrong structure"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeFile(4);
    Corrupt(c.Index, c.Offset);
    EXPECT_EQ(ValidateMessage(), c.Message);
    // Validate must close the file on failure too, or the next case would remake it under an open
    // chain.
    EXPECT_EQ(Chain.OpenCount(), 0);
  }
}

// The check on opening reads the file by position: its last blocks, or all.
TEST_F(DataChain, TheFileCheckLooksAtTheLastBlocksOrAtAllOfThem) {
  struct TCase {
    const char* Name;
    std::function<void()> Damage;
    const char* Last10;  // CheckFile(10)
    const char* All;     // CheckFile(-1)
  };
  const auto cut = [this](int64_t bytes) {
    std::filesystem::resize_file(Path, std::filesystem::file_size(Path) - uintmax_t(bytes));
  };
  // Blocks 0 to 20 are stored, so the last ten are 11 to 20. Damage to block 10 changes its hash
  // and breaks the link held by block 11. Cutting 37 of 1848 bytes leaves 20 whole blocks and 51
  // bytes of the last.
  const TCase cases[] = {
      {"none", [] {}, "", ""},
      {"a block below the last ten", [&] { Corrupt(5, 50); }, "", "nodes wrong previous hash"},
      {"a block among the last ten", [&] { Corrupt(15, 50); }, "nodes wrong previous hash",
       "nodes wrong previous hash"},
      {"the link into the last ten", [&] { Corrupt(10, 9); }, "nodes wrong previous hash",
       "nodes wrong previous hash"},
      {"an ID among the last ten", [&] { Corrupt(18, 0); }, "nodes wrong block index",
       "nodes wrong block index"},
      {"the initial block", [&] { Corrupt(0, 87); }, "nodes wrong structure", "nodes wrong structure"},
      {"the last block torn", [&] { cut(37); }, "nodes ends in a block cut short",
       "nodes ends in a block cut short"},
      {"no block at all", [&] { std::filesystem::resize_file(Path, 0); }, "nodes has no initial block",
       "nodes has no initial block"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeFile(20);
    c.Damage();
    // Opened after the damage, and it must leave an empty file empty, or the case without blocks
    // would find an initial one.
    TBytesChain opened(Path);
    for (const auto& [depth, expected] : {std::pair{int64_t(10), c.Last10}, std::pair{int64_t(-1), c.All}})
      EXPECT_EQ(MessageOf([&] { opened.CheckFile(depth); }), *expected == '\0' ? "no exception" : expected)
          << depth;
    EXPECT_EQ(opened.OpenCount(), 0);
  }
}

TEST_F(DataChain, SwappedBlocksFailTheIndexCheck) {
  AddBlocks(4);
  TBytesBlock two = Chain.Get(2), three = Chain.Get(3);
  std::fstream file(Path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(2 * 88);
  file.write(reinterpret_cast<const char*>(&three), 88);
  file.write(reinterpret_cast<const char*>(&two), 88);
  // Closing flushes the swapped records, so that Validate reads them from the file.
  file.close();
  // Record 2 now has both a wrong ID and a wrong link; the index is the one reported.
  EXPECT_EQ(ValidateMessage(), "nodes wrong block index");
}

TEST_F(DataChain, UpdateIsForbiddenInEveryMode) {
  for (bool cached : {false, true}) {
    Chain.SetCachedUpdates(cached);
    try {
      Chain.Update(0, Chain.NewBlock());
      FAIL();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "updating block forbidden");
    }
  }
}

// Blocks of one batch link to each other through the cache, keep every byte
// (padding included) through the cache, the file and the stream, and validate.
TEST_F(DataChain, CachedBatchLinksAndKeepsEveryByte) {
  Chain.SetCachedUpdates(true);
  // Both blocks are made before either is added, so the link between them has to be set by Add,
  // which writes it into the caller's block.
  TBytesBlock first = Chain.NewBlock(), second = Chain.NewBlock();
  reinterpret_cast<uint8_t*>(&first)[76] = 0xAB;  // padding the sender set
  Chain.Add(first);
  Chain.Add(second);
  EXPECT_EQ(second.PreviousHash, first.GetHash());
  // Nothing has been applied to the file yet, so this validation has to take in the cached blocks.
  EXPECT_EQ(ValidateMessage(), "");
  const TBytesBlock cached = Chain.Get(1);
  Chain.ApplyUpdates();
  const TBytesBlock stored = Chain.Get(1);
  EXPECT_EQ(std::memcmp(&stored, &cached, sizeof stored), 0);
  EXPECT_EQ(ValidateMessage(), "");

  Chain.SetCachedUpdates(false);
  Chain.SetRangeStart(1);
  // An end of 0 leaves the range open: blocks 1 and 2 are both sent. The copy has the same initial
  // block, so block 1 links to it.
  Chain.SetRangeEnd(0);
  TMemoryStream stream;
  Chain.WriteTo(stream);
  stream.SetPosition(0);
  TBytesChain copy(Folder.File("copy"));
  copy.ReadFrom(stream);
  const TBytesBlock received = copy.Get(1);
  EXPECT_EQ(std::memcmp(&received, &cached, sizeof received), 0);
  EXPECT_EQ(copy.Get(2).PreviousHash, received.GetHash());
}

// A block whose hash was taken (as for its master entry) and which was then
// rolled back and replaced at the same index: the next block links to the
// replacement, never to the hash of the block that went.
TEST_F(DataChain, LinkAfterARollbackUsesTheBlockTheChainHolds) {
  Chain.SetCachedUpdates(true);
  Chain.StartTransaction();
  TBytesBlock dropped = Chain.NewBlock();
  dropped.Data.Bytes[0] = 1;
  Chain.Add(dropped);
  // Asking for the hash before the rollback gives the chain the chance to remember it, which is
  // the situation under test.
  EXPECT_EQ(Chain.HashOf(dropped), dropped.GetHash());
  Chain.RollbackTransaction();
  Chain.StartTransaction();
  TBytesBlock kept = Chain.NewBlock(), next = Chain.NewBlock();
  kept.Data.Bytes[0] = 2;
  Chain.Add(kept);
  // The replacement must reuse the index, with a different payload, or a stale hash kept for that
  // index would go unnoticed.
  ASSERT_EQ(kept.ID, dropped.ID);
  Chain.Add(next);
  Chain.CommitTransaction();
  EXPECT_EQ(next.PreviousHash, kept.GetHash());
  EXPECT_EQ(ValidateMessage(), "");
}

TEST_F(DataChain, ReadFromStopsAtABlockThatDoesNotLinkOrDiffersFromTheHeldOne) {
  AddBlocks(3);
  TBytesChain other(Folder.File("other"));
  for (int i = 0; i < 5; ++i) {
    TBytesBlock b = other.NewBlock();
    other.Add(b);
  }
  // Chain holds blocks 0 to 3 and other holds 0 to 5, alike only in the initial block. Starting at
  // 4 tests the link to the last held block; starting at 2 overlaps blocks already held.
  const struct {
    int64_t From;
    std::string Message;
  } cases[] = {
      {4, "nodes wrong previous hash"},  // entry 4 links to another block 3
      {2, "nodes fork at index 2"},      // entry 2 is not the block 2 held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.From);
    other.SetRangeStart(c.From);
    other.SetRangeEnd(0);
    TMemoryStream stream;
    other.WriteTo(stream);
    stream.SetPosition(0);
    try {
      Chain.ReadFrom(stream);
      ADD_FAILURE() << "no exception";
    } catch (const EPanicException& e) {
      EXPECT_EQ(e.Code(), kPanicCorruptedChain);
      EXPECT_EQ(e.what(), c.Message);
    }
    // Neither refusal adds a block or leaves the file open, so both cases can run on the same
    // chain.
    EXPECT_EQ(Chain.Count(), 4);
    EXPECT_EQ(Chain.OpenCount(), 0);
  }
}

}  // namespace
