#include "Blockchain.ChainFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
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
  TTempFolder Folder;
  std::string Path = Folder.File("records");
  TFaultyFileIO IO;
  TChainFile F{Path, int32_t(sizeof(TRecord)), IO};

  void WriteRecords(std::initializer_list<uint8_t> values) {
    for (uint8_t v : values) {
      const TRecord r = Record(v);
      F.Write(&r, 1);
    }
  }

  // Another file holding `values` takes the file's name, as a file written
  // aside and renamed over it would.
  void ReplaceFile(std::initializer_list<uint8_t> values) {
    const std::string other = Folder.File("other");
    {
      TChainFile file(other, int32_t(sizeof(TRecord)));
      file.Rewrite();
      for (uint8_t v : values) {
        const TRecord r = Record(v);
        file.Write(&r, 1);
      }
    }
    std::filesystem::rename(other, Path);
  }

  // The value of the record at `position`.
  uint8_t ValueAt(int64_t position) {
    TRecord r{};
    F.Seek(position);
    F.Read(&r, 1);
    return r.Bytes[7];
  }
};

TEST_F(ChainFile, CountsOnlyWholeRecords) {
  F.Rewrite();
  WriteRecords({1, 2});
  F.Close();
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
  EXPECT_THROW(F.Read(all, 4), EInOutError);
}

// The errors reach logs and the replies to peers: they name the file, never
// the folder the node keeps its data in.
TEST_F(ChainFile, ErrorsNameTheFileWithoutItsFolder) {
  const auto message = [](const std::function<void()>& action) {
    try {
      action();
    } catch (const EInOutError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { F.Open(); }), std::string(std::strerror(ENOENT)) + ": records");
  F.Rewrite();
  WriteRecords({1});
  TRecord r{};
  F.Seek(1);
  EXPECT_EQ(message([&] { F.Read(&r, 1); }), "read beyond end of file: records");
}

TEST_F(ChainFile, RefusesPositionsOutside32Bits) {
  F.Rewrite();
  for (int64_t index : {int64_t(-1), int64_t(1) << 31, (int64_t(1) << 32) + 1})
    EXPECT_THROW(F.Seek(index), EInOutError) << index;
  F.Seek(std::numeric_limits<int32_t>::max());
}

TEST_F(ChainFile, WriteOfNoRecordsAndTruncate) {
  F.Rewrite();
  WriteRecords({1, 2, 3});
  F.Seek(1);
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
    std::string path = "/";
    for (int i = 0; i < 258; ++i) path += character;
    EXPECT_NO_THROW(TChainFile(path, 8));
    EXPECT_THROW(TChainFile(path + character, 8), EInOutError);
  }
}

// Reads after the first of an open file come from its mapping; every write,
// overwrite, cut and failed append made through the file shows in them, and a
// read past a cut end fails as a read of the file would.
TEST_F(ChainFile, ReadsFromTheMappingSeeEveryChange) {
  F.Rewrite();
  WriteRecords({1, 2, 3});
  EXPECT_EQ(ValueAt(0), 1);
  IO.Reads = 0;
  EXPECT_EQ(ValueAt(2), 3);
  EXPECT_EQ(IO.Maps, 1);
  EXPECT_EQ(IO.Reads, 0);

  F.Seek(1);
  WriteRecords({7});
  EXPECT_EQ(ValueAt(1), 7);
  // Growing far past the mapping maps the file anew.
  F.Seek(3);
  std::vector<TRecord> many(1000);
  for (size_t i = 0; i < many.size(); ++i) many[i] = Record(uint8_t(i));
  F.Write(many.data(), int64_t(many.size()));
  EXPECT_EQ(ValueAt(1002), uint8_t(999));
  EXPECT_EQ(IO.Maps, 2);

  // An undo: records put back in place, then the file cut to its old length.
  F.Seek(1);
  WriteRecords({2});
  F.Seek(3);
  F.Truncate();
  EXPECT_EQ(ValueAt(1), 2);
  EXPECT_THROW(ValueAt(3), EInOutError);
  EXPECT_THROW(ValueAt(1002), EInOutError);  // mapped, but pages past the end
  F.Seek(2);
  TRecord two[2];
  EXPECT_THROW(F.Read(two, 2), EInOutError);

  IO.FailWrite = IO.Writes + 1;
  IO.WrittenBeforeFailure = 12;
  F.Seek(3);
  EXPECT_THROW(F.Write(many.data(), 2), EInOutError);
  IO.FailWrite = 0;
  EXPECT_THROW(ValueAt(3), EInOutError);
  F.Seek(3);
  WriteRecords({5});
  EXPECT_EQ(ValueAt(3), 5);
  EXPECT_EQ(IO.Reads, 5);  // only the reads that run past the end
}

