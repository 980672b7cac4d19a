#include "Blockchain.SparseDataChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ChainTestSupport.h"
#include "Lib.Exceptions.h"
#include "TempFolder.h"

namespace {

struct TValuePayload {
  int64_t Value;
};

class TTestChain : public TSparseDataChain<TValuePayload> {
 public:
  using TSparseDataChain::ExistingIndex;
  using TSparseDataChain::TSparseDataChain;
};
using TValueBlock = TTestChain::TBlock;

class SparseDataChain : public ::testing::Test {
 protected:
  TTempFolder Folder;
  std::string Path = Folder.File("nodes-update");
  TFaultyFileIO IO;

  // A linked chain of `count` blocks whose payload is their index.
  std::unique_ptr<TTestChain> MakeChain(int64_t count) {
    auto chain = std::make_unique<TTestChain>(Path, IO);
    chain->SetCachedUpdates(true);
    for (int64_t i = 1; i < count; ++i) {
      TValueBlock b = chain->NewBlock();
      b.Data.Value = i;
      chain->Add(b);
    }
    chain->ApplyUpdates();
    chain->SetCachedUpdates(false);
    return chain;
  }

  // A chain file of `count` records that carry only their IDs, written at once;
  // discarding does not look at the links.
  std::unique_ptr<TTestChain> MakeFile(int64_t count) {
    std::vector<TValueBlock> blocks(static_cast<size_t>(count));
    std::memset(static_cast<void*>(blocks.data()), 0, blocks.size() * sizeof(TValueBlock));
    for (int64_t i = 0; i < count; ++i) blocks[size_t(i)].ID = blocks[size_t(i)].Data.Value = i;
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(blocks.data()), std::streamsize(count * sizeof(TValueBlock)));
    return std::make_unique<TTestChain>(Path, IO);
  }

  int64_t FileRecords() const { return int64_t(std::filesystem::file_size(Path) / sizeof(TValueBlock)); }

  static std::vector<int64_t> Visit(TTestChain& chain) {
    std::vector<int64_t> indexes;
    for (const TValueBlock& b : chain) indexes.push_back(b.ID);
    return indexes;
  }

  static std::string GetMessage(TTestChain& chain, int64_t index) {
    try {
      chain.Get(index);
      return "";
    } catch (const ESparseIndexException& e) {
      return e.what();
    }
  }
};

TEST_F(SparseDataChain, NothingToDiscardBetweenTwoBlocks) {
  auto chain = MakeChain(2);
  chain->Discard();
  EXPECT_EQ(FileRecords(), 2);
  EXPECT_EQ(chain->SparseIndex(), 0);
  EXPECT_EQ(chain->Get(1).Data.Value, 1);
}

TEST_F(SparseDataChain, DiscardKeepsEveryIndex) {
  auto chain = MakeChain(3);
  const TBlockHash hashOfTwo = chain->Get(2).GetHash();
  chain->Discard();
  EXPECT_EQ(FileRecords(), 2);
  EXPECT_EQ(chain->SparseIndex(), 2);
  EXPECT_EQ(chain->DiscardCount(), 1);
  EXPECT_EQ(chain->Count(), 3);
  EXPECT_EQ(chain->Get(2).Data.Value, 2);
  EXPECT_EQ(GetMessage(*chain, 1), "Sparse index (1) not found in chain \"nodes-update\"");
  EXPECT_TRUE(chain->Exists(1));
  TValueBlock b;
  EXPECT_THROW(chain->TryGet(1, b), ESparseIndexException);

  TValueBlock next = chain->NewBlock();
  next.Data.Value = 3;
  EXPECT_EQ(chain->Add(next), 3);
  EXPECT_EQ(next.PreviousHash, hashOfTwo);
  EXPECT_EQ(FileRecords(), 3);

  EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{0, 2, 3}));
  chain->SetRangeStart(0);
  chain->SetRangeEnd(0);
  TMemoryStream stream;
  chain->WriteTo(stream);
  EXPECT_EQ(stream.Size(), 3 * (8 + int64_t(sizeof(TValueBlock))) + 8);
  stream.SetPosition(int64_t(8 + sizeof(TValueBlock)));
  EXPECT_EQ(stream.ReadValue<int64_t>(), 2);
  EXPECT_EQ(chain->GetRange(0, 3).size(), 3u);
  EXPECT_TRUE(chain->GetRange(1, 1).empty());
  EXPECT_NO_THROW(chain->Validate());  // the blocks kept still validate
  EXPECT_EQ(chain->OpenCount(), 0);
}

