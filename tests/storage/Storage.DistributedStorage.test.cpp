/*
 * Exercises the block store through its calls and through the raw bytes of its three files. A
 * stored block shows up as bytes in the payload file, as a 96-byte block record giving their
 * position, and in a 32-byte file record naming that file's newest block record. Several tests
 * close the store, alter or compare the files and open it again, to check what opening keeps,
 * mends or leaves out. Others store blocks while the payload file is still being allocated.
 */
#include "Storage.DistributedStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "TempFolder.h"

namespace {

// The i >> 8 term keeps the bytes from repeating every 256: offset 0 gives seed and offset 256
// gives seed + 1, so a block read from a shifted place is noticed. A shorter pattern with the same
// seed is a prefix of a longer one.
TBytes Pattern(size_t size, uint8_t seed) {
  TBytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7 + (i >> 8));
  return bytes;
}

TBytes ReadFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& name, const TBytes& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Copies the eight bytes with memcpy, so the offset needs no alignment; the value is taken in the
// machine's own byte order. The caller makes sure that eight bytes follow the offset.
int64_t At(const TBytes& bytes, size_t offset) {
  int64_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// A file system that cannot reserve space: the allocation writes zeros instead.
class TNoReserveIO : public TFileIO {
 public:
  // Fails in the way the system call does, with -1 and errno set, so that the store takes its path
  // for file systems without reservation.
  int FAllocate(int, off_t, off_t) override {
    errno = EOPNOTSUPP;
    return -1;
  }
};

class BlockStore : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return Folder / name; }
  // Each call uses the same folder, so resetting the store and calling Open again leaves only what
  // reached the files.
  std::unique_ptr<TDistributedStorage> Open() { return std::make_unique<TDistributedStorage>(Folder.Path()); }

  TTempFolder Folder{"zt_store"};
};

TEST_F(BlockStore, RecordsFollowTheFileLayoutAndBlocksArePackedFromZero) {
  auto store = Open();
  store->Allocate(16);
  // The payload file is compared at its full size below, so the allocation has to be finished
  // first.
  store->WaitAllocation();
  store->Put(7, 0, Pattern(3000, 1));
  store->Put(9, 2, Pattern(100, 2));
  store->Put(7, 1, Pattern(1024, 3));

  const TBytes files = ReadFile(Path(kStorageFilesName));
  // Record 0 is all zeros and real IDs start at 1, so a record lies at its ID times the record
  // size: file 9 has record 2, at byte 64. Two files therefore make three records.
  ASSERT_EQ(files.size(), 3u * 32);
  EXPECT_EQ(TBytes(files.begin(), files.begin() + 32), TBytes(32, 0));
  // The last block of file 7 is record 3, not 2, because block records are numbered across all
  // files in the order of the Put calls.
  const struct { int64_t id, fileID, lastBlock; } fileRecords[] = {{1, 7, 3}, {2, 9, 2}};
  for (const auto& r : fileRecords) {
    const size_t at = size_t(r.id) * 32;
    EXPECT_EQ(At(files, at), r.id);
    EXPECT_EQ(files[at + 8], 1);
    EXPECT_EQ(TBytes(files.begin() + at + 9, files.begin() + at + 16), TBytes(7, 0));
    EXPECT_EQ(At(files, at + 16), r.fileID);
    EXPECT_EQ(At(files, at + 24), r.lastBlock);
  }

  const TBytes blocks = ReadFile(Path(kStorageBlocksName));
  ASSERT_EQ(blocks.size(), 4u * 96);
  // The third record shows both links: fromBlock 1 is the previous block record of file 7, and
  // binIndex 3100 is the sum of the 3000 and 100 bytes stored before it. A fromBlock of 0 means
  // that the file has no earlier block.
  const struct {
    int64_t id, fileID, blockID, fromBlock, binIndex, blockSize;
  } blockRecords[] = {{1, 7, 0, 0, 0, 3000}, {2, 9, 2, 0, 3000, 100}, {3, 7, 1, 1, 3100, 1024}};
  TDataChain<TBlockFileBlocks> chain(Path(kStorageBlocksName));
  for (const auto& r : blockRecords) {
    SCOPED_TRACE(r.id);
    const size_t at = size_t(r.id) * 96;
    EXPECT_EQ(At(blocks, at), r.id);
    EXPECT_EQ(chain.Get(r.id - 1).GetHash(), chain.Get(r.id).PreviousHash);
    EXPECT_EQ(blocks[at + 40], 1);
    EXPECT_EQ(At(blocks, at + 48), r.fileID);
    EXPECT_EQ(At(blocks, at + 56), r.blockID);
    EXPECT_EQ(At(blocks, at + 64), r.fromBlock);
    EXPECT_EQ(At(blocks, at + 72), r.binIndex);
    EXPECT_EQ(At(blocks, at + 80), r.blockSize);
    EXPECT_EQ(At(blocks, at + 88), 0);
  }
  chain.Validate();

  const TBytes payload = ReadFile(Path(kStoragePayloadName));
  ASSERT_EQ(payload.size(), 16u * 1024);
  EXPECT_EQ(TBytes(payload.begin(), payload.begin() + 3000), Pattern(3000, 1));
  EXPECT_EQ(TBytes(payload.begin() + 3000, payload.begin() + 3100), Pattern(100, 2));
  EXPECT_EQ(TBytes(payload.begin() + 3100, payload.begin() + 4124), Pattern(1024, 3));
  // The blocks take 3000 + 100 + 1024 = 4124 bytes, which is 4 whole kilobytes; the 16 allocated
  // ones do not count.
  EXPECT_EQ(store->EngagedKb(), 4);
}

