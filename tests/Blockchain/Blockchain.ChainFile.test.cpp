/*
 * Tests a file of fixed-size records addressed by record index, and a small growing array. The
 * file tests start with an F that is constructed but not open: Rewrite starts it empty, and reads,
 * writes and truncation then act at the position that Seek set. A faulty I/O layer stands under F,
 * so that a test can make a write stop after a chosen number of bytes.
 */
#include "Blockchain.ChainFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "ChainTestSupport.h"
#include "Lib.Exceptions.h"

namespace {

struct TRecord {
  uint8_t Bytes[8];
};

TRecord Record(uint8_t value) {
  TRecord r{};
  std::fill(std::begin(r.Bytes), std::end(r.Bytes), value);
  return r;
}

class ChainFile : public ::testing::Test {
 protected:
  // The order of these members matters: Path is made from Folder, and F takes Path and IO, so each
  // must be constructed before it is used.
  TChainTestFolder Folder;
  std::string Path = Folder.File("records");
  TFaultyFileIO IO;
  TChainFile F{Path, int32_t(sizeof(TRecord)), IO};

  void WriteRecords(std::initializer_list<uint8_t> values) {
    for (uint8_t v : values) {
      const TRecord r = Record(v);
      F.Write(&r, 1);
    }
  }
};

TEST_F(ChainFile, CountsOnlyWholeRecords) {
  F.Rewrite();
  WriteRecords({1, 2});
  F.Close();
  // The file now has 21 bytes: two records of 8 and a tail of 5, which does not count.
  std::filesystem::resize_file(Path, 2 * sizeof(TRecord) + 5);
  F.Open();
  EXPECT_EQ(F.Count(), 2);
}

TEST_F(ChainFile, ReadsPastTheEndFailAndWritesThereAppend) {
  F.Rewrite();
  WriteRecords({1, 2, 3});
  TRecord r{};
  F.Seek(3);
  EXPECT_THROW(F.Read(&r, 1), EInOutError);
  F.Seek(3);
  const TRecord four = Record(4);
  F.Write(&four, 1);
  EXPECT_EQ(F.Count(), 4);
  TRecord all[4];
  F.Seek(0);
  F.Read(all, 4);
  EXPECT_EQ(all[0].Bytes[0], 1);
  EXPECT_EQ(all[3].Bytes[7], 4);
  F.Seek(1);
  // Only three records follow from index 1, so a request for four throws instead of returning
  // fewer.
  EXPECT_THROW(F.Read(all, 4), EInOutError);
}

TEST_F(ChainFile, RefusesPositionsOutside32Bits) {
  F.Rewrite();
  // The last value would turn into the valid index 1 if it were cut to 32 bits.
  for (int64_t index : {int64_t(-1), int64_t(1) << 31, (int64_t(1) << 32) + 1})
    EXPECT_THROW(F.Seek(index), EInOutError) << index;
  // The largest index is accepted even on an empty file: Seek checks the range, not the end of the
  // file.
  F.Seek(std::numeric_limits<int32_t>::max());
}

TEST_F(ChainFile, WriteOfNoRecordsAndTruncate) {
  F.Rewrite();
  WriteRecords({1, 2, 3});
  F.Seek(1);
  // Must leave the position at 1, because the truncation below cuts there.
  F.Write(nullptr, 0);
  EXPECT_EQ(F.Count(), 3);
  F.Truncate();
  EXPECT_EQ(F.Count(), 1);
  EXPECT_EQ(std::filesystem::file_size(Path), sizeof(TRecord));
}

TEST_F(ChainFile, EveryOperationNeedsAnOpenFile) {
  TRecord r{};
  EXPECT_THROW(F.Open(), EInOutError);  // missing file
  EXPECT_THROW(F.Seek(0), EInOutError);
  EXPECT_THROW(F.Read(&r, 1), EInOutError);
  EXPECT_THROW(F.Write(&r, 1), EInOutError);
  EXPECT_THROW(F.Count(), EInOutError);
  EXPECT_THROW(F.Truncate(), EInOutError);
  EXPECT_THROW(F.Close(), EInOutError);
  EXPECT_FALSE(F.Exists());
}

TEST_F(ChainFile, ExistsFollowsLinksAndIgnoresFolders) {
  F.Rewrite();
  F.Close();
  EXPECT_TRUE(F.Exists());
  const std::string link = Folder.File("link");
  std::filesystem::create_symlink(Path, link);
  EXPECT_TRUE(TChainFile(link, 8).Exists());
  std::filesystem::create_directory(Folder.File("folder"));
  EXPECT_FALSE(TChainFile(Folder.File("folder"), 8).Exists());
}

TEST(ChainFileName, LongerThan259CharactersIsRefused) {
  // Characters of one to four bytes of UTF-8.
  for (const char* character : {"a", "\u044f", "\u20ac", "\U0001F600"}) {
    SCOPED_TRACE(character);
    // The slash and 258 characters make exactly 259. Characters count, not bytes: with the
    // four-byte one the path takes 1033 bytes and still passes.
    std::string path = "/";
    for (int i = 0; i < 258; ++i) path += character;
    EXPECT_NO_THROW(TChainFile(path, 8));
    EXPECT_THROW(TChainFile(path + character, 8), EInOutError);
  }
}

// A write that fails part-way, with part of a record or of a batch on the disk,
// leaves the file as long as it was: nothing of it is counted.
TEST_F(ChainFile, FailedAppendLeavesTheFileAsItWas) {
  // Position is in records, WrittenBeforeFailure in bytes. In the overwrite case 12 bytes from
  // record 1 on cover bytes 8 to 19 and so run past the old end at 16.
  struct TCase {
    const char* Name;
    int64_t Position;
    int Records;
    size_t WrittenBeforeFailure;
  };
  const TCase cases[] = {
      {"half a record appended", 2, 1, 4},
      {"a batch cut inside its second record", 2, 3, 12},
      {"a batch cut after two whole records", 2, 3, 16},
      {"an overwrite that runs past the end", 1, 3, 12},
      {"a write beyond the end", 5, 1, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    F.Rewrite();
    WriteRecords({1, 2});
    // The records written as setup were counted too; starting again from 0 makes the next write
    // number 1, the one that fails.
    IO.Writes = 0;
    IO.FailWrite = 1;
    IO.WrittenBeforeFailure = c.WrittenBeforeFailure;
    std::vector<TRecord> batch(size_t(c.Records), Record(9));
    F.Seek(c.Position);
    EXPECT_THROW(F.Write(batch.data(), c.Records), EInOutError);
    IO.FailWrite = 0;
    EXPECT_EQ(F.Count(), 2);
    EXPECT_EQ(std::filesystem::file_size(Path), 2 * sizeof(TRecord));
    F.Close();
  }
}

TEST(StaticArray, GrowsInStepsOfItsCapacity) {
  auto a = TStaticArray<int64_t>::Create(2);
  a.Add(1);
  a.Add(2);
  a.Add(3);
  EXPECT_EQ(a.FLength, 3);
  // The third element exceeds the capacity of 2, so the storage grows by 2 to 4 while FLength is
  // 3.
  EXPECT_EQ(a.Data.size(), 4u);
  EXPECT_EQ(a.ToArray(), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(a.ToInverseArray(), (std::vector<int64_t>{3, 2, 1}));
  a.Clear();
  EXPECT_EQ(a.FLength, 0);
  EXPECT_EQ(a.Data.size(), 2u);
  EXPECT_TRUE(a.ToArray().empty());
}

TEST(StaticArray, RefusesACapacityBelowOne) {
  for (int64_t capacity : {int64_t(0), int64_t(-1)})
    EXPECT_THROW(TStaticArray<int64_t>::Create(capacity), EArgumentException) << capacity;
}

}  // namespace