// The link is checked between consecutive kept blocks; the first block after a
// gap links to a block that is gone.
TEST_F(SparseDataChain, ValidateChecksTheKeptBlocks) {
  auto chain = MakeChain(6);
  chain->Discard([](const TValueBlock& b) { return b.ID == 2 || b.ID == 3; });
  EXPECT_NO_THROW(chain->Validate());
  TValueBlock two = chain->Get(2);
  two.Status = 9;
  std::fstream file(Path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(sizeof(TValueBlock));  // block 2 sits at position 1
  file.write(reinterpret_cast<const char*>(&two), sizeof two);
  file.close();
  try {
    chain->Validate();
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "nodes-update wrong previous hash");
    EXPECT_EQ(e.Code(), 2);
  }
}

// Streamed blocks at indexes the chain holds are compared with the kept blocks;
// a discarded one has nothing to compare with.
TEST_F(SparseDataChain, ReadFromComparesTheKeptBlocksOnly) {
  auto chain = MakeChain(6);
  chain->SetRangeStart(1);
  chain->SetRangeEnd(0);
  TMemoryStream stream;
  chain->WriteTo(stream);
  chain->Discard([](const TValueBlock& b) { return b.ID == 2; });
  stream.SetPosition(0);
  EXPECT_NO_THROW(chain->ReadFrom(stream));
  EXPECT_EQ(chain->Count(), 6);

  for (const int64_t changed : {2, 5}) {
    TBytes bytes = stream.Bytes();
    // Entry `changed` is entry changed - 1 of the stream: its payload follows its index and its record head.
    const size_t at = size_t(changed - 1) * (8 + sizeof(TValueBlock)) + 8 + offsetof(TValueBlock, Data);
    bytes[at] ^= 0x01;
    TMemoryStream altered(bytes);
    EXPECT_EQ(MessageOf([&] { chain->ReadFrom(altered); }),
              "nodes-update fork at index " + std::to_string(changed));
  }
  TBytes discarded = stream.Bytes();
  discarded[8 + offsetof(TValueBlock, Data)] ^= 0x01;  // entry 1 was discarded
  TMemoryStream altered(discarded);
  EXPECT_NO_THROW(chain->ReadFrom(altered));
}

// A record of the file given another ID, as a damaged file holds it.
void SetRecordID(const std::string& path, int64_t position, int64_t id) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(std::streamoff(position * int64_t(sizeof(TValueBlock))));
  file.write(reinterpret_cast<const char*>(&id), sizeof id);
}

std::string PanicMessage(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const EPanicException& e) {
    return std::to_string(e.Code()) + " " + e.what();
  }
  return "";
}

// A file whose IDs cannot be those of a discarded chain is reported as a
// corrupted chain, and the discard leaves it as it was.
TEST_F(SparseDataChain, DiscardOfADamagedFileIsACorruptedChain) {
  struct TCase {
    int64_t Position;
    int64_t ID;
    bool Filtered;
  };
  const TCase cases[] = {
      {9, 3, true},                         // the last block below its position
      {9, 3, false}, {9, INT64_MAX, true},  // no index could follow it
      {4, 6, true},                         // IDs that do not rise
      {4, 3, true},  {4, 9, true},          // as high as the last one
  };
  for (const TCase& c : cases) {
    std::filesystem::remove(Path);
    MakeChain(10);
    SetRecordID(Path, c.Position, c.ID);
    const std::string before = ReadFile(Path);
    TTestChain chain(Path, IO);
    const std::string message = PanicMessage([&] {
      if (c.Filtered)
        chain.Discard([](const TValueBlock& b) { return b.ID % 2 == 0; });
      else
        chain.Discard();
    });
    EXPECT_EQ(message, "2 nodes-update wrong block index") << c.Position << " " << c.ID;
    EXPECT_EQ(ReadFile(Path), before);
    EXPECT_EQ(chain.SparseIndex(), 0);
    EXPECT_EQ(chain.OpenCount(), 0);
  }
}

// Kept blocks out of order would hide others from every lookup.
TEST_F(SparseDataChain, ValidateRefusesKeptIDsThatDoNotRise) {
  const std::pair<int64_t, int64_t> damages[] = {{1, 7}, {2, 3}, {3, 8}};  // position, ID
  for (const auto& [position, id] : damages) {
    std::filesystem::remove(Path);
    auto chain = MakeChain(10);
    chain->Discard([](const TValueBlock& b) { return b.ID == 5 || b.ID == 7; });  // 0 5 7 9
    ASSERT_NO_THROW(chain->Validate());
    SetRecordID(Path, position, id);
    EXPECT_EQ(PanicMessage([&] { chain->Validate(); }), "2 nodes-update wrong block index") << id;
  }
}

