/*
 * Fetches the blocks that the chain assigns to this storage but the local store lacks. A timer
 * starts each pass: SynchronizeStorage lists the missing blocks, ConnectToRandomWhiteStorage picks
 * a storage, and the client's events then drive AskMissingBlock and Received, one block at a time,
 * until the list is done or the storages run out. FNumLoadIndex and FNumStorage hold the position
 * in the pass and are -1 between passes. StartTimer ends a pass and schedules the next.
 */
#include "Storage.SyncStorageSystem.h"

#include <algorithm>

#include "Lib.MainLoop.h"
#include "Queries.Core.h"
#include "Storage.DistributedStorage.h"
#include "Storage.Log.h"

TSyncStorageSystem::TSyncStorageSystem(const Queries::TStorage& thisStorage, TQueriesCore& queries,
                                       TDistributedStorage& store, TSyncSettings settings)
    : ThisStorage(thisStorage),
      QueriesCore(queries),
      Store(store),
      Server(queries.Storage(), store, thisStorage.StorageID),
      FSettings(std::move(settings)),
      FClient(FSettings.ReplyTimeout),
      FEngine(std::random_device{}()) {
  FClient.OnConnected = [this](const std::string& remote) {
    SyncLog("Connected to Server: " + remote);
    if (!FMissingBlocks.empty()) AskMissingBlock();
  };
  FClient.OnPackage = [this](TStoragePackage& package) { Received(package); };
  FClient.OnFailed = [this](const std::string& reason) {
    SyncLog("Client Exception: " + reason);
    NextStorage(reason);
  };
  FTimer.OnTimer = [this] { SynchronizeStorage(); };
  StartTimer(FSettings.FirstMs);
}

TSyncStorageSystem::~TSyncStorageSystem() {
  FTimer.SetEnabled(false);
  FClient.Close();
}

// Closing the client first keeps late events of the old connection from reaching the next pass.
void TSyncStorageSystem::StartTimer(uint32_t ms) {
  FClient.Close();
  // The list still holds what this pass set out to fetch, so the end is reported after a full
  // fetch and after giving up alike, but not when nothing was missing.
  if (!FMissingBlocks.empty()) {
    // Its handler may free this object: it runs from the loop.
    ForceQueue([this, alive = std::weak_ptr<bool>(FAlive)] {
      if (!alive.lock() || !OnEndSynchronization) return;
      // A copy: the handler may free this object and its members.
      const std::function<void()> handler = OnEndSynchronization;
      handler();
    });
  }
  FNumLoadIndex = -1;
  FNumStorage = -1;
  FBadStorageList.clear();
  FStoragesList.clear();
  FTimer.SetInterval(ms);
  FTimer.SetEnabled(true);
  SyncLog("Timer started " + std::to_string(ms) + " ms");
}

void TSyncStorageSystem::SynchronizeStorage() {
  FTimer.SetEnabled(false);
  SyncLog("Timer stopped");
  SyncLog("Storage synchronization started");
  // Cleared here and not in StartTimer, so the storages asked in the last pass stay listed until
  // the next one begins.
  FAsked.clear();
  std::vector<Queries::TStorageBlock> held = Store.GetBlockDescriptors();
  std::vector<Queries::TStorageBlock> assigned =
      QueriesCore.Storage().GetStorageBlocks(ThisStorage.StorageID);
  // One comparer serves both sorts, the search and the duplicate check, which must agree on the
  // order. Because assigned is sorted, duplicates end up side by side for std::unique: held 1, 2
  // and assigned 3, 2, 3 leave just 3.
  const TStorageBlockComparer comparer;
  std::sort(held.begin(), held.end(), comparer);
  std::sort(assigned.begin(), assigned.end(), comparer);
  FMissingBlocks.clear();
  for (const Queries::TStorageBlock& block : assigned)
    if (!std::binary_search(held.begin(), held.end(), block, comparer)) FMissingBlocks.push_back(block);
  // A block assigned twice is fetched once.
  FMissingBlocks.erase(std::unique(FMissingBlocks.begin(), FMissingBlocks.end(),
                                   [&](const auto& a, const auto& b) { return comparer.Compare(a, b) == 0; }),
                       FMissingBlocks.end());
  if (FMissingBlocks.empty()) {
    SyncLog("No missing blocks");
    return StartTimer(FSettings.PeriodMs);
  }
  SyncLog("Have missing blocks");
  FNumLoadIndex = -1;
  FNumStorage = -1;
  FBadStorageList.clear();
  FStoragesList.clear();
  // A storage without an end point cannot be connected to. FNumStorage and FBadStorageList hold
  // positions in this list, so they are reset together with it.
  for (const Queries::TStorage& storage : QueriesCore.Storage().GetStorages())
    if (!storage.EndPoint.empty()) FStoragesList.push_back(storage);
  FNumLoadIndex = 0;
  // With no storage to ask, the pass ends at once and the comparison is made again after the
  // period.
  if (!ConnectToRandomWhiteStorage()) StartTimer(FSettings.PeriodMs);
}

bool TSyncStorageSystem::ConnectToRandomWhiteStorage() {
  std::vector<int32_t> good;
  // Collects positions in FStoragesList, not StorageIDs. With three storages and position 1 marked
  // bad, good is 0, 2, and a draw of 1 selects position 2.
  for (int32_t i = 0; i < int32_t(FStoragesList.size()); ++i)
    if (std::find(FBadStorageList.begin(), FBadStorageList.end(), i) == FBadStorageList.end())
      good.push_back(i);
  FNumStorage = -1;
  if (!good.empty()) {
    const size_t drawn = FSettings.Random
                             ? FSettings.Random(good.size())
                             : std::uniform_int_distribution<size_t>(0, good.size() - 1)(FEngine);
    // A draw supplied by the settings may be too large; it is cut to the last candidate.
    FNumStorage = good[std::min(drawn, good.size() - 1)];
  }
  SyncLog("ConnectToRandomWhiteStorage Index in StorgeList : " + std::to_string(FNumStorage));
  if (FNumStorage < 0) return false;
  FAsked.push_back(FStoragesList[size_t(FNumStorage)].StorageID);
  FClient.Connect(FStoragesList[size_t(FNumStorage)].EndPoint);
  return true;
}

