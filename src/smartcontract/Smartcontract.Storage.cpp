/*
 * Registers storages and files on the chains and assigns each file's block copies to storages. A
 * storage has a fixed block, a history of settings blocks and one state block that points to its
 * newest settings and newest copy. Both file methods end in AddFileCategory, which checks the
 * balance, plans the copies, takes the fee and only then writes the file, its copies and its
 * state. The use recorded with each copy feeds the next file's plan, so copies must be written in
 * the order planned.
 */
#include "Smartcontract.Storage.h"

#include <algorithm>

#include "Blockchain.Storage.h"
#include "Lib.Assert.h"
#include "Lib.Utils.h"
#include "Smartcontract.Storage.Payments.h"
#include "Smartcontract.Storage.Placement.h"
#include "Smartcontract.Token.h"

namespace {

// Storage flags: only enabled storages take new blocks.
constexpr int32_t kStorageEnabled = 0;
constexpr int32_t kStorageDeleted = 2;

// The storage's use: that recorded by its newest copy, 0 before the first.
int64_t UsedKb(TBlockchain& blockchain, const TStoragesStateChain::TBlock& state) {
  const int64_t last = state.Data.LastFileLocate;
  return last == 0 ? 0 : blockchain.FilesLocateChain()->Get(last).Data.StorageUsedKb;
}

// The enabled storages in chain order, each with its current size and use.
TStorageCandidates StorageCandidates(TBlockchain& blockchain) {
  constexpr size_t kPrimaryStorages = 2;
  TStorageCandidates candidates;
  for (const TStoragesChain::TBlock& storage : *blockchain.StoragesChain()) {
    // ID 0 means "no storage" here, as in ChangeStorage, which refuses it.
    if (storage.ID == 0) continue;
    const auto state = blockchain.StoragesStateChain()->Get(storage.ID);
    const auto settings = blockchain.StoragesSettingsChain()->Get(state.Data.LastSettings);
    if (settings.Data.Flags != kStorageEnabled) continue;
    const TStorageSpace space{storage.ID, settings.Data.SizeKb, UsedKb(blockchain, state)};
    // Tested before the primary slots are counted, so a storage without an end point never takes
    // one. With enabled storages A, B (no end point), C and D in chain order, A and C become
    // primary, B gray and D secondary.
    if (storage.Data.EndPoint.ToString().empty())
      candidates.Gray.push_back(space);
    else if (candidates.Primary.size() < kPrimaryStorages)
      candidates.Primary.push_back(space);
    else
      candidates.Secondary.push_back(space);
  }
  return candidates;
}

// The room left on all `candidates` together.
__int128 FreeKb(const TStorageCandidates& candidates) {
  // Summed in 128 bits, as the sizes of many storages could overflow 64. A storage used beyond its
  // size counts as 0 and does not reduce the room of the others.
  __int128 free = 0;
  for (const auto* group : {&candidates.Primary, &candidates.Secondary, &candidates.Gray})
    for (const TStorageSpace& storage : *group)
      free += std::max<__int128>(0, (__int128)storage.SizeKb - storage.UsedKb);
  return free;
}

}  // namespace

void TContractStorage::DoTransaction() {
  RequireSigned();
  const std::string& method = Request.Method;
  if (method == "AddStorage")
    AddStorage(TDataStorage::Parse(Request.Params));
  else if (method == "ChangeStorage")
    ChangeStorage(TDataChangeStorage::Parse(Request.Params));
  else if (method == "AddFileCategory")
    AddFileCategory(TDataFileCategory::Parse(Request.Params));
  else if (method == "AddFile")
    AddFileCategory(TDataFileCategory::FromFile(TDataFile::Parse(Request.Params)));
  else
    RaiseUnknownCall(method);
}

void TContractStorage::AddStorage(const TDataStorage& data) {
  const TIdentity identity = TIdentity::Create(data.Identity);
  // A gray storage has no end point; any other is reached as host:port, and
  // must fit the record whole.
  const auto endPoint = TString<61>::Create(data.EndPoint);
  // Only receive the parts of the split; neither is stored, the split serves as the format test.
  std::string host;
  uint16_t port = 0;
  Require(data.EndPoint.empty() ||
              (endPoint.ToString() == data.EndPoint && SplitEndPoint(data.EndPoint, host, port)),
          "wrong address");
  Require(!Blockchain.StoragesChain()->FindFirst([&](const TStoragesChain::TBlock& block) {
    return block.ID != 0 && block.Data.Identity == identity;
  }),
          "storage already exists");

  auto storage = Blockchain.StoragesChain()->NewBlock();
  storage.Data.Identity = identity;
  storage.Data.OwnerID = Request.SenderID;
  storage.Data.Name = TString<32>::Create(data.Name);
  storage.Data.EndPoint = endPoint;
  AppendBlock(Blockchain, *Blockchain.StoragesChain(), storage, Request.TimeEvent);

  auto settings = Blockchain.StoragesSettingsChain()->NewBlock();
  settings.Data.StorageID = storage.ID;
  settings.Data.SizeKb = data.SizeKb;
  settings.Data.Flags = kStorageEnabled;
  AppendBlock(Blockchain, *Blockchain.StoragesSettingsChain(), settings, Request.TimeEvent);

  // The state is later fetched by the storage's ID, so both chains must grow in step, one state
  // block for each storage block.
  auto state = Blockchain.StoragesStateChain()->NewBlock();
  state.Status = 1;
  state.Data.LastSettings = settings.ID;
  Blockchain.StoragesStateChain()->Add(state);
}

