/*
 * Writes storage, file, node and contract records straight into the test database, so that queries
 * have something to read. A helper moves Time on by one, fills a new block and appends it with
 * AddWithMaster, which gives the record's ID. Storages, files and nodes also have a state record
 * that holds the newest entry of their lists, while an entry names the one before it. They must
 * therefore be added before settings, block placements or updates are attached to them.
 */
#pragma once
// The ledger fixture with the writes of the storage, node and contract
// contracts too, each block followed by its master entry.

#include <cstdint>
#include <cstring>
#include <string>

#include "Blockchain.Contracts.h"
#include "Blockchain.Nodes.h"
#include "Blockchain.Storage.h"
#include "LedgerFixture.h"

// Adds no fields of its own: the helpers keep their results in the Db and Time of the base
// fixture.
class TQueriesFixture : public TLedgerFixture {
 public:
  int64_t AddStorage(int64_t ownerID, const std::string& identity, const std::string& name,
                     const std::string& endPoint) {
    ++Time.Data;
    auto block = Db.StoragesChain->NewBlock();
    block.Data.Identity = TIdentity::Create(identity);
    block.Data.OwnerID = ownerID;
    block.Data.Name = TString<32>::Create(name);
    block.Data.EndPoint = TString<61>::Create(endPoint);
    const int64_t id = AddWithMaster(*Db.StoragesChain, Db.StoragesChain->ID(), block);
    // Grows the state chain to cover the new ID: for storage 5 the count becomes 6.
    // SetStorageSettings and PlaceBlock read and update that state record later.
    Db.StoragesStateChain->SetCount(id + 1);
    return id;
  }

  // Puts new settings at the head of the storage's list. If settings 3 were the newest and these
  // become 4, block 4 gets FromBlock 3 and the state gets LastSettings 4.
  int64_t SetStorageSettings(int64_t storageID, int64_t sizeKb, int32_t flags) {
    ++Time.Data;
    auto state = Db.StoragesStateChain->Get(storageID);
    auto block = Db.StoragesSettingsChain->NewBlock();
    block.Data.StorageID = storageID;
    block.Data.SizeKb = sizeKb;
    block.Data.Flags = flags;
    // The old head has to be copied before the next statement overwrites it, or the earlier
    // settings would drop out of the list.
    block.Data.FromBlock = state.Data.LastSettings;
    state.Data.LastSettings = AddWithMaster(*Db.StoragesSettingsChain, Db.StoragesSettingsChain->ID(), block);
    Db.StoragesStateChain->Update(storageID, state);
    return block.ID;
  }

  // Stores a file record without any content: the description and the hash are derived from the
  // file name, so equal names give equal hashes. The block size follows from the file size.
  int64_t AddFile(int64_t ownerID, const std::string& identity, const std::string& fileName,
                  int64_t fileSize, uint8_t category) {
    ++Time.Data;
    auto block = Db.FilesChain->NewBlock();
    block.Data.Identity = TIdentity::Create(identity);
    block.Data.OwnerID = ownerID;
    block.Data.FileName = TString<1025>::Create(fileName);
    block.Data.Description = TString<801>::Create("about " + fileName);
    block.Data.FileCategory = category;
    block.Data.FileSize = fileSize;
    block.Data.BlockSize = FileBlockSize(fileSize);
    block.Data.FileHash = TFileHash::Create(TBytes(fileName.begin(), fileName.end()));
    const int64_t id = AddWithMaster(*Db.FilesChain, Db.FilesChain->ID(), block);
    Db.FilesStateChain->SetCount(id + 1);
    return id;
  }

  // Places block `blockIndex` of the file on the storage, linked into both lists.
  int64_t PlaceBlock(int64_t fileID, int64_t blockIndex, int64_t storageID, int64_t usedKb) {
    // One block joins two lists at once, that of the file and that of the storage, so both states
    // are read before it is written.
    ++Time.Data;
    auto fileState = Db.FilesStateChain->Get(fileID);
    auto storageState = Db.StoragesStateChain->Get(storageID);
    auto block = Db.FilesLocateChain->NewBlock();
    block.Data.FileID = fileID;
    block.Data.BlockIndex = blockIndex;
    block.Data.StorageID = storageID;
    block.Data.FromFileBlock = fileState.Data.LastLocate;
    block.Data.FromStorageBlock = storageState.Data.LastFileLocate;
    // The used space is stored as the caller gives it; nothing here adds up earlier placements.
    block.Data.StorageUsedKb = usedKb;
    const int64_t id = AddWithMaster(*Db.FilesLocateChain, Db.FilesLocateChain->ID(), block);
    fileState.Data.LastLocate = id;
    storageState.Data.LastFileLocate = id;
    // Both states are local copies, so the new heads count only once they are written back.
    Db.FilesStateChain->Update(fileID, fileState);
    Db.StoragesStateChain->Update(storageID, storageState);
    return id;
  }

  int64_t AddNode(const std::string& identity) {
    ++Time.Data;
    auto block = Db.NodesChain->NewBlock();
    block.Data.Identity = TIdentity::Create(identity);
    const int64_t id = AddWithMaster(*Db.NodesChain, Db.NodesChain->ID(), block);
    // Makes room for the node's state record, which ReportUpdate reads and changes.
    Db.NodesStateChain->SetCount(id + 1);
    return id;
  }

  // Links the update in the same way as storage settings: FromBlock takes the previous LastUpdate,
  // then the state moves on to the new block.
  int64_t ReportUpdate(int64_t nodeID, const std::string& path) {
    ++Time.Data;
    auto state = Db.NodesStateChain->Get(nodeID);
    auto block = Db.NodesUpdateChain->NewBlock();
    block.Data.NodeID = nodeID;
    block.Data.FromBlock = state.Data.LastUpdate;
    block.Data.UpdatePath = TString<1025>::Create(path);
    state.Data.LastUpdate = AddWithMaster(*Db.NodesUpdateChain, Db.NodesUpdateChain->ID(), block);
    Db.NodesStateChain->Update(nodeID, state);
    return block.ID;
  }

  // Contracts get no state record here, so appending the block is enough. The source hash is made
  // from the URI.
  int64_t AddContract(int64_t ownerID, const std::string& name, const std::string& uri) {
    ++Time.Data;
    auto block = Db.ContractsChain->NewBlock();
    block.Data.OwnerID = ownerID;
    block.Data.Name = TString<255>::Create(name);
    block.Data.URI = TString<101>::Create(uri);
    block.Data.SourceHash = TFileHash::Create(TBytes(uri.begin(), uri.end()));
    return AddWithMaster(*Db.ContractsChain, Db.ContractsChain->ID(), block);
  }

  // A result whose data starts with `kind` and names `edition` at offset 4.
  int64_t AddResult(int64_t contractID, int64_t accountID, uint8_t kind, int32_t edition) {
    ++Time.Data;
    auto block = Db.ContractsResultChain->NewBlock();
    block.Data.ContractID = contractID;
    block.Data.AccountID = accountID;
    // The number of results so far keeps identities apart: with 3 results present, the next is
    // "result 3".
    block.Data.Identity = TIdentity::Create("result " + std::to_string(Db.ContractsResultChain->Count()));
    block.Data.ResultData.Data[0] = kind;
    // Fills bytes 4 to 7 in the machine's own byte order. Copying the bytes avoids writing an
    // int32_t through a pointer that may not be aligned for it.
    std::memcpy(block.Data.ResultData.Data + 4, &edition, sizeof edition);
    return AddWithMaster(*Db.ContractsResultChain, Db.ContractsResultChain->ID(), block);
  }
};