TEST_F(BlockStore, GetReadsBackWhatPutStoredAcrossReopening) {
  auto store = Open();
  EXPECT_TRUE(store->Get(1, 0).empty());
  EXPECT_TRUE(store->GetBlockDescriptors().empty());
  EXPECT_EQ(store->EngagedKb(), 0);
  store->Allocate(1);
  store->Put(5, 3, Pattern(2048, 9));
  store->Put(6, 0, Pattern(10, 4));
  // The store is closed before its files are read, so the comparison after reopening starts from
  // its final state.
  store.reset();
  const TBytes files = ReadFile(Path(kStorageFilesName)), blocks = ReadFile(Path(kStorageBlocksName));

  store = Open();
  // Opening a sound store writes nothing.
  EXPECT_EQ(ReadFile(Path(kStorageFilesName)), files);
  EXPECT_EQ(ReadFile(Path(kStorageBlocksName)), blocks);
  EXPECT_EQ(store->Get(5, 3), Pattern(2048, 9));
  EXPECT_EQ(store->Get(6, 0), Pattern(10, 4));
  EXPECT_TRUE(store->Get(5, 0).empty());
  EXPECT_TRUE(store->Get(6, 3).empty());
  const auto descriptors = store->GetBlockDescriptors();
  ASSERT_EQ(descriptors.size(), 2u);
  EXPECT_EQ(descriptors[0].FileId, 5);
  EXPECT_EQ(descriptors[0].BlockIndex, 3);
  EXPECT_EQ(descriptors[1].FileId, 6);
  // A new block goes behind the stored ones after reopening too.
  store->Put(6, 1, Pattern(5, 5));
  // The new block has record 3, whose position field is 72 bytes in. It must hold 2048 + 10 =
  // 2058, the end of the two older blocks.
  EXPECT_EQ(At(ReadFile(Path(kStorageBlocksName)), 3 * 96 + 72), 2058);
}

TEST_F(BlockStore, EngagedKbRoundsTheStoredBytesDown) {
  const struct {
    std::vector<size_t> blocks;
    int64_t kb;
  } cases[] = {{{1000}, 0}, {{2048}, 2}, {{1000, 1048}, 2}, {{1023, 1}, 1}};
  // Rounding applies to the sum, not to each block: 1000 and 1048 bytes make 2048 and give 2,
  // where rounding each one first would give 0 + 1.
  for (const auto& c : cases) {
    TTempFolder folder("zt_store");
    TDistributedStorage store(folder.Path());
    store.Allocate(4);
    int32_t part = 0;
    for (const size_t size : c.blocks) store.Put(1, part++, Pattern(size, 1));
    EXPECT_EQ(store.EngagedKb(), c.kb) << c.blocks.size();
  }
}

TEST_F(BlockStore, AStoredPartIsNeverReplaced) {
  auto store = Open();
  store->Allocate(8);
  store->WaitAllocation();
  store->Put(3, 0, Pattern(1024, 1));
  const TBytes files = ReadFile(Path(kStorageFilesName));
  const TBytes blocks = ReadFile(Path(kStorageBlocksName));
  const TBytes payload = ReadFile(Path(kStoragePayloadName));

  EXPECT_NO_THROW(store->Put(3, 0, Pattern(1024, 1)));
  // These bytes are a prefix of the stored block, and the 2048-byte pattern extends it, so
  // comparing only the shared length would take both for the same block.
  const TBytes shorter = Pattern(1023, 1);
  for (const TBytes& other : {Pattern(1024, 2), shorter, Pattern(2048, 1)}) {
    try {
      store->Put(3, 0, other);
      ADD_FAILURE() << "other bytes were accepted";
    } catch (const EBlockStoreError& e) {
      EXPECT_STREQ(e.what(), "block stored already with other bytes");
    }
  }
  EXPECT_EQ(ReadFile(Path(kStorageFilesName)), files);
  EXPECT_EQ(ReadFile(Path(kStorageBlocksName)), blocks);
  EXPECT_EQ(ReadFile(Path(kStoragePayloadName)), payload);
  EXPECT_EQ(store->Get(3, 0), Pattern(1024, 1));
}