void TSyncStorageSystem::AskMissingBlock() {
  // FMissingBlocks stays filled after a pass ends, so the indices, not the list, tell whether
  // there is a block to ask for.
  if (FNumLoadIndex < 0 || size_t(FNumLoadIndex) >= FMissingBlocks.size() || FNumStorage < 0) return;
  const Queries::TStorageBlock& block = FMissingBlocks[size_t(FNumLoadIndex)];
  const int32_t storageID = FStoragesList[size_t(FNumStorage)].StorageID;
  if (storageID < 0) {
    SyncLog("AskMissingBlock bad storage id");
    return StartTimer(FSettings.PeriodMs);
  }
  SyncLog("Ask Missing Blocks from StorageID  : " + std::to_string(storageID));
  FClient.Send(TransferBytes({storageID, 0, block.FileId, block.BlockIndex}), kPackageDownload);
  SyncLog("Request File Data (FileID=" + std::to_string(block.FileId) +
          " PartID=" + std::to_string(block.BlockIndex) + ") Storage=" + std::to_string(storageID));
}

void TSyncStorageSystem::Received(TStoragePackage& package) {
  SyncLog("Server -" + std::to_string(package.typ) + "-> Client");
  if (FNumLoadIndex < 0 || size_t(FNumLoadIndex) >= FMissingBlocks.size()) return;
  // Any package stops the time-out, even a refusal or a wrong block; what it is worth is decided
  // below.
  FClient.Answered();
  if (package.typ != kPackageData) {
    const Queries::TStorageBlock& block = FMissingBlocks[size_t(FNumLoadIndex)];
    SyncLog("Server -" + std::to_string(package.typ) +
            "-> Client can`t load block File ID: " + std::to_string(block.FileId) +
            "+BlockID:" + std::to_string(block.BlockIndex) + " from storages ");
    return NextStorage("block not there");
  }
  const Queries::TStorageBlock& block = FMissingBlocks[size_t(FNumLoadIndex)];
  // Only the block asked for counts as an answer, and only one the store may keep.
  const Queries::TStorageFile file = FileOf(block.FileId);
  if (const std::string fault =
          BlockReplyFault(package.Payload(), block.FileId, block.BlockIndex, file.BlockSize);
      !fault.empty())
    return NextStorage(fault);
  // Cannot wrap below zero: BlockReplyFault has already turned away a payload shorter than the
  // header.
  const size_t size = package.Payload().size() - sizeof(TDataTransfer);
  // The block is judged as if it had been uploaded to this storage, hence its own StorageID as
  // Whom, so a fetched block has to meet the same conditions as an upload.
  const std::string refusal =
      Server.UploadRefusal({ThisStorage.StorageID, 0, block.FileId, block.BlockIndex}, size);
  if (!refusal.empty()) return NextStorage("block refused: " + refusal);
  SaveBlock(package);
  // Moves on even when SaveBlock could not store the block, so one failed write does not hold up
  // the rest. The next block is asked for on the same connection.
  ++FNumLoadIndex;
  if (size_t(FNumLoadIndex) < FMissingBlocks.size()) return AskMissingBlock();
  SyncLog("ALL BLOCKS LOADED");
  StartTimer(FSettings.PeriodMs);
}

// A file that cannot be looked up gives a default record instead of an exception, which would
// otherwise escape into the client's package event.
Queries::TStorageFile TSyncStorageSystem::FileOf(int32_t fileID) {
  try {
    return QueriesCore.Storage().GetStorageFile(fileID);
  } catch (const std::exception&) {
    return {};
  }
}

void TSyncStorageSystem::SaveBlock(const TStoragePackage& package) {
  TDataTransfer header;
  // The result needs no check, since Received has already matched this header with the block asked
  // for.
  ReadTransfer(package.Payload(), header);
  SyncLog(std::string("SYNCSYSTEM") + " Save data: FileID=" + std::to_string(header.IDFile) +
          " PartID=" + std::to_string(header.IDPart));
  try {
    Store.Put(header.IDFile, header.IDPart, package.Payload().subspan(sizeof header));
  } catch (const std::exception& e) {
    // The next comparison finds the block missing again.
    SyncLog(std::string("SYNCSYSTEM") + " Exception: " + e.what());
  }
}

// Marks the current storage bad and asks another for the same block, as FNumLoadIndex is left
// alone. The mark lasts for the rest of the pass, so that storage is not asked for later blocks
// either.
void TSyncStorageSystem::NextStorage(const std::string& reason) {
  FClient.Close();
  if (FNumStorage < 0 || FNumLoadIndex < 0) return;
  // Marked storages are never drawn again, so each is added once and the walk ends after at most
  // FStoragesList.size() failures. The last one leaves no candidate, and the timer takes over.
  if (FBadStorageList.size() < FStoragesList.size()) {
    FBadStorageList.push_back(FNumStorage);
    SyncLog("Connect to next storage");
    if (ConnectToRandomWhiteStorage()) return;
    SyncLog("Can't find block in storages whos real have it)");
  }
  (void)reason;
  StartTimer(FSettings.PeriodMs);
}
