/*
 * Reads storages, files and the placement of file blocks, and turns chain records into plain
 * result records. Lists of storages and files come from a pass over their chain. Placements come
 * from the locate chain, where each record belongs to two linked lists, one for its file and one
 * for its storage; a state record names the newest entry and the walk follows links back to 0.
 * Nothing is cached.
 */
#include "Queries.Storage.h"

#include "Blockchain.ChainFile.h"
#include "Blockchain.Core.h"
#include "Blockchain.Storage.h"

namespace {

// Capacities of the result arrays: their growth steps.
constexpr int64_t kStoragesCapacity = 500;
constexpr int64_t kFilesCapacity = 100;
constexpr int64_t kLocatesCapacity = 2000;
constexpr int64_t kStorageBlocksCapacity = 1000;

// Categories of files that are not listed: the system's own files.
bool IsListedCategory(uint8_t category) { return category < 10 || category > 12; }

// The next record of a list walked from `position`. Records link only to older
// ones, so a link that does not go back would never end: it ends the walk.
int64_t OlderLink(int64_t position, int64_t link) { return link > 0 && link < position ? link : 0; }

// Joins four chains: the storage's own record, its state, and the settings and locate records the
// state points at.
Queries::TStorage ToStorage(TBlockchain& db, const TStoragesChain::TBlock& block) {
  // A pointer of 0 reads the initial block: no settings, nothing used.
  const TBlockStorageState state = db.StoragesStateChain()->Get(block.ID).Data;
  const TBlockSettingsStorage settings = db.StoragesSettingsChain()->Get(state.LastSettings).Data;
  Queries::TStorage result;
  result.StorageID = int32_t(block.ID);
  result.Identity = block.Data.Identity.ToString();
  result.StorageName = block.Data.Name.ToString();
  result.SizeKb = settings.SizeKb;
  // The storage's newest locate record carries the used total, so its blocks need not be summed.
  result.UsedKb = db.FilesLocateChain()->Get(state.LastFileLocate).Data.StorageUsedKb;
  result.Flags = settings.Flags;
  result.EndPoint = block.Data.EndPoint.ToString();
  result.CreationTime = block.TimeEvent.ToLocalDateTime();
  result.OwnerID = block.Data.OwnerID;
  return result;
}

Queries::TStorageFile ToStorageFile(const TFilesChain::TBlock& block) {
  Queries::TStorageFile result;
  result.FileID = int32_t(block.ID);
  result.OwnerID = int32_t(block.Data.OwnerID);
  result.FileName = block.Data.FileName.ToString();
  result.Identity = block.Data.Identity.ToString();
  result.Description = block.Data.Description.ToString();
  result.FileSize = block.Data.FileSize;
  result.BlockSize = block.Data.BlockSize;
  result.FileHash = block.Data.FileHash.ToString();
  result.CreationTime = block.TimeEvent.ToLocalDateTime();
  return result;
}

Queries::TFileItem ToFileItem(const TFilesChain::TBlock& block) {
  Queries::TFileItem result;
  result.FileID = int32_t(block.ID);
  result.CreationTime = block.TimeEvent.ToLocalDateTime();
  result.FileName = block.Data.FileName.ToString();
  result.Description = block.Data.Description.ToString();
  result.FileSize = block.Data.FileSize;
  result.Category = block.Data.FileCategory;
  result.OwnerID = int32_t(block.Data.OwnerID);
  result.FileHash = block.Data.FileHash.ToString();
  return result;
}

}  // namespace

Queries::TStorage TQueriesStorage::GetStorage(const std::string& identity) {
  const TIdentity key = TIdentity::Create(identity);
  // Block 0 is left out so that an empty identity cannot return the initial block as a storage.
  const auto found = Blockchain.StoragesChain()->FindFirst(
      [&](const auto& block) { return block.ID != 0 && block.Data.Identity == key; });
  return found ? ToStorage(Blockchain, *found) : Queries::TStorage{};
}