void TContractStorage::ChangeStorage(const TDataChangeStorage& data) {
  TStoragesChain::TBlock storage;
  Require(data.StorageID != 0 && Blockchain.StoragesChain()->TryGet(data.StorageID, storage),
          "unknown storage");
  Require(IsOwner(storage.Data.OwnerID), "not owned storage");
  auto state = Blockchain.StoragesStateChain()->Get(storage.ID);
  // A size of 0 or less keeps the current one. With 500 KB in use, a request for 400 is refused
  // and one for 500 accepted.
  if (data.SizeKb > 0) Require(data.SizeKb >= UsedKb(Blockchain, state), "not possible decrease size");
  const auto current = Blockchain.StoragesSettingsChain()->Get(state.Data.LastSettings);
  // Deletion is final: once the newest settings carry this flag, no later change gets through, not
  // even one that would enable the storage again.
  Require(current.Data.Flags != kStorageDeleted, "storage deleted");

  auto settings = Blockchain.StoragesSettingsChain()->NewBlock();
  // Starts from the current settings, so a size the request leaves out carries over; the flags are
  // replaced on every change.
  settings.Data = current.Data;
  settings.Data.StorageID = storage.ID;
  if (data.SizeKb > 0) settings.Data.SizeKb = data.SizeKb;
  settings.Data.Flags = data.Flags;
  // Links back to the settings replaced here, so the history can be walked from the state's
  // LastSettings.
  settings.Data.FromBlock = current.ID;
  state.Data.LastSettings =
      AppendBlock(Blockchain, *Blockchain.StoragesSettingsChain(), settings, Request.TimeEvent);
  Blockchain.StoragesStateChain()->Update(state.ID, state);
}

void TContractStorage::AddFileCategory(const TDataFileCategory& data) {
  // The file's ID is the next index of the file chain; placement depends on it.
  const int64_t fileID = Blockchain.FilesChain()->Count();
  const int64_t blockSize = FileBlockSize(data.FileSize), blockCount = FileBlockCount(data.FileSize);
  const std::string symbol = GetStoragePaySymbol(data.PayCategory);
  const long double price = GetStoragePrice(data.FileSize, data.PayCategory);
  TContractToken payment(Request, Blockchain);
  // Checked before planning, whose work grows with the file's blocks: a sender
  // who cannot pay, or a file larger than all free room, costs no plan.
  payment.CheckBalance(Request.SenderID, symbol, 1, price);
  const TStorageCandidates candidates = StorageCandidates(Blockchain);
  // Necessary but not sufficient, as it counts one copy per block and ignores how the room is
  // split. Three blocks of 1024 KB need 3072; two primary storages with 1600 free each pass with
  // 3200, yet both take block 0, neither has room for block 1, and the plan below fails.
  Require(FreeKb(candidates) >= (__int128)blockCount * (blockSize / 1024), "no storage available");
  // Placed before the fee is taken: a file no storage can keep is refused whole.
  const auto placements = PlanFilePlacement(candidates, fileID, blockCount, blockSize);
  Require(placements.has_value(), "no storage available");

  payment.Transfer(Request.SenderID, GetStoragePaymentAccount(Blockchain.Network()), symbol, price);

  auto file = Blockchain.FilesChain()->NewBlock();
  file.Data.Identity = TIdentity::Create(data.Identity);
  file.Data.OwnerID = Request.SenderID;
  file.Data.FileName = TString<1025>::Create(data.FileName);
  file.Data.Description = TString<801>::Create(data.Description);
  file.Data.FileSize = data.FileSize;
  file.Data.BlockSize = blockSize;
  file.Data.FileHash = TFileHash::FromString(data.FileHash);
  file.Data.FileCategory = data.FileCategory;
  AppendBlock(Blockchain, *Blockchain.FilesChain(), file, Request.TimeEvent);
  // The plan chose its starting positions from fileID, so the copies would not match the placement
  // rule under another ID.
  Assert(file.ID == fileID, "file placed under another ID");

  // Threads each copy into two backward lists: FromFileBlock leads to the file's previous copy,
  // FromStorageBlock to the previous copy on the same storage. In both, 0 ends the list.
  int64_t lastLocate = 0;
  for (const TFilePlacement& placement : *placements) {
    // Read afresh for each copy: a storage may hold several blocks of this file, and the update
    // made for the previous one must be seen, or its copy would drop out of the storage's list.
    auto storageState = Blockchain.StoragesStateChain()->Get(placement.StorageID);
    auto locate = Blockchain.FilesLocateChain()->NewBlock();
    locate.Data.FileID = file.ID;
    locate.Data.BlockIndex = placement.BlockIndex;
    locate.Data.StorageID = placement.StorageID;
    locate.Data.FromFileBlock = lastLocate;
    locate.Data.FromStorageBlock = storageState.Data.LastFileLocate;
    // A running total, not the size of this copy: two blocks of 256 KB on a storage using 500
    // record 756 and 1012, and UsedKb reads the last one back.
    locate.Data.StorageUsedKb = placement.UsedKb;
    lastLocate = AppendBlock(Blockchain, *Blockchain.FilesLocateChain(), locate, Request.TimeEvent);
    storageState.Data.LastFileLocate = lastLocate;
    Blockchain.StoragesStateChain()->Update(storageState.ID, storageState);
  }

  auto fileState = Blockchain.FilesStateChain()->NewBlock();
  fileState.Status = 1;
  // The newest copy is the entry point from which all the file's copies are reached backwards.
  fileState.Data.LastLocate = lastLocate;
  Blockchain.FilesStateChain()->Add(fileState);
}
