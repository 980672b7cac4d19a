#pragma once
// The storage server of a node that nobody can reach: it connects out to a
// white storage from the chain's list, announces its StorageID there (650),
// and serves the requests the white storage relays to it on that connection.
// It tries the white storages in list order, one attempt per reconnect period,
// moving on only when an attempt fails. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Lib.Timer.h"
#include "Queries.Storage.Types.h"
#include "Storage.BlockServer.h"
#include "Storage.Protocol.h"

class TQueriesCore;
class TDistributedStorage;

class TGrayStorage {
 public:
  static constexpr uint32_t kReconnectMs = 5000;

  // Reads this storage's StorageID and the chain's storages, and makes the
  // first attempt `reconnectMs` from now. Every argument borrowed must outlive
  // the object.
  TGrayStorage(const std::string& storageIdentity, TQueriesCore& queries, TDistributedStorage& store,
               uint32_t reconnectMs = kReconnectMs);
  ~TGrayStorage();
  TGrayStorage(const TGrayStorage&) = delete;
  TGrayStorage& operator=(const TGrayStorage&) = delete;

  int32_t StorageID() const { return Server.StorageID(); }
  bool Connected() const { return FClient->Connected(); }
  // Whether an attempt is scheduled.
  bool Waiting() const { return FTimer.Enabled(); }
  // The position in the chain's list of the white storage tried last.
  size_t StoragesIndex() const { return FStoragesIndex; }

 private:
  void Connect();
  void Received();
  void Closed();
  void Failed();

  TQueriesCore& QueriesCore;
  TBlockServer Server;
  std::unique_ptr<TStorageSocket> FClient;
  TTimer FTimer;
  std::vector<Queries::TStorage> FStorages;
  size_t FStoragesIndex = 0;
};