// A file replaced while closed is mapped and read anew.
TEST_F(ChainFile, ReopeningReadsTheFileThatIsThereNow) {
  F.Rewrite();
  WriteRecords({1, 2});
  ValueAt(0);
  ValueAt(1);
  EXPECT_EQ(IO.Maps, 1);
  F.Close();
  ReplaceFile({9});
  F.Open();
  EXPECT_EQ(F.Count(), 1);
  EXPECT_EQ(ValueAt(0), 9);
  EXPECT_EQ(ValueAt(0), 9);
  EXPECT_EQ(IO.Maps, 2);
  EXPECT_THROW(ValueAt(1), EInOutError);
}

// The mapping outlives a close, the descriptor does not: opening the same file
// again maps nothing and takes no descriptor to read, and sees what another
// writer appended or cut meanwhile. A descriptor is opened only for what the
// mapping cannot do. A file gone by then is refused as before.
TEST_F(ChainFile, ReopeningTheSameFileKeepsItsMappingAndReadsWithoutADescriptor) {
  F.Rewrite();
  WriteRecords({1, 2});
  ValueAt(0);
  ValueAt(1);
  F.Close();
  IO.Opens = IO.Closes = IO.Reads = 0;
  TChainFile other(Path, int32_t(sizeof(TRecord)));
  other.Open();
  const TRecord changed[] = {Record(9), Record(2), Record(3)};
  other.Write(changed, 3);
  other.Close();

  F.Open();
  EXPECT_EQ(F.Count(), 3);
  EXPECT_EQ(ValueAt(0), 9);
  EXPECT_EQ(ValueAt(2), 3);
  F.Close();
  EXPECT_EQ(IO.Opens, 0) << "reads from the mapping need no descriptor";
  other.Open();
  other.Seek(1);
  other.Truncate();
  other.Close();
  F.Open();
  EXPECT_EQ(F.Count(), 1);
  EXPECT_THROW(ValueAt(1), EInOutError);
  EXPECT_EQ(IO.Opens, 1);  // the read past the end asks the file
  EXPECT_EQ(IO.Reads, 1);
  // An append takes the descriptor too, and shows in the mapping.
  F.Seek(1);
  WriteRecords({4});
  EXPECT_EQ(F.Count(), 2);
  EXPECT_EQ(ValueAt(1), 4);
  F.Close();
  EXPECT_EQ(IO.Opens, 1);
  EXPECT_EQ(IO.Closes, 1) << "no descriptor is held between opens";
  EXPECT_EQ(IO.Maps, 1);
  EXPECT_EQ(std::filesystem::file_size(Path), 2 * sizeof(TRecord));

  std::filesystem::remove(Path);
  EXPECT_THROW(F.Open(), EInOutError);
  EXPECT_FALSE(F.IsOpen());
  F.Rewrite();
  EXPECT_EQ(F.Count(), 0);
}