TEST_F(BlockStore, RefusedBlocksLeaveTheStoreAsItWas) {
  auto store = Open();
  // No payload file before the first allocation.
  EXPECT_THROW(store->Put(1, 0, Pattern(10, 1)), EBlockStoreError);
  store->Allocate(1);
  EXPECT_THROW(store->Put(1, 0, {}), EBlockStoreError);
  EXPECT_THROW(store->Put(1, 0, TBytes(size_t(kMaxStoredBlockSize) + 1)), EBlockStoreError);
  // Each file still holds nothing but its zero record 0, so a refused Put leaves no half-written
  // record behind.
  EXPECT_EQ(ReadFile(Path(kStorageFilesName)).size(), 32u);
  EXPECT_EQ(ReadFile(Path(kStorageBlocksName)).size(), 96u);
  EXPECT_TRUE(store->GetBlockDescriptors().empty());
}

TEST_F(BlockStore, ABlockRecordCutOffFromItsFileIsLinkedInAtOpen) {
  // A crash after the block record, before its file record: as the old record
  // and as no record at all (the file's first block).
  for (const bool fileRecordWritten : {true, false}) {
    SCOPED_TRACE(fileRecordWritten);
    TTempFolder folder("zt_store");
    {
      TDistributedStorage store(folder.Path());
      store.Allocate(4);
      store.Put(4, 0, Pattern(100, 1));
      store.Put(8, 0, Pattern(100, 2));
      // This is block record 3 in both runs: the second block of file 4, whose file record exists
      // already, or the first block of file 9, which needs a new one.
      store.Put(fileRecordWritten ? 4 : 9, 1, Pattern(100, 3));
    }
    TBytes files = ReadFile(folder / kStorageFilesName);
    if (fileRecordWritten) {
      const int64_t before = 1;  // file 4's first block record
      // Sets the last block of file 4, at byte 24 of file record 1, back from 3 to 1, as if the
      // update had not been written.
      std::memcpy(files.data() + 32 + 24, &before, sizeof before);
    } else {
      // Cuts off the last 32 bytes, which are file record 3, the one for file 9.
      files.resize(files.size() - 32);
    }
    WriteFile(folder / kStorageFilesName, files);

    {
      TDistributedStorage store(folder.Path());
      EXPECT_EQ(store.Get(fileRecordWritten ? 4 : 9, 1), Pattern(100, 3));
      EXPECT_EQ(store.Get(4, 0), Pattern(100, 1));
    }
    const TBytes mended = ReadFile(folder / kStorageFilesName);
    const int64_t fileRecord = fileRecordWritten ? 1 : 3;
    EXPECT_EQ(At(mended, size_t(fileRecord) * 32), fileRecord);
    EXPECT_EQ(At(mended, size_t(fileRecord) * 32 + 16), fileRecordWritten ? 4 : 9);
    // Whether the file record was updated or created at open, it must name block record 3 as the
    // newest.
    EXPECT_EQ(At(mended, size_t(fileRecord) * 32 + 24), 3);
  }
}

TEST_F(BlockStore, PutsRacingTheFirstAllocationReadBackIntact) {
  for (const bool reserve : {true, false}) {
    SCOPED_TRACE(reserve);
    TTempFolder folder("zt_store");
    TNoReserveIO noReserve;
    TDistributedStorage store(folder.Path(), reserve ? TFileIO::Default() : noReserve);
    // 32 MiB: the zeros are still being written while the blocks arrive.
    store.Allocate(32 * 1024);
    // The fixed seed gives the same sizes on each run. They lie between 1024 and 4023 bytes, so
    // 1000 blocks need about 4 MB at most and fit the allocation easily.
    std::mt19937 random(7);
    std::vector<TBytes> blocks;
    for (int32_t i = 0; i < 1000; ++i) {
      blocks.push_back(Pattern(1024 + random() % 3000, uint8_t(i)));
      // Spreads the blocks over 50 files with 20 parts each, so no pair of file and part comes
      // twice: block 123 is part 2 of file 23.
      store.Put(i % 50, i / 50, blocks.back());
    }
    store.WaitAllocation();
    EXPECT_EQ(std::filesystem::file_size(folder / kStoragePayloadName), 32u * 1024 * 1024);
    for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(store.Get(i % 50, i / 50), blocks[size_t(i)]) << i;
  }
}

