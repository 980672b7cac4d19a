#include "WebApi.ReadIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Lib.Exceptions.h"
#include "Lib.Types.h"
#include "Queries.Constants.h"

namespace {

// Holders of the native coin whose holdings are not in circulation.
const std::set<int64_t> kExcludedAccounts = {1,    2,    3,    13,   2673, 5473, 5474,
                                             5475, 5476, 5960, 6654, 7389, 7390};

// Hashes of chain records are spread evenly: their first bytes are key enough,
// and a candidate is checked against the record.
uint64_t HashKey(const TBlockHash& hash) {
  uint64_t key;
  std::memcpy(&key, hash.Data, sizeof key);
  return key;
}

// Record IDs by a 64-bit key, several per key allowed: open addressing with
// linear probing, at most half full, so that a million transfers cost two
// flat arrays rather than a million nodes. ID 0 marks a free slot.
class TIDsByKey {
 public:
  // Room for `count` IDs in all, so that a large batch rehashes once.
  void Reserve(size_t count) {
    size_t size = std::max<size_t>(1024, FSlots.size());
    while (2 * count > size) size *= 2;
    if (size > FSlots.size()) Rehash(size);
  }

  void Add(uint64_t key, int64_t id) {
    Reserve(FSize + 1);
    Place(key, id);
    ++FSize;
  }

  // Calls `take`(id) for every ID added under `key`.
  template <typename TTake>
  void ForEach(uint64_t key, const TTake& take) const {
    if (FSlots.empty()) return;
    for (size_t i = Home(key); FSlots[i].ID != 0; i = (i + 1) & (FSlots.size() - 1))
      if (FSlots[i].Key == key) take(FSlots[i].ID);
  }

 private:
  struct TSlot {
    uint64_t Key;
    int64_t ID;
  };

  size_t Home(uint64_t key) const { return size_t(key * 0x9E3779B97F4A7C15ull) & (FSlots.size() - 1); }

  void Place(uint64_t key, int64_t id) {
    size_t i = Home(key);
    while (FSlots[i].ID != 0) i = (i + 1) & (FSlots.size() - 1);
    FSlots[i] = {key, id};
  }

  void Rehash(size_t size) {
    std::vector<TSlot> slots(size, TSlot{0, 0});
    slots.swap(FSlots);  // FSlots is the larger table now
    for (const TSlot& slot : slots)
      if (slot.ID != 0) Place(slot.Key, slot.ID);
  }

  std::vector<TSlot> FSlots;
  size_t FSize = 0;
};

}  // namespace

class TWebApiReadIndex::TIndex {
 public:
  // An empty index of the database as it is now.
  explicit TIndex(TBlockchain& blockchain)
      : Blockchain(blockchain),
        DataPath(blockchain.DataPath()),
        CoinID(blockchain.IcoChain()->GetBySymbol(kNativeCoinSymbol).ID),
        IcoCount(blockchain.IcoChain()->Count()) {}

  // Whether the index still describes the database's chains up to where it read.
  bool Matches() {
    if (Blockchain.DataPath() != DataPath) return false;
    // The coin's definition is looked up again only when token definitions came.
    auto& icos = *Blockchain.IcoChain();
    if (icos.Count() != IcoCount) {
      if (icos.GetBySymbol(kNativeCoinSymbol).ID != CoinID) return false;
      IcoCount = icos.Count();
    }
    auto& owned = *Blockchain.OwnedTokenChain();
    auto& transfers = *Blockchain.TransferChain();
    return owned.Count() >= HoldingCount() && LastHash(owned, HoldingCount()) == OwnedHash &&
           transfers.Count() >= TransferCount && LastHash(transfers, TransferCount) == TransferHash &&
           Blockchain.StateTokenChain()->Count() >= StateCount;
  }

  // Reads the blocks added since the last call.
  void CarryForward() {
    ReadHoldings();
    ReadBalances(ReadTransfers());
  }

  int64_t FindTransfer(const TBlockHash& hash, int64_t window) {
    auto& chain = *Blockchain.TransferChain();
    // The search order: newest window first, ascending within a window.
    std::pair<int64_t, int64_t> best{INT64_MAX, 0};
    TransferByHash.ForEach(HashKey(hash), [&](int64_t id) {
      if (chain.Get(id).PreviousHash == hash)
        best = std::min(best, std::pair<int64_t, int64_t>{(TransferCount - 1 - id) / window, id});
    });
    return best.second;
  }

  std::vector<THolding> Holdings(int64_t account) {
    std::vector<THolding> found;
    if (account == 0) {
      found.reserve(Holding.size());
      for (size_t id = 1; id < Holding.size(); ++id)
        found.push_back({int64_t(id), Holding[id].OwnerID, Holding[id].IcoID});
      return found;
    }
    if (account < INT32_MIN || account > INT32_MAX) return found;
    const auto ids = ByOwner.find(int32_t(account));
    if (ids == ByOwner.end()) return found;
    for (const int64_t id : ids->second)
      found.push_back({id, Holding[size_t(id)].OwnerID, Holding[size_t(id)].IcoID});
    return found;
  }

