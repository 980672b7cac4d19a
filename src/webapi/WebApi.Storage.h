#pragma once
// The storage API under "/api/storage/": the storages registered on the chain
// with their settings, state and the file blocks they hold.

#include <string>

#include "WebApi.Types.h"

class TBlockchain;
class TQueriesCore;

class TWebApiStorage {
 public:
  // Both are borrowed and must outlive the object.
  TWebApiStorage(TBlockchain& blockchain, TQueriesCore& queriesCore)
      : Blockchain(blockchain), QueriesCore(queriesCore) {}

  // The storage list; "bad request '<rest>'" when `rest` has a path.
  std::string DoGet(const std::string& rest);

 private:
  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  TWebQuery Query;
};
