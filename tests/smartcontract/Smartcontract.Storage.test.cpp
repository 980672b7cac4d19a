/*
 * Drives the storage contract with signed calls and checks what it leaves in the chains: storages,
 * their settings, files, block placements and fees. GoogleTest builds a new fixture for each test,
 * so the tokens and funds are set up again and the first storage registered gets ID 1. Expected
 * results are read back through the state chains, whose entries point to the newest settings or
 * placement, and from there along backward links that end at 0. A refused call is recognised by
 * its exact error text, and in several tests also by data files that equal a snapshot taken just
 * before.
 */
#include "Smartcontract.Storage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>

#include "TokenFixture.h"
#include "Transaction.Types.Storage.h"

namespace {

// Storages and files registered through the contract by accounts that hold the
// fee tokens: JXT with 10 decimals, NUBX with 8 (account 6 holds neither).
class StorageContract : public TTokenFixture {
 protected:
  // In smallest units for both tokens: 10^11 is 10 JXT at 10 decimals but 1,000 NUBX at 8.
  static constexpr TAmount kFunds = 100'000'000'000;

  StorageContract() {
    Jxt = CreateToken(kAdministrator, "JXT", "jxt", 0, 10, 0);
    Nubx = CreateToken(kAdministrator, "NUBX", "nubx", 0, 8, 0);
    for (int64_t account = 1; account <= 5; ++account) {
      Fund(account, Jxt, kFunds);
      Fund(account, Nubx, kFunds);
    }
  }

  // The result is the contract's error text, and an empty string means the call succeeded.
  std::string Storage(int64_t sender, const std::string& method, const std::string& params) {
    return CallContract(sender, "Storage", method, params);
  }
  static std::string StorageParams(const std::string& identity, const std::string& endPoint, int64_t sizeKb) {
    TDataStorage data;
    data.Identity = identity;
    data.Name = "name of " + identity;
    data.EndPoint = endPoint;
    data.SizeKb = sizeKb;
    return data.Format();
  }
  // In the calls below a size of 0 keeps the current size, flag 1 stops new blocks from being
  // placed and flag 2 deletes the storage.
  static std::string ChangeParams(int64_t storageID, int64_t sizeKb, int32_t flags) {
    TDataChangeStorage data;
    data.StorageID = storageID;
    data.SizeKb = sizeKb;
    data.Flags = flags;
    return data.Format();
  }
  // "AddFileCategory" of a file of `fileSize` bytes, paid in NUBX.
  static std::string FileParams(int64_t fileSize) {
    // Every file built here has the same identity and hash. Tests that register several in a row
    // therefore rely on the contract accepting repeated identities.
    TDataFileCategory data;
    data.Identity = std::string(32, 'f');
    data.FileName = "photo.jpg";
    data.Description = "a photo";
    data.FileSize = fileSize;
    data.FileHash = kHash;
    data.FileCategory = 2;
    data.PayCategory = 1;
    return data.Format();
  }
  // "AddFile" of a file of `fileSize` bytes, paid in JXT.
  static std::string PlainFileParams(int64_t fileSize) {
    return JoinParams({std::string(32, 'p'), "notes.txt", "", std::to_string(fileSize), kHash});
  }
  // The placements of the newest file as (block, storage), last first.
  std::vector<std::pair<int64_t, int64_t>> Placements() {
    // IDs are positions in the chain, so the newest file is at the count less one. This must be
    // read before another file is added.
    const int64_t fileID = Db.FilesChain()->Count() - 1;
    std::vector<std::pair<int64_t, int64_t>> placements;
    // The state entry gives the last placement written and each placement names the one before it,
    // which is why the result comes out in reverse order.
    for (int64_t at = Db.FilesStateChain()->Get(fileID).Data.LastLocate; at != 0;) {
      const auto locate = Db.FilesLocateChain()->Get(at);
      EXPECT_EQ(locate.Data.FileID, fileID);
      placements.emplace_back(locate.Data.BlockIndex, locate.Data.StorageID);
      at = locate.Data.FromFileBlock;
    }
    return placements;
  }
  int64_t UsedKb(int64_t storageID) {
    // Each placement carries the running total of its storage, so the newest one alone gives the
    // use and nothing has to be summed. A storage without placements has no such record and counts
    // as 0.
    const int64_t last = Db.StoragesStateChain()->Get(storageID).Data.LastFileLocate;
    return last == 0 ? 0 : Db.FilesLocateChain()->Get(last).Data.StorageUsedKb;
  }
  TStoragesSettingsChain::TBlock Settings(int64_t storageID) {
    return Db.StoragesSettingsChain()->Get(Db.StoragesStateChain()->Get(storageID).Data.LastSettings);
  }