TEST_F(SparseDataChain, DiscardOfAMillionBlocks) {
  auto chain = MakeFile(1'000'000);
  chain->Discard();
  EXPECT_EQ(FileRecords(), 2);
  EXPECT_EQ(chain->Count(), 1'000'000);
  EXPECT_EQ(chain->DiscardCount(), 999'998);
  EXPECT_EQ(chain->Get(999'999).Data.Value, 999'999);
}

TEST_F(SparseDataChain, FilteredDiscardOfAMillionBlocks) {
  auto chain = MakeFile(1'000'000);
  int64_t calls = 0;
  chain->Discard([&calls](const TValueBlock& b) {
    ++calls;
    return b.ID % 100'000 == 0 || (b.ID > 10'000 && b.ID < 30'003);
  });
  EXPECT_EQ(calls, 999'998);
  EXPECT_EQ(FileRecords(), 1 + 9 + 20'002 + 1);
  EXPECT_EQ(chain->Count(), 1'000'000);
  EXPECT_EQ(Visit(*chain).size(), size_t(FileRecords()));
  EXPECT_EQ(chain->Get(30'002).Data.Value, 30'002);
  EXPECT_EQ(chain->Get(900'000).Data.Value, 900'000);
  EXPECT_EQ(chain->ExistingIndex(30'003), 100'000);
  EXPECT_NE(GetMessage(*chain, 899'999), "");
}

TEST_F(SparseDataChain, FilteredDiscardKeepsChosenBlocks) {
  auto chain = MakeChain(10);
  std::vector<int64_t> asked;
  chain->Discard([&asked](const TValueBlock& b) {
    asked.push_back(b.ID);
    return b.ID == 5 || b.ID == 7;
  });
  EXPECT_EQ(asked, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(FileRecords(), 4);
  EXPECT_EQ(chain->SparseIndex(), 9);
  EXPECT_EQ(chain->DiscardCount(), 6);
  EXPECT_EQ(chain->Count(), 10);
  EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{0, 5, 7, 9}));
  const TDefer hold = chain->OpenDefer();
  EXPECT_EQ(chain->ExistingIndex(1), 5);
  EXPECT_EQ(chain->ExistingIndex(6), 7);
  EXPECT_NE(GetMessage(*chain, 8), "");
  EXPECT_EQ(chain->Get(9).Data.Value, 9);
  TValueBlock next = chain->NewBlock();
  EXPECT_EQ(chain->Add(next), 10);
  EXPECT_EQ(FileRecords(), 5);
  EXPECT_EQ(chain->Get(10).ID, 10);
  const auto range = chain->GetRange(4, 10);
  ASSERT_EQ(range.size(), 4u);
  EXPECT_EQ(range[0].ID, 5);
  EXPECT_EQ(range[3].ID, 10);
}

TEST_F(SparseDataChain, DiscardThatDropsNothingWritesNothing) {
  auto chain = MakeChain(10);
  IO.Writes = 0;
  chain->Discard([](const TValueBlock&) { return true; });
  EXPECT_EQ(IO.Writes, 0);
  EXPECT_EQ(Visit(*chain), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  chain->Discard([](const TValueBlock& b) { return b.ID % 2 == 0; });
  const std::vector<int64_t> kept = Visit(*chain);
  IO.Writes = 0;
  chain->Discard([](const TValueBlock&) { return true; });
  EXPECT_EQ(IO.Writes, 0);
  EXPECT_EQ(Visit(*chain), kept);
  EXPECT_EQ(chain->Get(8).Data.Value, 8);
}

TEST_F(SparseDataChain, DiscardNeedsAFilter) {
  auto chain = MakeChain(5);
  try {
    chain->Discard(TTestChain::TDiscardFilterFunc());
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "filter unassigned");
  }
  EXPECT_EQ(FileRecords(), 5);
}

TEST_F(SparseDataChain, SparseIndexIsReadInBatches) {
  auto chain = MakeFile(120'002);
  chain->Discard([](const TValueBlock& b) { return b.ID != 120'000; });
  EXPECT_EQ(chain->SparseIndex() - chain->DiscardCount(), 120'000);
  IO.MapFiles = false;  // counts the calls a file read without a mapping takes
  IO.Reads = 0;
  EXPECT_EQ(chain->Get(7).Data.Value, 7);  // three reads of the index, one of the block
  EXPECT_EQ(IO.Reads, 4);
  EXPECT_EQ(chain->Get(119'999).Data.Value, 119'999);
  EXPECT_EQ(IO.Reads, 8);  // the index went with the file's last hold
}

}  // namespace