  TAmount CirculatingCoin() const {
    Require(CoinSum <= UINT64_MAX, "amount overflow");
    return TAmount(CoinSum);
  }

 private:
  struct TOwner {
    int32_t OwnerID;
    int32_t IcoID;
  };

  int64_t HoldingCount() const { return int64_t(Holding.size()); }

  // Whether the holding's balance counts in the coin's sum.
  bool Counted(int64_t id) const {
    if (CoinID == 0 || id <= 0 || id >= HoldingCount()) return false;
    const TOwner& holding = Holding[size_t(id)];
    return holding.IcoID == CoinID && !kExcludedAccounts.contains(holding.OwnerID);
  }

  void ReadHoldings() {
    auto& chain = *Blockchain.OwnedTokenChain();
    const int64_t count = chain.Count();
    if (count == HoldingCount()) return;
    chain.SetEnumerationStartIndex(HoldingCount());
    for (const auto& block : chain) {
      Holding.push_back({block.Data.OwnerID, block.Data.IcoID});
      if (block.ID != 0) ByOwner[block.Data.OwnerID].push_back(block.ID);
    }
    Balance.resize(Holding.size());
    Changed.resize(Holding.size());
    OwnedHash = LastHash(chain, HoldingCount());
  }

  // Indexes the new transfers; returns the counted holdings they changed.
  std::vector<int64_t> ReadTransfers() {
    auto& chain = *Blockchain.TransferChain();
    const int64_t count = chain.Count();
    std::vector<int64_t> changed;
    if (count == TransferCount) return changed;
    TransferByHash.Reserve(size_t(count));
    chain.SetEnumerationStartIndex(TransferCount);
    for (const auto& block : chain) {
      if (block.ID != 0) TransferByHash.Add(HashKey(block.PreviousHash), block.ID);
      for (const TTknFromTo& side : block.Data.Tkn)
        if (Counted(side.TokenID) && !Changed[size_t(side.TokenID)]) {
          Changed[size_t(side.TokenID)] = true;
          changed.push_back(side.TokenID);
        }
    }
    TransferCount = count;
    TransferHash = LastHash(chain, TransferCount);
    for (const int64_t id : changed) Changed[size_t(id)] = false;
    return changed;
  }

  // A holding's balance is its state's, 0 while it has none; states change
  // only with the holding's transfers.
  void ReadBalances(const std::vector<int64_t>& changed) {
    auto& chain = *Blockchain.StateTokenChain();
    for (const int64_t id : changed)
      if (id < StateCount) SetBalance(id, chain.Get(id).Data.Amount);
    const int64_t count = chain.Count();
    if (count == StateCount) return;
    chain.SetEnumerationStartIndex(StateCount);
    for (const auto& block : chain)
      if (Counted(block.ID)) SetBalance(block.ID, block.Data.Amount);
    StateCount = count;
  }

  void SetBalance(int64_t id, TAmount amount) {
    TAmount& balance = Balance[size_t(id)];
    CoinSum = CoinSum - balance + amount;
    balance = amount;
  }

  TBlockchain& Blockchain;
  const std::string DataPath;
  const int64_t CoinID;
  int64_t IcoCount;
  // By holding ID, block 0 included.
  std::vector<TOwner> Holding;
  std::vector<TAmount> Balance;  // of the counted holdings
  std::vector<bool> Changed;     // ReadTransfers' marks
  std::unordered_map<int32_t, std::vector<int64_t>> ByOwner;
  TIDsByKey TransferByHash;
  unsigned __int128 CoinSum = 0;
  int64_t TransferCount = 0;
  int64_t StateCount = 0;
  TBlockHash OwnedHash, TransferHash;
};

TWebApiReadIndex::TWebApiReadIndex(TBlockchain& blockchain) : Blockchain(blockchain) {}

TWebApiReadIndex::~TWebApiReadIndex() = default;

TWebApiReadIndex::TIndex& TWebApiReadIndex::UpToDate() {
  try {
    if (!FIndex || !FIndex->Matches()) FIndex = std::make_unique<TIndex>(Blockchain);
    FIndex->CarryForward();
    return *FIndex;
  } catch (...) {
    // A half-read index would answer wrongly; the next call starts again.
    FIndex.reset();
    throw;
  }
}

void TWebApiReadIndex::BlocksReceived() {
  // A failure belongs to the request that meets it, not to the block batch.
  try {
    UpToDate();
  } catch (const Exception&) {
  }
}

int64_t TWebApiReadIndex::FindTransfer(const TBlockHash& hash, int64_t window) {
  return UpToDate().FindTransfer(hash, window);
}

std::vector<TWebApiReadIndex::THolding> TWebApiReadIndex::Holdings(int64_t account) {
  return UpToDate().Holdings(account);
}

TAmount TWebApiReadIndex::CirculatingCoin() { return UpToDate().CirculatingCoin(); }