  static constexpr char kHash[] = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
  int64_t Jxt = 0, Nubx = 0;
};

TEST_F(StorageContract, AddStorageWritesTheStorageItsSettingsAndItsState) {
  ASSERT_EQ(Storage(4, "AddStorage", StorageParams("node-4", "10.0.0.4:7777", 2048)), "");
  const auto storage = Db.StoragesChain()->Get(1);
  EXPECT_EQ(storage.Data.Identity, TIdentity::Create("node-4"));
  EXPECT_EQ(storage.Data.OwnerID, 4);
  EXPECT_EQ(storage.Data.Name.ToString(), "name of node-4");
  EXPECT_EQ(storage.Data.EndPoint.ToString(), "10.0.0.4:7777");
  const auto settings = Settings(1);
  EXPECT_EQ(settings.Data.StorageID, 1);
  EXPECT_EQ(settings.Data.SizeKb, 2048);
  EXPECT_EQ(settings.Data.Flags, 0);
  EXPECT_EQ(settings.Data.FromBlock, 0);
  EXPECT_EQ(Db.StoragesStateChain()->Get(1).Data.LastFileLocate, 0);
  // Only the last two master entries are checked, which also fixes their order: chain 10 is
  // recorded before chain 16.
  const int64_t masters = Db.MasterChain()->Count();
  EXPECT_EQ(Db.MasterChain()->Get(masters - 2).Data.ChainID, 10);
  EXPECT_EQ(Db.MasterChain()->Get(masters - 1).Data.ChainID, 16);

  // The second attempt differs in owner, end point and size, so the identity alone makes it a
  // duplicate.
  const auto files = DataFiles();
  EXPECT_EQ(Storage(5, "AddStorage", StorageParams("node-4", "", 1)), "storage already exists");
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(StorageContract, AnEndPointIsHostAndPortOrNothing) {
  // The limits are tested from both sides: port 65535 passes and 65536 fails, while 56 + 5 = 61
  // characters fit and 57 + 5 = 62 do not.
  const struct {
    std::string EndPoint;
    const char* Error;
  } cases[] = {
      {"no-port-here", "wrong address"},
      {"host:", "wrong address"},
      {":7777", "wrong address"},
      {"host:0", "wrong address"},
      {"host:65536", "wrong address"},
      {"host:+7", "wrong address"},
      {"host: 7", "wrong address"},
      {"host:7x", "wrong address"},
      {std::string(57, 'h') + ":7777", "wrong address"},  // longer than the record keeps
      {"10.0.0.9:1", ""},
      {"storage.example:65535", ""},
      {std::string(56, 'h') + ":7777", ""},
      {"", ""},  // a gray storage
  };
  // Each case gets an identity of its own, otherwise a later one would fail as a duplicate and not
  // for its end point.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.EndPoint);
    const int64_t count = Db.StoragesChain()->Count();
    EXPECT_EQ(Storage(4, "AddStorage", StorageParams("node-" + std::to_string(++n), c.EndPoint, 10)),
              c.Error);
    // A non-empty error text means no block was added; an empty one means exactly one was.
    EXPECT_EQ(Db.StoragesChain()->Count(), count + (*c.Error ? 0 : 1));
  }
}

TEST_F(StorageContract, ChangeStorageKeepsAHistoryOfSettingsUntilTheStorageIsDeleted) {
  const int64_t storage = AddStorage(4, "gray", "gray", "", 100);
  ASSERT_EQ(Storage(5, "AddFile", PlainFileParams(5120)), "");  // five blocks of 1 KB
  ASSERT_EQ(UsedKb(storage), 5);

  // The cases run in order on one storage and build on each other. With 5 KB in use, a size of 4
  // is refused and 5 is accepted, and after flag 2 even a larger size is refused.
  const struct {
    int64_t Sender, StorageID, SizeKb;
    int32_t Flags;
    std::string Error;
    int64_t KeptSizeKb;
  } cases[] = {
      {4, 99, 0, 0, "unknown storage", 0},
      {5, storage, 0, 1, "not owned storage", 0},
      {4, storage, 4, 0, "not possible decrease size", 0},
      {4, storage, 0, 1, "", 100},  // only the flags: the size stays
      {4, storage, 5, 0, "", 5},    // down to what it holds
      {4, storage, 0, 2, "", 5},
      {4, storage, 50, 0, "storage deleted", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Error.empty() ? "flags " + std::to_string(c.Flags) : c.Error);
    const auto before = Settings(storage);
    EXPECT_EQ(Storage(c.Sender, "ChangeStorage", ChangeParams(c.StorageID, c.SizeKb, c.Flags)), c.Error);
    const auto after = Settings(storage);
    if (!c.Error.empty()) {
      // A refusal must not append settings, so the newest block is still the one from before the
      // call.
      EXPECT_EQ(after.ID, before.ID);
      continue;
    }
    EXPECT_EQ(after.Data.StorageID, storage);
    EXPECT_EQ(after.Data.SizeKb, c.KeptSizeKb);
    EXPECT_EQ(after.Data.Flags, c.Flags);
    // The new settings link to the ones they replace, which keeps the whole history reachable.
    EXPECT_EQ(after.Data.FromBlock, before.ID);
  }
}

TEST_F(StorageContract, OnlyEnabledStoragesTakeNewBlocks) {
  const int64_t disabled = AddStorage(4, "one", "one", "", 100);
  const int64_t enabled = AddStorage(4, "two", "two", "", 100);
  ASSERT_EQ(Storage(4, "ChangeStorage", ChangeParams(disabled, 0, 1)), "");
  ASSERT_EQ(Storage(4, "AddFileCategory", FileParams(2048)), "");
  // The 2,048 bytes make two 1-KB blocks, listed last first. Both storages have room, so only the
  // flag explains why the first gets none.
  EXPECT_EQ(Placements(), (std::vector<std::pair<int64_t, int64_t>>{{1, enabled}, {0, enabled}}));
  EXPECT_EQ(UsedKb(disabled), 0);
}

TEST_F(StorageContract, BlockSizeFollowsTheFileSize) {
  AddStorage(4, "big", "big", "", 1'000'000);
  // Sizes sit on or just past a boundary: 5,120 bytes still make five 1-KB blocks, while 5,121
  // bytes move to 5,120-byte blocks and need two.
  const struct {
    int64_t FileSize, BlockSize, Blocks;
  } cases[] = {{1, 1'024, 1},       {5'120, 1'024, 5},        {5'121, 5'120, 2},
               {10'241, 10'240, 2}, {1'024'001, 102'400, 11}, {51'200'001, 5'120'000, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FileSize);
    const int64_t usedBefore = UsedKb(1);
    ASSERT_EQ(Storage(4, "AddFileCategory", FileParams(c.FileSize)), "");
    const auto file = Db.FilesChain()->Get(Db.FilesChain()->Count() - 1);
    EXPECT_EQ(file.Data.FileSize, c.FileSize);
    EXPECT_EQ(file.Data.BlockSize, c.BlockSize);
    // With a single storage each block has one copy, so the number of placements is the number of
    // blocks.
    EXPECT_EQ(int64_t(Placements().size()), c.Blocks);
    // A partly filled last block takes its full size: 5,121 bytes use 2 * 5 = 10 KB.
    EXPECT_EQ(UsedKb(1), usedBefore + c.Blocks * (c.BlockSize / 1024));
  }
}

TEST_F(StorageContract, TheFileBlockAndThePlacementsLinkEveryCopy) {
  for (int i = 1; i <= 6; ++i)
    AddStorage(4, "s" + std::to_string(i), "s", "10.0.0." + std::to_string(i) + ":7777", 10);
  ASSERT_EQ(Storage(5, "AddFileCategory", FileParams(2048)), "");

  const int64_t fileID = Db.FilesChain()->Count() - 1;
  const auto file = Db.FilesChain()->Get(fileID);
  EXPECT_EQ(file.Data.Identity, TIdentity::Create(std::string(32, 'f')));
  EXPECT_EQ(file.Data.OwnerID, 5);
  EXPECT_EQ(file.Data.FileName.ToString(), "photo.jpg");
  EXPECT_EQ(file.Data.Description.ToString(), "a photo");
  EXPECT_EQ(file.Data.FileCategory, 2);
  EXPECT_EQ(file.Data.FileHash.ToString(), kHash);

  // Two primary and four secondary storages: every block on all six.
  EXPECT_EQ(Placements().size(), 12u);
  // Each storage holds both blocks, so its own chain has two links. Walking back from the newest
  // shows the use growing from 1 to 2 KB and the chain ending at 0.
  for (int64_t storage = 1; storage <= 6; ++storage) {
    const int64_t last = Db.StoragesStateChain()->Get(storage).Data.LastFileLocate;
    const auto second = Db.FilesLocateChain()->Get(last);
    const auto first = Db.FilesLocateChain()->Get(second.Data.FromStorageBlock);
    EXPECT_EQ(second.Data.StorageID, storage);
    EXPECT_EQ(first.Data.StorageID, storage);
    EXPECT_EQ(first.Data.FromStorageBlock, 0);
    EXPECT_EQ(first.Data.StorageUsedKb, 1);
    EXPECT_EQ(second.Data.StorageUsedKb, 2);
  }
}

TEST_F(StorageContract, TheSenderPaysTheStorageFeeToThePlatform) {
  AddStorage(4, "big", "big", "", 1'000'000);
  // JXT is charged at 559 per 1,024 bytes and NUBX at 10,000 per 1,048,576 bytes, so 3 * 1,048,576
  // bytes cost 30,000.
  const struct {
    std::string Method, Params;
    int64_t Ico;
    TAmount Fee;
  } cases[] = {
      {"AddFile", PlainFileParams(1024), Jxt, 559},               // 0.0000000559 JXT
      {"AddFile", PlainFileParams(2048), Jxt, 1118},              // two units of 1,024 bytes
      {"AddFileCategory", FileParams(3 * 1048576), Nubx, 30000},  // 0.0003 NUBX
      {"AddFileCategory", FileParams(1000), Nubx, 10000},         // one unit at least
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Params);
    // Balances are read anew for each case because the earlier cases have already moved fees
    // between the same two accounts.
    const TAmount sender = BalanceOf(4, c.Ico), platform = BalanceOf(kPlatform, c.Ico);
    ASSERT_EQ(Storage(4, c.Method, c.Params), "");
    EXPECT_EQ(BalanceOf(4, c.Ico), sender - c.Fee);
    EXPECT_EQ(BalanceOf(kPlatform, c.Ico), platform + c.Fee);
  }
}

TEST_F(StorageContract, AFileThatCannotBeKeptOrPaidIsNotRegistered) {
  const auto files = DataFiles();
  EXPECT_EQ(Storage(4, "AddFileCategory", FileParams(1024)), "no storage available");
  EXPECT_EQ(DataFiles(), files);

  // 3 KB of room: the fourth 1-KB block of the file finds none.
  AddStorage(4, "small", "small", "", 3);
  // The new snapshot includes the added storage, so the comparisons below see only what the
  // refused files would have written.
  const auto withStorage = DataFiles();
  EXPECT_EQ(Storage(4, "AddFileCategory", FileParams(4096)), "no storage available");
  EXPECT_EQ(DataFiles(), withStorage);

  // One 1-KB block would fit into the 3 KB, so the missing token is what stops this file.
  EXPECT_EQ(Storage(6, "AddFileCategory", FileParams(1024)), "token not found");
  EXPECT_EQ(DataFiles(), withStorage);
}

TEST_F(StorageContract, NothingOfAccount0IsChangedBySomeoneSigningAsAccount0) {
  // Any key signs as account 0: key 1 registers a storage, key 2 would delete it.
  const auto as0 = [](const std::string& method, const std::string& params, int key) {
    return Sign(NewRequest(0, "Storage", method, params), 0, Key(key), PublicKey(key));
  };
  ASSERT_EQ(ErrorOf(as0("AddStorage", StorageParams("nobody", "", 100), 1)), "");
  const int64_t storage = Db.StoragesChain()->Count() - 1;
  ASSERT_EQ(Db.StoragesChain()->Get(storage).Data.OwnerID, 0);
  const auto files = DataFiles();
  // Key 1 registered the storage and is refused as well: a sender of 0 that equals the recorded
  // owner 0 does not count as ownership.
  for (const int key : {2, 1}) {
    EXPECT_EQ(ErrorOf(as0("ChangeStorage", ChangeParams(storage, 0, 2), key)), "not owned storage") << key;
  }
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(StorageContract, AHugeFileIsRefusedBeforeItsPlacementIsPlanned) {
  // 10^14 bytes: a plan would hold some 10^8 copies of blocks.
  constexpr int64_t kHuge = 100'000'000'000'000;
  // The file needs about 10^11 KB and 2^60 KB is far more, so lack of room cannot be what refuses
  // it.
  AddStorage(4, "vast", "vast", "", int64_t(1) << 60);
  const auto files = DataFiles();
  const auto started = std::chrono::steady_clock::now();
  // Both errors concern payment, which shows that the fee is checked before any placement. At
  // 10,000 per 1,048,576 bytes it comes to about 9.5 * 10^11, against the 10^11 that account 4
  // holds.
  EXPECT_EQ(Storage(6, "AddFileCategory", FileParams(kHuge)), "token not found");
  // Account 4 holds 1,000 NUBX, far less than the fee.
  EXPECT_EQ(Storage(4, "AddFileCategory", FileParams(kHuge)), "insufficient funds");
  // The time limit covers both refusals together and would expose a plan built block by block
  // before the fee check.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(DataFiles(), files);

  // A sender who could pay still needs room for every block once.
  ChangeStorage(Db.StoragesChain()->Count() - 1, 3, 0);
  const auto small = DataFiles();
  // At 1,000,000 bytes the fee is a single unit of 10,000, which account 4 can pay, but the file
  // needs over 900 KB and the storage now has 3.
  EXPECT_EQ(Storage(4, "AddFileCategory", FileParams(1'000'000)), "no storage available");
  EXPECT_EQ(DataFiles(), small);
}

}  // namespace
