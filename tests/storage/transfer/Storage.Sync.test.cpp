/*
 * Follows the synchronisation of a storage that must fetch the blocks the chain assigns to it. The
 * fixture registers the storages and files, fills the local store except for chosen blocks, and
 * leaves the rest to a pass that asks the white storages over loopback sockets. A pass moves on
 * while Loop runs, so tests start it, wait until it is waiting again, and then compare the store,
 * the requests the scripted storages saw and the next interval. The last test does the same with
 * real services at both ends.
 */
#include <gtest/gtest.h>

#include "Storage.SyncStorageSystem.h"
#include "StorageClientFixture.h"

namespace {

// A gray storage S (no end point) that the chain gives a copy of every block
// of file 1 (8 blocks of 51,200 bytes) and file 2 (3 blocks of 1,024 bytes),
// with scripted white storages registered before the files.
class StorageSync : public TStorageClientFixture {
 protected:
  // WhiteIDs keeps the order of registration, which the tests compare with the order of asking.
  // `This` is read back from the chain after the files are registered, and its identity is what
  // the lookup goes by.
  void Register(size_t whites, TScriptedStorage::TMode mode = TScriptedStorage::Serve) {
    for (size_t i = 0; i < whites; ++i) {
      const std::string address = ScriptedAddress(int(i) + 1);
      Whites.push_back(std::make_unique<TScriptedStorage>(address, mode));
      WhiteIDs.push_back(
          int32_t(RegisterStorage(Identity("white" + std::to_string(i)), EndPointOf(address), 200'000)));
    }
    const int64_t s = RegisterStorage(Identity("this"), "", 200'000);
    File1 = RegisterContent(Identity("file1"), "1.bin", Content(400'000, 1));
    File2 = RegisterContent(Identity("file2"), "2.bin", Content(3000, 2));
    This = Queries.Storage().GetStorage(Identity("this"));
    EXPECT_EQ(This.StorageID, s);
    Store.Allocate(20'000);
  }
  // Every block assigned to S, but those listed.
  void FillStoreBut(const std::vector<Queries::TStorageBlock>& missing) {
    // Goes by the chain's own list, so what the store lacks afterwards is exactly `missing`.
    for (const Queries::TStorageBlock& block : Queries.Storage().GetStorageBlocks(This.StorageID)) {
      const bool skip = std::any_of(missing.begin(), missing.end(), [&](const auto& m) {
        return m.FileId == block.FileId && m.BlockIndex == block.BlockIndex;
      });
      if (!skip) Store.Put(block.FileId, block.BlockIndex, BlockOf(block.FileId));
    }
  }
  // Blocks are of full length, the last one included, and filled with the low byte of the file's
  // ID rather than the registered content: 400,000 bytes need 8 blocks of 51,200, and 3,000 need 3
  // of 1,024.
  TBytes BlockOf(int64_t fileID) const { return TBytes(fileID == File1 ? 51'200 : 1024, uint8_t(fileID)); }
  void Serve(TScriptedStorage& white, int64_t fileID, int32_t part) {
    white.Blocks[{int32_t(fileID), part}] = BlockOf(fileID);
  }
  std::unique_ptr<TSyncStorageSystem> NewSync() {
    TSyncSettings settings;
    // An hour, so that no pass starts by itself and a test's own call is the only one.
    settings.FirstMs = 3'600'000;
    settings.ReplyTimeout = std::chrono::milliseconds(2000);
    // Always the first storage not yet bad.
    settings.Random = [this](size_t n) {
      Draws.push_back(n);
      return size_t(0);
    };
    auto sync = std::make_unique<TSyncStorageSystem>(This, Queries, Store, settings);
    sync->OnEndSynchronization = [this] { ++Ends; };
    return sync;
  }
  bool PassEnded(TSyncStorageSystem& sync) {
    return WaitFor(Loop, [&] { return sync.Waiting(); });
  }

  std::vector<std::unique_ptr<TScriptedStorage>> Whites;
  std::vector<int32_t> WhiteIDs;
  Queries::TStorage This;
  int64_t File1 = 0, File2 = 0;
  TDistributedStorage Store{Folder / "this"};
  std::vector<size_t> Draws;
  int Ends = 0;
};

TEST_F(StorageSync, MissingBlocksAreAskedInFileAndBlockOrder) {
  Register(1);
  // Listed against the expected order, so the order of the requests is the pass's doing and not
  // the list's.
  FillStoreBut({{int32_t(File2), 1}, {int32_t(File1), 5}});
  Serve(*Whites[0], File1, 5);
  Serve(*Whites[0], File2, 1);
  auto sync = NewSync();
  EXPECT_EQ(sync->Interval(), 3'600'000u);
  sync->SynchronizeStorage();
  ASSERT_TRUE(PassEnded(*sync));
  EXPECT_EQ(Whites[0]->Requests,
            (std::vector<std::pair<int32_t, int32_t>>{{int32_t(File1), 5}, {int32_t(File2), 1}}));
  EXPECT_TRUE(Store.Has(int32_t(File1), 5));
  EXPECT_TRUE(Store.Has(int32_t(File2), 1));
  EXPECT_EQ(sync->Interval(), 1'800'000u);
  // Raised through the loop once the pass has ended.
  EXPECT_TRUE(WaitFor(Loop, [&] { return Ends == 1; }));
  // The next pass finds nothing missing and raises nothing.
  sync->SynchronizeStorage();
  // Gives a late event the time to arrive, or the count below would prove nothing.
  RunFor(Loop, std::chrono::milliseconds(100));
  EXPECT_TRUE(sync->MissingBlocks().empty());
  EXPECT_EQ(Ends, 1);
}

TEST_F(StorageSync, EachWhiteStorageIsAskedOnceUntilOneHoldsTheBlock) {
  Register(3);
  FillStoreBut({{int32_t(File2), 0}});
  Serve(*Whites[2], File2, 0);
  auto sync = NewSync();
  sync->SynchronizeStorage();
  ASSERT_TRUE(PassEnded(*sync));
  // Each refusal takes a storage out of the draw, so the choices shrink from 3 to 2 to 1, and
  // drawing index 0 walks the storages in order of registration.
  EXPECT_EQ(sync->Asked(), WhiteIDs);
  // One draw among the storages not yet bad each time.
  EXPECT_EQ(Draws, (std::vector<size_t>{3, 2, 1}));
  for (const auto& white : Whites) EXPECT_LE(white->Requests.size(), 1u);
  EXPECT_TRUE(Store.Has(int32_t(File2), 0));
}

TEST_F(StorageSync, WrongRepliesAreNotStored) {
  Register(1);
  FillStoreBut({{int32_t(File2), 0}, {int32_t(File2), 1}, {int32_t(File2), 2}});
  // Part 0 alone is served, so each bad reply belongs to it: WrongPart labels it as part 1, which
  // must then be stored under neither number, and WrongLength sends 1,023 bytes instead of 1,024.
  Serve(*Whites[0], File2, 0);
  for (const auto mode : {TScriptedStorage::WrongPart, TScriptedStorage::WrongLength}) {
    SCOPED_TRACE(int(mode));
    Whites[0]->Mode = mode;
    auto sync = NewSync();
    sync->SynchronizeStorage();
    ASSERT_TRUE(PassEnded(*sync));
    EXPECT_FALSE(Store.Has(int32_t(File2), 0));
    EXPECT_FALSE(Store.Has(int32_t(File2), 1));
  }
}

TEST_F(StorageSync, WithoutWhiteStoragesThePassEndsAtOnce) {
  Register(0);
  FillStoreBut({{int32_t(File1), 0}});
  auto sync = NewSync();
  sync->SynchronizeStorage();
  // The loop has not run since the call, so the pass must have ended inside it.
  EXPECT_TRUE(sync->Waiting());
  EXPECT_EQ(sync->Interval(), 1'800'000u);
  EXPECT_TRUE(sync->Asked().empty());
}

TEST_F(StorageSync, FailedAndClosingStoragesEndThePassWithoutALoop) {
  Register(2, TScriptedStorage::CloseOnAccept);
  FillStoreBut({{int32_t(File1), 0}});
  auto sync = NewSync();
  sync->SynchronizeStorage();
  ASSERT_TRUE(PassEnded(*sync));
  // Time for a further attempt to show itself: one connection to each storage makes the 2 expected
  // below.
  RunFor(Loop, std::chrono::milliseconds(200));
  EXPECT_EQ(Whites[0]->Accepted + Whites[1]->Accepted, 2);
  EXPECT_EQ(sync->Interval(), 1'800'000u);
}

TEST_F(StorageSync, TheFirstPassComesAfterTheFirstInterval) {
  Register(1);
  FillStoreBut({});
  TSyncSettings settings;
  settings.FirstMs = 50;
  TSyncStorageSystem sync(This, Queries, Store, settings);
  EXPECT_EQ(sync.Interval(), 50u);
  // The same 1,800,000 ms follow a first interval of 50 ms as one of an hour: the later interval
  // does not depend on the first.
  ASSERT_TRUE(WaitFor(Loop, [&] { return sync.Interval() == 1'800'000u; }));
  EXPECT_TRUE(sync.Waiting());
}

// A gray storage run by its service fills its store from the white storages
// that hold its blocks.
TEST_F(StorageSync, AGrayServicesPassFillsItsStoreFromTheWhites) {
  auto a = StartWhite("a", ClientAddressA());
  TStorageCoreSettings settings = ServiceSettings("");
  settings.Sync.FirstMs = 50;
  settings.GrayReconnectMs = 3'600'000;
  auto gray = NewService("gray", settings);
  const int64_t grayID = RegisterStorage(gray->Service->StorageIdentity(), "", 200'000);
  gray->Service->StorageCreating();
  const TBytes content = Content(2000, 3);
  const int64_t fileID = RegisterContent(Identity("grayfile"), "g.bin", content);
  // The blocks go straight into the white store, each filled with its part number, so that part 1
  // can be recognised in the gray store. The 2,000 bytes make two blocks of 1,024.
  for (int32_t part = 0; part < 2; ++part)
    a->Service->Store()->Put(int32_t(fileID), part, TBytes(1024, uint8_t(part)));
  EXPECT_EQ(Queries.Storage().GetStorageBlocks(int32_t(grayID)).size(), 2u);
  gray->Service->ChangeStorage();
  ASSERT_NE(gray->Service->Gray(), nullptr);
  ASSERT_TRUE(WaitFor(Loop, [&] { return gray->Service->Store()->GetBlockDescriptors().size() == 2; }));
  EXPECT_EQ(gray->Service->Store()->Get(int32_t(fileID), 1), TBytes(1024, 1));
}

}  // namespace