// The space ahead of the data is written with zeros while blocks arrive: never
// over a block and never past the file's end.
TEST_F(BlockStore, ThePreparedSpaceAheadKeepsBlocksAndTheFileSize) {
  for (const bool reserve : {true, false}) {
    SCOPED_TRACE(reserve);
    TTempFolder folder("zt_store");
    TNoReserveIO noReserve;
    auto store =
        std::make_unique<TDistributedStorage>(folder.Path(), reserve ? TFileIO::Default() : noReserve);
    store->Allocate(12 * 1024);
    std::mt19937 random(11);
    std::vector<TBytes> blocks;
    size_t stored = 0;
    for (int32_t i = 0; stored < 11 * 1024 * 1024; ++i) {
      // Large blocks, which the space is prepared for, among small ones.
      blocks.push_back(Pattern(1 + random() % 1'400'000, uint8_t(i)));
      store->Put(1, i, blocks.back());
      stored += blocks.back().size();
    }
    // Destroying the store ends its work on the files before the payload is read and opened anew.
    store.reset();
    const TBytes payload = ReadFile(folder / kStoragePayloadName);
    ASSERT_EQ(payload.size(), 12u * 1024 * 1024);
    // The blocks are packed from offset 0, so everything from stored to the end is unused space
    // and has to read as zeros.
    EXPECT_TRUE(std::all_of(payload.begin() + std::ptrdiff_t(stored), payload.end(),
                            [](uint8_t b) { return b == 0; }));
    store = std::make_unique<TDistributedStorage>(folder.Path());
    for (size_t i = 0; i < blocks.size(); ++i) ASSERT_EQ(store->Get(1, int32_t(i)), blocks[i]) << i;
  }
}

TEST_F(BlockStore, ASmallerSizeNeverCutsStoredData) {
  auto store = Open();
  store->Allocate(64);
  for (int32_t i = 0; i < 10; ++i) store->Put(2, i, Pattern(1024, uint8_t(i)));
  store->Allocate(4);
  store->WaitAllocation();
  // Ten blocks of 1024 bytes are stored, so the request for 4 KB stops at 10 KB. The later request
  // for 12 KB is above that and is met in full.
  EXPECT_EQ(std::filesystem::file_size(Path(kStoragePayloadName)), 10u * 1024);
  store->Allocate(12);
  store->WaitAllocation();
  EXPECT_EQ(std::filesystem::file_size(Path(kStoragePayloadName)), 12u * 1024);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(store->Get(2, i), Pattern(1024, uint8_t(i))) << i;
}

TEST_F(BlockStore, RecordsThatCannotDescribeABlockAreNotIndexed) {
  {
    auto store = Open();
    store->Allocate(4);
    store->Put(1, 0, Pattern(100, 1));
  }
  // A record whose size would make Get allocate far more than any block.
  TDataChain<TBlockFileBlocks> chain(Path(kStorageBlocksName));
  const struct {
    int64_t binIndex, blockSize;
  } broken[] = {{100, INT64_MAX}, {100, kMaxStoredBlockSize + 1}, {-5, 10}, {INT64_MAX - 2, 10}, {100, 0}};
  int32_t part = 1;
  for (const auto& b : broken) {
    auto record = chain.NewBlock();
    // The records are well linked and name file 1 with parts 1 to 5; only position or size is
    // impossible. With INT64_MAX - 2 and 10, even adding the two would overflow, so a plain check
    // of the end position could be passed by a wrapped sum.
    record.Data = {1, part++, 1, b.binIndex, b.blockSize};
    chain.Add(record);
  }
  auto store = Open();
  EXPECT_EQ(store->GetBlockDescriptors().size(), 1u);
  for (int32_t p = 1; p < part; ++p) EXPECT_TRUE(store->Get(1, p).empty()) << p;
  // Only the 100 bytes of the valid block count; adding in one of the huge sizes would show here.
  EXPECT_EQ(store->EngagedKb(), 0);
  EXPECT_EQ(store->Get(1, 0), Pattern(100, 1));
}

TEST_F(BlockStore, ARecordBeyondThePayloadFileIsAnErrorOnRead) {
  {
    auto store = Open();
    store->Allocate(1);
    store->WaitAllocation();
    store->Put(1, 0, Pattern(900, 1));
  }
  // The block record still promises 900 bytes while 500 are left. Opening succeeds, and the read
  // reports the error instead of returning a shortened block.
  std::filesystem::resize_file(Path(kStoragePayloadName), 500);
  auto store = Open();
  EXPECT_THROW(store->Get(1, 0), EInOutError);
}

TEST_F(BlockStore, DeleteRemovesTheFiles) {
  auto store = Open();
  store->Allocate(1);
  store->Put(1, 0, Pattern(10, 1));
  store->Delete();
  for (const char* name : {kStorageFilesName, kStorageBlocksName, kStoragePayloadName})
    EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
  // The object stays usable after Delete: its index is emptied along with the files, so lookups
  // find nothing instead of reading a missing file.
  EXPECT_TRUE(store->Get(1, 0).empty());
  EXPECT_EQ(store->EngagedKb(), 0);
}

}  // namespace
