/*
 * Answers contract queries by walking the contract and result chains and keeping hits in memory.
 * Lookups by URI and by ID fill two separate caches. The edition queries read two maps, one for
 * starts and one for stops, from contract ID to edition to result position; ScanEditions fills
 * both in one pass and moves StartIndex along, so a later scan reads just the newer results.
 * ResetCache has to run when the chains switch to other data, since cached IDs and positions would
 * then point at unrelated records.
 */
#include "Queries.Contracts.h"

#include <algorithm>
#include <cstring>

#include "Blockchain.Core.h"
#include "Queries.Constants.h"

namespace {

// Results read at a time, less one.
constexpr int64_t kResultBatch = 500000;

// The first byte of a game's result says what it records.
constexpr uint8_t kEditionStart = 0x3A;
constexpr uint8_t kEditionStop = 0x3B;

// The edition a game's result names: a 32-bit integer at offset 4.
int32_t EditionOf(const TBlockContractResult& result) {
  // Copied bytewise, since reading the buffer through an int32_t pointer would break the aliasing
  // and alignment rules. The value takes the machine's byte order: on a little-endian machine the
  // bytes 2A 01 00 00 at offsets 4 to 7 give edition 298.
  int32_t edition = 0;
  std::memcpy(&edition, result.ResultData.Data + 4, sizeof edition);
  return edition;
}

// The contract a block of "contracts" registers.
Queries::TContract ContractOf(const TContractsChain::TBlock& block) {
  return {.ID = block.ID,
          .OwnerID = block.Data.OwnerID,
          .Name = block.Data.Name.ToString(),
          .URI = block.Data.URI.ToString(),
          .SourceHash = block.Data.SourceHash.ToString(),
          .CreateTime = block.TimeEvent};
}

}  // namespace

// The edition maps and StartIndex go back together: with the maps emptied but the index kept,
// editions before the index would not be found again. Position 1 skips the initial block.
void TQueriesContracts::ResetCache() {
  for (auto& [contractID, editions] : CacheStartEditions) editions.clear();
  for (auto& [contractID, editions] : CacheStopEditions) editions.clear();
  CacheContractsByURI.clear();
  CacheContractsByID.clear();
  StartIndex = 1;
}

Queries::TContract TQueriesContracts::GetContract(const std::string& uri, bool required) {
  const auto cached = CacheContractsByURI.find(uri);
  if (cached != CacheContractsByURI.end()) return cached->second;
  TContractsChain::TBlock block{};
  // The initial block is the contract of the empty URI.
  const bool found = uri.empty() ? Blockchain.ContractsChain()->TryGet(0, block)
                                 : bool(Blockchain.ContractsChain()->GetByURI(uri, block));
  if (!found) {
    if (required) Require(false, "unknown contract '%s'", {uri});
    return {};
  }
  // The right side is evaluated first, so if ContractOf throws, no empty record is left in the
  // cache to be returned as a hit later.
  return CacheContractsByURI[uri] = ContractOf(block);
}

Queries::TContract TQueriesContracts::GetContract(int64_t contractID, bool required) {
  const auto cached = CacheContractsByID.find(contractID);
  if (cached != CacheContractsByID.end()) return cached->second;
  TContractsChain::TBlock block{};
  if (!Blockchain.ContractsChain()->TryGet(contractID, block)) {
    if (required) Require(false, "unknown contract '%d'", {TFormatArg(contractID)});
    return {};
  }
  return CacheContractsByID[contractID] = ContractOf(block);
}

// A full pass over the chain on each call; it neither uses nor fills the contract caches.
Queries::TContracts TQueriesContracts::GetOwnedContracts(int64_t accountID) {
  Queries::TContracts result;
  for (const auto& block : *Blockchain.ContractsChain())
    if (block.Data.OwnerID == accountID) result.push_back(ContractOf(block));
  return result;
}

Queries::TContract TQueriesContracts::GetMarketContract(int64_t accountID, bool required) {
  const auto found = Blockchain.ContractsChain()->FindFirst([&](const auto& block) {
    return block.Data.OwnerID == accountID && block.Data.URI.ToString().starts_with(kMarketplaceURIPrefix);
  });
  if (found) return ContractOf(*found);
  Require(!required, "market contract not found");
  return {};
}

Queries::TContractResults TQueriesContracts::GetContractResultOfAccount(int64_t accountID, int64_t startIndex,
                                                                        int64_t& stopIndex) {
  Queries::TContractResults result;
  auto& chain = *Blockchain.ContractsResultChain();
  // The count is taken once, before reading, so a caller can pass stopIndex as the next startIndex
  // and neither skip nor repeat a result.
  stopIndex = chain.Count();
  const TDefer hold = chain.OpenDefer();
  for (int64_t first = startIndex; first < stopIndex;) {
    // Both ends of a range are read. With startIndex 1 and a count of 1200000 the ranges are 1 to
    // 500001, 500002 to 1000002 and 1000003 to 1199999.
    const int64_t last = std::min(first + kResultBatch, stopIndex - 1);
    for (const auto& block : chain.GetRange(first, last)) {
      if (block.Data.AccountID != accountID) continue;
      Queries::TContractResult item;
      item.ID = block.ID;
      item.Identity = block.Data.Identity.ToString();
      item.ContractID = block.Data.ContractID;
      // Goes through the ID cache, so many results of one contract cost a single chain read. A
      // missing contract raises here and drops the results gathered so far.
      item.ContractURI = GetContract(block.Data.ContractID, true).URI;
      item.AccountID = block.Data.AccountID;
      item.ResultData = block.Data.ResultData.ToBytes();
      item.ResultTime = block.TimeEvent;
      result.push_back(std::move(item));
    }
    first = last + 1;
  }
  return result;
}

