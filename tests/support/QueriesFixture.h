#pragma once
// The ledger fixture with the further writes the queries need: settings
// changes of a storage, files and the placement of their blocks, a node without
// reports and the edition results of the games; each block is followed by its
// master entry.

#include <cstdint>
#include <cstring>
#include <string>

#include "LedgerFixture.h"

class TQueriesFixture : public TLedgerFixture {
 public:
  int64_t SetStorageSettings(int64_t storageID, int64_t sizeKb, int32_t flags) {
    ++Time.Data;
    auto state = Db.StoragesStateChain()->Get(storageID);
    auto block = Db.StoragesSettingsChain()->NewBlock();
    block.Data.StorageID = storageID;
    block.Data.SizeKb = sizeKb;
    block.Data.Flags = flags;
    block.Data.FromBlock = state.Data.LastSettings;
    state.Data.LastSettings =
        AddWithMaster(*Db.StoragesSettingsChain(), Db.StoragesSettingsChain()->ID(), block);
    Db.StoragesStateChain()->Update(storageID, state);
    return block.ID;
  }

  int64_t AddFile(int64_t ownerID, const std::string& identity, const std::string& fileName, int64_t fileSize,
                  uint8_t category) {
    ++Time.Data;
    auto block = Db.FilesChain()->NewBlock();
    block.Data.Identity = TIdentity::Create(identity);
    block.Data.OwnerID = ownerID;
    block.Data.FileName = TString<1025>::Create(fileName);
    block.Data.Description = TString<801>::Create("about " + fileName);
    block.Data.FileCategory = category;
    block.Data.FileSize = fileSize;
    block.Data.BlockSize = FileBlockSize(fileSize);
    block.Data.FileHash = TFileHash::Create(TBytes(fileName.begin(), fileName.end()));
    const int64_t id = AddWithMaster(*Db.FilesChain(), Db.FilesChain()->ID(), block);
    Db.FilesStateChain()->SetCount(id + 1);
    return id;
  }

  // Places block `blockIndex` of the file on the storage, linked into both lists.
  int64_t PlaceBlock(int64_t fileID, int64_t blockIndex, int64_t storageID, int64_t usedKb) {
    ++Time.Data;
    auto fileState = Db.FilesStateChain()->Get(fileID);
    auto storageState = Db.StoragesStateChain()->Get(storageID);
    auto block = Db.FilesLocateChain()->NewBlock();
    block.Data.FileID = fileID;
    block.Data.BlockIndex = blockIndex;
    block.Data.StorageID = storageID;
    block.Data.FromFileBlock = fileState.Data.LastLocate;
    block.Data.FromStorageBlock = storageState.Data.LastFileLocate;
    block.Data.StorageUsedKb = usedKb;
    const int64_t id = AddWithMaster(*Db.FilesLocateChain(), Db.FilesLocateChain()->ID(), block);
    fileState.Data.LastLocate = id;
    storageState.Data.LastFileLocate = id;
    Db.FilesStateChain()->Update(fileID, fileState);
    Db.StoragesStateChain()->Update(storageID, storageState);
    return id;
  }

  // A node that has not reported yet.
  int64_t AddNode(const std::string& identity) {
    ++Time.Data;
    auto block = Db.NodesChain()->NewBlock();
    block.Data.Identity = TIdentity::Create(identity);
    const int64_t id = AddWithMaster(*Db.NodesChain(), Db.NodesChain()->ID(), block);
    Db.NodesStateChain()->SetCount(id + 1);
    return id;
  }

  // A game's result whose data starts with `kind` and names `edition` at offset 4.
  int64_t AddGameResult(int64_t contractID, uint8_t kind, int32_t edition) {
    ++Time.Data;
    auto block = Db.ContractsResultChain()->NewBlock();
    block.Data.ContractID = contractID;
    block.Data.Identity = TIdentity::Create("game " + std::to_string(Time.Data));
    block.Data.ResultData.Data[0] = kind;
    std::memcpy(block.Data.ResultData.Data + 4, &edition, sizeof edition);
    return AddWithMaster(*Db.ContractsResultChain(), Db.ContractsResultChain()->ID(), block);
  }
};
