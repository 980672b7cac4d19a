/*
 * Builds the six query objects over one borrowed database and destroys them in a fixed order.
 */
#include "Queries.Core.h"

TQueriesCore::TQueriesCore(TBlockchain& blockchain)
    : Blockchain(blockchain),
      FAccount(std::make_unique<TQueriesAccount>(blockchain)),
      FStorage(std::make_unique<TQueriesStorage>(blockchain)),
      FNodes(std::make_unique<TQueriesNodes>(blockchain)),
      FTransactions(std::make_unique<TQueriesTransactions>(blockchain)),
      FTokens(std::make_unique<TQueriesTokens>(blockchain)),
      FContracts(std::make_unique<TQueriesContracts>(blockchain)) {}

TQueriesCore::~TQueriesCore() {
  // In the order of creation, not the reverse that members would take.
  FAccount.reset();
  FStorage.reset();
  FNodes.reset();
  FTransactions.reset();
  FTokens.reset();
  FContracts.reset();
}

// The contract caches hold IDs and positions of the former network's chains, so this must run
// before the next query; the other four objects are left as they are.
void TQueriesCore::DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) {
  FTokens->ResetCache();
  FContracts->ResetCache();
}