// Brings both edition maps up to date with the result chain. The game IDs are looked up on each
// scan, because a game that was missing last time may be registered by now.
void TQueriesContracts::ScanEditions() {
  std::vector<int64_t> games;
  for (const char* uri : kEditionGameURIs) {
    const int64_t contractID = GetContract(uri, false).ID;
    // ID 0 means this network does not have the game. Skipping it also keeps entry 0 of the
    // edition maps empty, which GetEditionIndex relies on for unknown contracts.
    if (contractID == 0) continue;
    CacheStartEditions[contractID];
    CacheStopEditions[contractID];
    games.push_back(contractID);
  }
  auto& chain = *Blockchain.ContractsResultChain();
  if (StartIndex >= chain.Count()) return;
  chain.SetEnumerationStartIndex(StartIndex);
  for (const auto& block : chain) {
    const int64_t contractID = block.Data.ContractID;
    if (std::find(games.begin(), games.end(), contractID) != games.end()) {
      // A later result of the same edition and kind replaces the earlier one.
      const uint8_t kind = block.Data.ResultData.Data[0];
      if (kind == kEditionStart)
        CacheStartEditions[contractID][EditionOf(block.Data)] = block.ID;
      else if (kind == kEditionStop)
        CacheStopEditions[contractID][EditionOf(block.Data)] = block.ID;
    }
    // Moves on for results of other contracts and kinds too, so they are not read again. Since it
    // is set per result, a scan ended by an exception resumes after the last result it finished.
    StartIndex = block.ID + 1;
  }
}

// Looks in the map first and scans only on a miss, so a known edition is answered without reading
// the result chain. An unknown contract that is not required has ID 0, whose entry stays empty, so
// the answer is 0.
int64_t TQueriesContracts::GetEditionIndex(TEditions& editions, const std::string& contractURI,
                                           int32_t edition, bool required) {
  // References to the elements of an unordered map outlive the scan's insertions.
  const std::map<int32_t, int64_t>& positions = editions[GetContract(contractURI, required).ID];
  auto found = positions.find(edition);
  if (found == positions.end()) {
    ScanEditions();
    found = positions.find(edition);
  }
  if (found != positions.end()) return found->second;
  if (required) Require(false, "unknown edition '%d'", {TFormatArg(edition)});
  return 0;
}

std::vector<TQueriesContracts::TResultBlock> TQueriesContracts::GetEditions(TEditions& editions,
                                                                            const std::string& contractURI,
                                                                            int32_t edition) {
  // Resolved first so that an unknown contract raises before any scan.
  const int64_t contractID = GetContract(contractURI, true).ID;
  auto& chain = *Blockchain.ContractsResultChain();
  const TDefer hold = chain.OpenDefer();
  if (edition != 0) return {chain.Get(GetEditionIndex(editions, contractURI, edition, true))};
  ScanEditions();
  std::vector<int64_t> positions;
  for (const auto& [number, position] : editions[contractID]) positions.push_back(position);
  // The map runs by edition number, while callers get chain order. If edition 7 is at position 120
  // and edition 8 at 95, the result is 95, then 120.
  std::sort(positions.begin(), positions.end());
  std::vector<TResultBlock> result;
  result.reserve(positions.size());
  for (const int64_t position : positions) result.push_back(chain.Get(position));
  return result;
}

int64_t TQueriesContracts::GetLastEditionIndex(TEditions& editions, const std::string& contractURI) {
  // Scans each time, unlike the lookup of a single edition, because a newer result cannot be
  // noticed from the map alone.
  ScanEditions();
  int64_t last = 0;
  // Compares positions, not edition numbers: the newest result wins even if its edition number is
  // lower.
  for (const auto& [number, position] : editions[GetContract(contractURI, true).ID])
    last = std::max(last, position);
  return last;
}

int64_t TQueriesContracts::GetStartEditionIndex(const std::string& contractURI, int32_t edition,
                                                bool required) {
  return GetEditionIndex(CacheStartEditions, contractURI, edition, required);
}

int64_t TQueriesContracts::GetStopEditionIndex(const std::string& contractURI, int32_t edition,
                                               bool required) {
  return GetEditionIndex(CacheStopEditions, contractURI, edition, required);
}

// Edition 0 scans first and so includes results just added; a single edition scans only when it is
// not yet in the map.
std::vector<TQueriesContracts::TResultBlock> TQueriesContracts::GetStartEditions(
    const std::string& contractURI, int32_t edition) {
  return GetEditions(CacheStartEditions, contractURI, edition);
}

std::vector<TQueriesContracts::TResultBlock> TQueriesContracts::GetStopEditions(
    const std::string& contractURI, int32_t edition) {
  return GetEditions(CacheStopEditions, contractURI, edition);
}

int64_t TQueriesContracts::GetLastStartEditionIndex(const std::string& contractURI) {
  return GetLastEditionIndex(CacheStartEditions, contractURI);
}

int64_t TQueriesContracts::GetLastStopEditionIndex(const std::string& contractURI) {
  return GetLastEditionIndex(CacheStopEditions, contractURI);
}
