/*
 * Counts sent transfers in two passes: first per paying holding over the transfer blocks, then per
 * account by looking up each holding's owner. This way an owner is read once per holding, not once
 * per transfer.
 */
#include "Queries.Transactions.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "Blockchain.Core.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"

namespace {

// Transfer blocks read at a time.
constexpr int64_t kTransferBatch = 1024;

}  // namespace

Queries::TAccountsTransactions TQueriesTransactions::GetTransactionsCount(int64_t startIndex,
                                                                          int64_t& viewCount) {
  // The count is taken once, so blocks added during the loop are left for the next call.
  viewCount = Blockchain.TransferChain()->Count();
  std::unordered_map<int64_t, int32_t> byToken;
  // With a start of 0 and a count of 2500 the ranges are 0..1023, 1024..2047 and 2048..2499. A
  // start at or past the count reads nothing.
  for (int64_t first = startIndex; first < viewCount; first += kTransferBatch) {
    const int64_t last = std::min(first + kTransferBatch, viewCount) - 1;
    for (const auto& transfer : Blockchain.TransferChain()->GetRange(first, last)) {
      // An issue has no paying holding, so nobody sent it.
      const int64_t sender = transfer.Data.Tkn[0].TokenID;
      if (sender != 0) ++byToken[sender];
    }
  }
  // The ordered map merges an account's holdings and gives the ascending order of the result.
  std::map<int64_t, int32_t> byAccount;
  const TDefer hold = Blockchain.OwnedTokenChain()->OpenDefer();
  for (const auto& [tokenID, count] : byToken)
    byAccount[Blockchain.OwnedTokenChain()->Get(tokenID).Data.OwnerID] += count;
  Queries::TAccountsTransactions result;
  result.reserve(byAccount.size());
  for (const auto& [accountID, count] : byAccount) result.push_back({accountID, count});
  return result;
}
