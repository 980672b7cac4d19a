#pragma once
// Read-only questions about contracts: a contract by URI or ID (cached until
// ResetCache), the contracts of an owner, an owner's NFT market contract, the
// results that concern an account, and where the editions of the games with
// editions start and stop in "contracts-result". The edition positions are
// gathered by a scan that resumes after the last result it saw.
//
// With `Required`, a miss raises ERequireException ("unknown contract '%s'",
// "unknown contract '%d'", "market contract not found", "unknown edition '%d'");
// without it the queries return the empty record or 0.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Blockchain.Contracts.h"
#include "Queries.Contracts.Types.h"

class TBlockchain;

class TQueriesContracts {
 public:
  using TResultBlock = TContractsResultChain::TBlock;

  // `blockchain` is borrowed and must outlive the object.
  explicit TQueriesContracts(TBlockchain& blockchain) : Blockchain(blockchain) {}

  // Forgets every cached contract and edition; the next edition scan starts at
  // result 1.
  void ResetCache();

  // The first contract whose URI is `uri` exactly; the empty URI finds the
  // initial block. Misses are not cached.
  Queries::TContract GetContract(const std::string& uri, bool required);
  Queries::TContract GetContract(int64_t contractID, bool required);
  // Every contract of the owner, in chain order; the initial block for owner 0.
  Queries::TContracts GetOwnedContracts(int64_t accountID);
  // The first contract of the owner whose URI begins with "system://marketplace/".
  Queries::TContract GetMarketContract(int64_t accountID, bool required);
  // The results of the account among the results `startIndex` .. `stopIndex` - 1,
  // where `stopIndex` becomes the result chain's count; in chain order. Raises
  // "unknown contract '%d'" for a result of a contract that does not exist, and
  // "not implemented in cached mode" while the database has cached updates on.
  Queries::TContractResults GetContractResultOfAccount(int64_t accountID, int64_t startIndex,
                                                       int64_t& stopIndex);

  // The position in "contracts-result" of the edition's start (stop) result.
  int64_t GetStartEditionIndex(const std::string& contractURI, int32_t edition, bool required);
  int64_t GetStopEditionIndex(const std::string& contractURI, int32_t edition, bool required);
  // The edition's start (stop) result; for edition 0, those of every edition in
  // chain order. The contract and a single edition are required.
  std::vector<TResultBlock> GetStartEditions(const std::string& contractURI, int32_t edition);
  std::vector<TResultBlock> GetStopEditions(const std::string& contractURI, int32_t edition);
  // The position of the newest start (stop) result of the contract; 0 when none.
  // The contract is required.
  int64_t GetLastStartEditionIndex(const std::string& contractURI);
  int64_t GetLastStopEditionIndex(const std::string& contractURI);

 private:
  // Edition → position of its result, per contract ID.
  using TEditions = std::unordered_map<int64_t, std::map<int32_t, int64_t>>;

  // Reads the results added since the last scan into the edition dictionaries.
  void ScanEditions();
  int64_t GetEditionIndex(TEditions& editions, const std::string& contractURI, int32_t edition,
                          bool required);
  std::vector<TResultBlock> GetEditions(TEditions& editions, const std::string& contractURI, int32_t edition);
  int64_t GetLastEditionIndex(TEditions& editions, const std::string& contractURI);

  TBlockchain& Blockchain;
  std::unordered_map<std::string, Queries::TContract> CacheContractsByURI;
  std::unordered_map<int64_t, Queries::TContract> CacheContractsByID;
  TEditions CacheStartEditions;
  TEditions CacheStopEditions;
  int64_t StartIndex = 0;
};
