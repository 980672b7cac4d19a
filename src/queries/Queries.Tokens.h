#pragma once
// Read-only questions about tokens: definitions by ID, owner, kind or symbol,
// the holdings of an account, the holders of a token, and the fixed table of
// the cloud-exchange coins of other chains. Symbol lookups are cached, misses
// included, until ResetCache; keys are compared exactly. Lookups that find
// nothing return empty values; lists come in chain order.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Queries.Tokens.Types.h"

class TBlockchain;

class TQueriesTokens {
 public:
  // `blockchain` is borrowed and must outlive the object.
  explicit TQueriesTokens(TBlockchain& blockchain);

  // Forgets the symbol lookups (not the cloud coins).
  void ResetCache();

  // The definition at `icoID`; an ID past the chain raises its read error.
  Queries::TIco GetIco(int32_t icoID);
  // The account's definitions. Raises "not implemented in cached mode" while the
  // database has cached updates on.
  Queries::TIcos GetOwnedIco(int32_t accountID);
  // The first definition whose symbol equals `symbol` with a-z read as A-Z.
  Queries::TIco GetBySymbol(const std::string& symbol);
  // The cloud coin stored under exactly `symbol`; the empty record when none.
  Queries::TIco GetCloudBySymbol(const std::string& symbol) const;
  // The definitions of coins. Raises as GetOwnedIco.
  Queries::TIcos GetCoins();
  // The account's holding of the token; 0 when none.
  int64_t GetTokenBy(int64_t accountID, const std::string& symbol);
  int64_t GetTokenBy(int64_t accountID, int64_t symbolID);
  // The account's holding of the token with its balance; all zero when none.
  Queries::TToken GetToken(int64_t accountID, const std::string& symbol);
  // Every holding of the account with its balance; of every account when 0.
  Queries::TTokens GetTokensBy(int32_t accountID);
  // The token's holders without its owner and its system holders.
  Queries::THolders GetHolders(const std::string& symbol);
  // Every holder of the token.
  Queries::THolders GetHoldersWithOwner(const std::string& symbol);
  // The accounts that hold the token for the system: only the native coin on
  // the main network has any.
  std::vector<int64_t> GetSystemHolders(const std::string& symbol) const;

 private:
  Queries::THolders ListHolders(const std::string& symbol, bool withOwner);

  TBlockchain& Blockchain;
  std::unordered_map<std::string, Queries::TIco> CloudCache;
  std::unordered_map<std::string, Queries::TIco> Cache;
};
