/*
 * Tests a store that keeps each value as a file named by its key in the folder given to Open. The
 * fixture opens a store in a fresh temporary folder, and the tests look both at what the store
 * returns and at the files themselves. The last test makes writes fail through a replaced file
 * layer and expects the earlier value to survive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FaultyFileIO.h"
#include "Lib.Config.h"
#include "Lib.Exceptions.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

class ValuesStorageTest : public testing::Test {
 protected:
  void SetUp() override { FStore.Open(FFolder / "networks/testnet/values"); }

  TBytes FileBytes(const std::string& key) {
    std::ifstream file(FFolder / ("networks/testnet/values/" + key), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(file), {});
  }

  TTempFolder FFolder;
  TValuesStorage FStore;
};

TEST_F(ValuesStorageTest, KeyNeverSavedReadsEmpty) {
  EXPECT_TRUE(FStore.Get("HiddenAccounts").empty());
  EXPECT_EQ(FStore.GetText("HiddenAccounts"), "");
  EXPECT_EQ(FStore.GetInt64("NetRating.TransactionsStartIndex"), 0);
  // Neither Open nor reading creates folders.
  EXPECT_FALSE(fs::exists(FFolder / "networks"));
}

TEST_F(ValuesStorageTest, ValuesRoundTripAsTheirBytes) {
  FStore.SaveInt64("data_master_index", -2);
  // The number is stored as eight bytes, lowest first, in two's complement: -2 is FE followed by
  // seven FF.
  EXPECT_EQ(FileBytes("data_master_index"), TBytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(FStore.GetInt64("data_master_index"), -2);

  FStore.SaveText("HiddenWallets.17", "Кошелёк,2");
  EXPECT_EQ(FStore.GetText("HiddenWallets.17"), "Кошелёк,2");
  FStore.SaveText("HiddenWallets.17", "");
  EXPECT_TRUE(FileBytes("HiddenWallets.17").empty());
  EXPECT_EQ(FStore.GetText("HiddenWallets.17"), "");

  const TBytes bytes = {0, 1, 2, 0xFF};
  FStore.Save("raw", bytes);
  EXPECT_EQ(FStore.Get("raw"), bytes);
  FStore.Save("raw", {7});
  EXPECT_EQ(FStore.Get("raw"), TBytes({7}));

  // Only the values are in the folder: no temporary file is left behind.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(FFolder / "networks/testnet/values"))
    ++files;
  // The three are data_master_index, HiddenWallets.17 and raw; saving a key again replaces its
  // file.
  EXPECT_EQ(files, 3u);
}

TEST_F(ValuesStorageTest, DamagedFilesReadSafely) {
  FStore.Save("short", {1, 2, 3});
  // Three bytes cannot be an eight-byte number, so the result is 0, the same as for a key never
  // saved.
  EXPECT_EQ(FStore.GetInt64("short"), 0);
  // 0xC3 opens a two-byte UTF-8 character, but 'b' cannot continue it; only the bad byte is
  // replaced and the 'b' stays.
  FStore.Save("text", {'a', 0xC3, 'b'});
  EXPECT_EQ(FStore.GetText("text"), "a\uFFFDb");
}

TEST(ValuesStorage, StoreWithoutFolderHoldsNothing) {
  TValuesStorage store;
  EXPECT_EQ(store.GetText("HiddenAccounts"), "");
  EXPECT_THROW(store.SaveText("HiddenAccounts", "1"), EInOutError);
}

TEST_F(ValuesStorageTest, OpenSwitchesToAnotherNetwork) {
  FStore.SaveText("Stock.Exchanges", "testnet list");
  FStore.Open(FFolder / "networks/devnet/values");
  EXPECT_EQ(FStore.GetText("Stock.Exchanges"), "");
  FStore.SaveText("Stock.Exchanges", "devnet list");
  FStore.Open(FFolder / "networks/testnet/values");
  EXPECT_EQ(FStore.GetText("Stock.Exchanges"), "testnet list");
}

TEST_F(ValuesStorageTest, KeysThatAreNoPlainFileNamesAreRefused) {
  // The explicit length 3 keeps the zero byte inside the last key; without it the string would end
  // after "a" and be a valid key.
  for (const std::string& key :
       std::vector<std::string>{"", ".", "..", "../escape", "a/b", ".hidden", std::string("a\0b", 3)}) {
    EXPECT_THROW(FStore.SaveText(key, "x"), EArgumentException) << key;
    EXPECT_THROW(FStore.GetText(key), EArgumentException) << key;
  }
  EXPECT_FALSE(fs::exists(FFolder / "networks/testnet/escape"));
}

TEST(ValuesStorage, AFailedWriteLeavesTheOldValueWhole) {
  TTempFolder folder;
  const std::string values = folder / "values";
  TFaultyFileIO io;
  // The store is given `io`, which is declared first and so is destroyed after it.
  TValuesStorage store(io);
  store.Open(values);
  // Nothing but the value's own file (when it has one) is in the folder.
  const auto expectFiles = [&](bool saved) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(values)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, saved ? std::vector<std::string>{"key"} : std::vector<std::string>{});
  };
  const TBytes oldValue(100, 0x11), newValue(300, 0x22);
  // The second case writes over what the first one saved.
  const struct {
    TBytes before;
    TBytes after;
  } cases[] = {{{}, oldValue}, {oldValue, newValue}};
  for (const auto& c : cases) {
    // The second function runs after a failed write and expects the state from before the save: no
    // file at all in the first case, the 100 old bytes in the second.
    const int writes = FailEachWrite(
        io, [&] { store.Save("key", c.after); },
        [&](int k) {
          SCOPED_TRACE("write " + std::to_string(k));
          EXPECT_EQ(store.Get("key"), c.before);
          expectFiles(!c.before.empty());
        });
    // A count of 1 means that the whole value goes out in a single write, for 100 bytes and for
    // 300.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(store.Get("key"), c.after);
    expectFiles(true);
  }
}
