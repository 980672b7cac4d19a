#pragma once
// Read-only questions about the distributed storage: the storages with their
// settings and used space, the files, where each block of a file lies, and the
// file blocks a storage holds. No cache. Lookups by identity take the first
// match in chain order and return the empty result when none matches; reads by
// ID do not check the ID.

#include <cstdint>
#include <string>
#include <vector>

#include "Queries.Storage.Types.h"

class TBlockchain;

class TQueriesStorage {
 public:
  // `blockchain` is borrowed and must outlive the object.
  explicit TQueriesStorage(TBlockchain& blockchain) : Blockchain(blockchain) {}

  Queries::TStorage GetStorage(const std::string& identity);
  // Every storage in chain order.
  std::vector<Queries::TStorage> GetStorages();
  // The first file with the identity; 0 when none.
  int64_t GetFileID(const std::string& fileIdentity);
  // The file with its block locations, oldest first. ERequireException
  // "storage: wrong FileID " and the file's identity when a location of its list
  // belongs to another file.
  Queries::TStorageFile GetStorageFile(int32_t fileID);
  Queries::TFileItem GetFileItem(int32_t fileID);
  // The files of the account (of every account for 0) in chain order, without
  // those of the categories 10, 11 and 12.
  std::vector<Queries::TFileItem> GetFiles(int32_t accountID);
  // The file blocks placed on the storage, newest first.
  std::vector<Queries::TStorageBlock> GetStorageBlocks(int32_t storageID);

 private:
  TBlockchain& Blockchain;
};
