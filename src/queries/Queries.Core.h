#pragma once
// The query objects of one chain database, owned together: what the rest of
// the node holds to read the chains. A network switch keeps the objects and
// only forgets what the token and contract queries cached.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Queries.Account.h"
#include "Queries.Contracts.h"
#include "Queries.Nodes.h"
#include "Queries.Storage.h"
#include "Queries.Tokens.h"
#include "Queries.Transactions.h"

class TQueriesCore {
 public:
  // `blockchain` is borrowed and must outlive the object; it stays open and
  // usable after the object is gone.
  explicit TQueriesCore(TBlockchain& blockchain);
  ~TQueriesCore();
  TQueriesCore(const TQueriesCore&) = delete;
  TQueriesCore& operator=(const TQueriesCore&) = delete;

  // After the database was reopened on another network's data: empties the
  // token and contract caches. The name and configuration are not used.
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig);

  TQueriesAccount& Account() const { return *FAccount; }
  TQueriesStorage& Storage() const { return *FStorage; }
  TQueriesNodes& Nodes() const { return *FNodes; }
  TQueriesTransactions& Transactions() const { return *FTransactions; }
  TQueriesTokens& Tokens() const { return *FTokens; }
  TQueriesContracts& Contracts() const { return *FContracts; }

 private:
  TBlockchain& Blockchain;
  std::unique_ptr<TQueriesAccount> FAccount;
  std::unique_ptr<TQueriesStorage> FStorage;
  std::unique_ptr<TQueriesNodes> FNodes;
  std::unique_ptr<TQueriesTransactions> FTransactions;
  std::unique_ptr<TQueriesTokens> FTokens;
  std::unique_ptr<TQueriesContracts> FContracts;
};