// An exclusive file is looked up by its name at its first open only: later
// opens trust what it wrote and cut itself, until its owner says another file
// took the name.
TEST_F(ChainFile, AnExclusiveFileIsLookedUpOnlyUntilItKnowsItself) {
  ReplaceFile({});
  F.SetExclusive();
  F.Open();
  EXPECT_EQ(F.Count(), 0);
  F.Close();
  EXPECT_EQ(IO.LookUps, 1);
  F.Open();
  WriteRecords({1, 2, 3});
  F.Close();
  F.Open();
  EXPECT_EQ(F.Count(), 3);
  EXPECT_EQ(ValueAt(2), 3);
  F.Seek(2);
  F.Truncate();
  F.Close();
  F.Open();
  EXPECT_EQ(F.Count(), 2);
  EXPECT_THROW(ValueAt(2), EInOutError);
  F.Close();
  EXPECT_EQ(IO.LookUps, 1);

  ReplaceFile({9});
  F.Replaced();
  F.Open();
  EXPECT_EQ(F.Count(), 1);
  EXPECT_EQ(ValueAt(0), 9);
  EXPECT_EQ(IO.LookUps, 2);
}

// A file not mapped yet opens without a descriptor too: one opened only to be
// counted never takes one, a read takes one, and another file that took the
// name since the open is refused as it is for a mapped file.
TEST_F(ChainFile, AnOpenTakesADescriptorOnlyForACallThatNeedsOne) {
  F.Rewrite();
  WriteRecords({1, 2});
  F.Close();
  IO.Opens = IO.Closes = 0;
  F.Open();
  EXPECT_EQ(F.Count(), 2);
  F.Close();
  EXPECT_EQ(IO.Opens, 0);
  F.Open();
  EXPECT_EQ(ValueAt(1), 2);
  F.Close();
  EXPECT_EQ(IO.Opens, 1);
  EXPECT_EQ(IO.Closes, 1);
  EXPECT_EQ(IO.Maps, 0);

  TChainFile named(Path, int32_t(sizeof(TRecord)), IO);
  named.Open();
  ReplaceFile({9});
  TRecord r{};
  EXPECT_NE(MessageOf([&] { named.Read(&r, 1); }).find("Stale file handle"), std::string::npos);
}

// Another file that takes the name while the file is open on its mapping is
// not written, cut or read in its place: the call is refused, both files stay
// as they were, and the next open reads the new file.
TEST_F(ChainFile, AFileReplacedWhileOpenOnItsMappingIsRefusedItsDescriptor) {
  struct TCase {
    const char* Name;
    void (*Call)(TChainFile& file);
  };
  const TCase cases[] = {
      {"an append",
       [](TChainFile& file) {
         const TRecord r = Record(7);
         file.Seek(2);
         file.Write(&r, 1);
       }},
      {"a cut",
       [](TChainFile& file) {
         file.Seek(1);
         file.Truncate();
       }},
      {"a read past the end",
       [](TChainFile& file) {
         TRecord r{};
         file.Seek(2);
         file.Read(&r, 1);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    F.Rewrite();
    WriteRecords({1, 2});
    ValueAt(0);
    ValueAt(1);
    F.Close();
    F.Open();
    ReplaceFile({9, 8, 7});
    EXPECT_NE(MessageOf([&] { c.Call(F); }).find("Stale file handle"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(Path), 3 * sizeof(TRecord));
    EXPECT_EQ(ValueAt(1), 2) << "the open file is read as it was";
    F.Close();
    F.Open();
    EXPECT_EQ(F.Count(), 3);
    EXPECT_EQ(ValueAt(0), 9);
    F.Close();
  }
}

TEST_F(ChainFile, ReadsWhereTheFileCannotBeMapped) {
  IO.MapFiles = false;
  F.Rewrite();
  WriteRecords({1, 2, 3});
  for (uint8_t value : {1, 2, 3}) EXPECT_EQ(ValueAt(value - 1), value);
  F.Seek(1);
  TRecord all[3];
  EXPECT_THROW(F.Read(all, 3), EInOutError);
  EXPECT_EQ(IO.Reads, 5);  // the short read asks twice
}

// A write that fails part-way, with part of a record or of a batch on the disk,
// leaves the file as long as it was: nothing of it is counted.
TEST_F(ChainFile, FailedAppendLeavesTheFileAsItWas) {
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