std::vector<Queries::TStorage> TQueriesStorage::GetStorages() {
  // The three chains ToStorage reads for each storage are held for the whole loop.
  const TDefer holdStates = Blockchain.StoragesStateChain()->OpenDefer();
  const TDefer holdSettings = Blockchain.StoragesSettingsChain()->OpenDefer();
  const TDefer holdLocates = Blockchain.FilesLocateChain()->OpenDefer();
  auto result = TStaticArray<Queries::TStorage>::Create(kStoragesCapacity);
  for (const auto& block : *Blockchain.StoragesChain())
    if (block.ID != 0) result.Add(ToStorage(Blockchain, block));
  return result.ToArray();
}

int64_t TQueriesStorage::GetFileID(const std::string& fileIdentity) {
  // Block 0 has an empty identity, so the empty text finds it: ID 0 all the same.
  const TIdentity key = TIdentity::Create(fileIdentity);
  const auto found =
      Blockchain.FilesChain()->FindFirst([&](const auto& block) { return block.Data.Identity == key; });
  return found ? found->ID : 0;
}

Queries::TStorageFile TQueriesStorage::GetStorageFile(int32_t fileID) {
  // The ID is not checked here: 0 reads the initial block.
  Queries::TStorageFile result = ToStorageFile(Blockchain.FilesChain()->Get(fileID));
  // The state names the file's newest placement; 0 means no block is placed, and Locates stays
  // empty.
  int64_t position = Blockchain.FilesStateChain()->Get(fileID).Data.LastLocate;
  const TDefer holdLocates = Blockchain.FilesLocateChain()->OpenDefer();
  const TDefer holdStorages = Blockchain.StoragesChain()->OpenDefer();
  auto locates = TStaticArray<Queries::TLocate>::Create(kLocatesCapacity);
  while (position != 0) {
    const TBlockFileLocate locate = Blockchain.FilesLocateChain()->Get(position).Data;
    const TBlockStorage storage = Blockchain.StoragesChain()->Get(locate.StorageID).Data;
    // Stops with an error if the list leads to another file's record, rather than mixing foreign
    // blocks into the result.
    Require(locate.FileID == result.FileID, "storage: wrong FileID " + result.Identity);
    locates.Add({int32_t(locate.BlockIndex), int32_t(locate.StorageID), storage.EndPoint.ToString()});
    // Each step goes to a lower position, so the loop must end. From position 90 a link of 42
    // continues at 42, while a link of 95 gives 0 and ends the walk with the blocks found so far.
    position = OlderLink(position, locate.FromFileBlock);
  }
  // The list runs newest first; callers want the blocks in placement order.
  result.Locates = locates.ToInverseArray();
  return result;
}

// Reads the file whatever its category; the filter on system files applies to GetFiles alone.
Queries::TFileItem TQueriesStorage::GetFileItem(int32_t fileID) {
  return ToFileItem(Blockchain.FilesChain()->Get(fileID));
}

std::vector<Queries::TFileItem> TQueriesStorage::GetFiles(int32_t accountID) {
  auto result = TStaticArray<Queries::TFileItem>::Create(kFilesCapacity);
  for (const auto& block : *Blockchain.FilesChain()) {
    // Leaves out the initial block and categories 10, 11 and 12, even when the owner asks for his
    // own files.
    if (block.ID == 0 || !IsListedCategory(block.Data.FileCategory)) continue;
    // Account 0 stands for every owner.
    if (accountID != 0 && block.Data.OwnerID != accountID) continue;
    result.Add(ToFileItem(block));
  }
  return result.ToArray();
}

std::vector<Queries::TStorageBlock> TQueriesStorage::GetStorageBlocks(int32_t storageID) {
  const TDefer hold = Blockchain.FilesLocateChain()->OpenDefer();
  auto result = TStaticArray<Queries::TStorageBlock>::Create(kStorageBlocksCapacity);
  // Starts at the storage's newest placement, where GetStorageFile starts at the file's.
  int64_t position = Blockchain.StoragesStateChain()->Get(storageID).Data.LastFileLocate;
  while (position != 0) {
    const TBlockFileLocate locate = Blockchain.FilesLocateChain()->Get(position).Data;
    result.Add({int32_t(locate.FileID), int32_t(locate.BlockIndex)});
    // Follows the storage's link, not the file's: FromFileBlock would lead off into the blocks of
    // one file, which may lie on other storages.
    position = OlderLink(position, locate.FromStorageBlock);
  }
  // Newest placement first, the reverse of the order GetStorageFile gives.
  return result.ToArray();
}
