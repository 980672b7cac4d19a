#pragma once
// The balances and the recent transfers of one account, kept up to date from
// the chains. Update reads only what changed since the previous call: the
// holdings added since, one balance and one stake per holding, and the
// transfer list of a holding only when its newest transfer changed.

#include <cstdint>
#include <string>
#include <vector>

#include "Balances.Types.h"
#include "Blockchain.Ico.h"
#include "Queries.Account.h"

class TBlockchain;

class TBalancesCore {
 public:
  // One holding of the account.
  struct TToken {
    TBlockIco Ico{};                   // the token's definition
    int64_t ID = 0;                    // the holding's token ID
    int64_t LastTransactionBlock = 0;  // its newest transfer as of the last Update
    bool NeedUpdateTransactions = false;
    Balances::TTransactions Transactions;  // its newest transfers, at most 20
  };

  // `blockchain` is borrowed and must outlive the object. No account yet.
  explicit TBalancesCore(TBlockchain& blockchain);

  // Starts over for the account: no holdings, no transfers, and its address.
  void SetAccount(int64_t accountID);
  // Reads the account's current address again, also into every balance.
  void DoSetAddress();
  // Adds the holdings made since the last call, refreshes every balance and,
  // when a holding's newest transfer changed, rebuilds LastTransactions.
  void Update();
  // The newest `count` transfers of the first holding of the token `symbol`
  // (exactly); empty when the account holds no such token.
  Balances::TTransactions GetLastTransactions(const std::string& symbol, int32_t count);

  int64_t AccountID() const { return FAccountID; }
  const std::string& Address() const { return FAddress; }
  const std::vector<TToken>& Tokens() const { return FTokens; }
  // Parallel to Tokens.
  const Balances::TBalances& Balances() const { return FBalances; }
  // The newest transfers of every holding together, newest first.
  const Balances::TTransactions& LastTransactions() const { return FLastTransactions; }
  // Whether the last Update rebuilt LastTransactions.
  bool LastTransactionsUpdated() const { return FLastTransactionsUpdated; }

 private:
  void UpdateTokens();
  void UpdateBalances();
  void UpdateLastTransactions();
  // Walks the holding's transfers back from its newest one.
  Balances::TTransactions GetTokenTransactions(const TToken& token, int32_t count);

  int64_t FAccountID = 0;
  std::string FAddress;
  TBlockchain& Blockchain;
  TQueriesAccount FAccounts;
  // Holdings before this position have been looked at.
  int64_t OwnedTokenChainCount = 0;
  std::vector<TToken> FTokens;
  Balances::TBalances FBalances;
  Balances::TTransactions FLastTransactions;
  bool FLastTransactionsUpdated = false;
};
