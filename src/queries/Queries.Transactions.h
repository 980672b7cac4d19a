#pragma once
// Counts of the token transfers each account sent, read incrementally: the
// caller keeps the end position of one call as the start of the next.

#include <cstdint>
#include <vector>

class TBlockchain;

namespace Queries {

struct TAccountTransactions {
  int64_t AccountID = 0;
  int64_t Count = 0;  // transfers sent
};
using TAccountsTransactions = std::vector<TAccountTransactions>;

}  // namespace Queries

class TQueriesTransactions {
 public:
  // `blockchain` is borrowed and must outlive the object.
  explicit TQueriesTransactions(TBlockchain& blockchain) : Blockchain(blockchain) {}

  // The number of transfers each account sent from a holding among the transfer
  // blocks `startIndex` .. `viewCount` - 1, where `viewCount` becomes the
  // transfer chain's count; ascending by account ID, accounts with none left
  // out. Raises "not implemented in cached mode" while the database has cached
  // updates on.
  Queries::TAccountsTransactions GetTransactionsCount(int64_t startIndex, int64_t& viewCount);

 private:
  TBlockchain& Blockchain;
};
