#include "WebApi.Royalty.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Royalty.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Lib.Exceptions.h"
#include "Lib.Types.h"
#include "Lib.Utils.h"
#include "Queries.Constants.h"
#include "Queries.Core.h"
#include "Queries.Tokens.h"
#include "WebApi.Types.h"

namespace {

// The account that owns the royalty tokens and pays every royalty.
constexpr int32_t kRoyaltyAccount = 3;
constexpr int64_t kSecondsPerDay = 86400;

int64_t DayOf(TUnixTime time) {
  return time.Data / kSecondsPerDay - (time.Data % kSecondsPerDay < 0 ? 1 : 0);
}

// TBlockIco::ToAmountFloat with its power of ten computed once rather than for
// each of a royalty's many holders; the quotient is the same.
class TAmountScale {
 public:
  explicit TAmountScale(const TBlockIco& definition) : FDivisor(std::pow(10.0L, definition.Decimals)) {}
  // The amount in whole tokens, as the reply writes it.
  std::string Text(TAmount amount) const { return JSONFloatText(double((long double)amount / FDivisor)); }

 private:
  long double FDivisor;
};

}  // namespace

class TWebApiRoyalty::TReplay {
 public:
  // An empty replay of the database as it is now: nothing read past block 0.
  TReplay(TBlockchain& blockchain, TQueriesCore& queriesCore) : Blockchain(blockchain) {
    DataPath = blockchain.DataPath();
    Coin = blockchain.IcoChain()->GetBySymbol(kNativeCoinSymbol);
    Excluded = queriesCore.Tokens().GetSystemHolders(Coin.Data.Symbol.ToString());
    Excluded.insert(Excluded.begin(), Coin.Data.OwnerID);
    TokenState.resize(1);
    OwnedHash = LastHash(*blockchain.OwnedTokenChain(), 1);
  }

  // Whether the replay still describes the database's chains up to where it read.
  bool Matches() {
    if (Blockchain.DataPath() != DataPath) return false;
    if (Blockchain.IcoChain()->GetBySymbol(kNativeCoinSymbol).ID != Coin.ID) return false;
    auto& owned = *Blockchain.OwnedTokenChain();
    auto& transfers = *Blockchain.TransferChain();
    auto& royalties = *Blockchain.RoyaltyChain();
    const int64_t ownedCount = int64_t(TokenState.size());
    return owned.Count() >= ownedCount && LastHash(owned, ownedCount) == OwnedHash &&
           transfers.Count() >= NextTransfer && LastHash(transfers, NextTransfer) == TransferHash &&
           royalties.Count() >= int64_t(Royalties.size()) &&
           LastHash(royalties, int64_t(Royalties.size())) == RoyaltyHash;
  }

  // Reads the blocks added since the last call. Returns false, and is of no
  // further use, when a new royalty would have matched a transfer already
  // replayed: only a replay from the start reports it as the chain says.
  bool CarryForward() {
    ReadRoyalties();
    if (Cursor < int64_t(Royalties.size())) {
      const int64_t last = Royalties[size_t(Cursor)].Data.TransferLastBlock;
      if (last > LastMatch && last < NextTransfer) return false;
    }
    ReadHoldings();
    ReplayTransfers();
    return true;
  }

  // The reply: the entries of `day`, or all of them.
  std::string Report(std::optional<int64_t> day) const {
    std::string out = "{\"royalty\":[";
    bool first = true;
    for (const TEntry& entry : Entries) {
      if (day && entry.Day != *day) continue;
      if (!first) out += ',';
      first = false;
      out += entry.Text;
    }
    return out + "]}";
  }

 private:
  struct TTokenState {
    int32_t OwnerID = 0;  // 0: not tracked
    int32_t IcoID = 0;
    TAmount Balance = 0;
    TAmount RoyaltyDue = 0;
  };
  struct TRoyaltyToken {
    int32_t IcoID;
    TBlockIco Definition;
  };
  struct TEntry {
    int64_t Day;       // the UTC day the royalty was paid
    std::string Text;  // its JSON object in the reply form
  };

  bool Tracked(int64_t tokenID) const {
    return tokenID > 0 && tokenID < int64_t(TokenState.size()) && TokenState[size_t(tokenID)].OwnerID != 0;
  }

  // New royalty blocks. A cursor that had run past the old end goes on over
  // the new blocks the way it would have: past every royalty of 0.
  void ReadRoyalties() {
    auto& chain = *Blockchain.RoyaltyChain();
    const int64_t count = chain.Count();
    const int64_t known = int64_t(Royalties.size());
    if (count == known) return;
    std::vector<TRoyaltyChain::TBlock> added = chain.GetRange(known, count - 1);
    Royalties.insert(Royalties.end(), added.begin(), added.end());
    RoyaltyHash = Royalties.back().GetHash();
    if (Cursor == known && known > 0) SkipEmptyRoyalties();
  }

  void SkipEmptyRoyalties() {
    while (Cursor < int64_t(Royalties.size()) && Royalties[size_t(Cursor)].Data.Royalty == 0) ++Cursor;
  }

  // The holdings added since: which of them the replay follows, and the royalty
  // tokens among them.
  void ReadHoldings() {
    auto& chain = *Blockchain.OwnedTokenChain();
    const int64_t count = chain.Count();
    const int64_t known = int64_t(TokenState.size());
    if (count == known) return;
    TokenState.resize(size_t(count));
    AccountTokens.resize(std::max<size_t>(AccountTokens.size(), size_t(Blockchain.AccountChain()->Count())));
    chain.SetEnumerationStartIndex(known);
    for (const auto& block : chain) {
      const TBlockOwnedToken& holding = block.Data;
      const bool coin = holding.IcoID == Coin.ID;
      if (holding.OwnerID <= 0 || (coin && InArray(holding.OwnerID, Excluded))) continue;
      TokenState[size_t(block.ID)].OwnerID = holding.OwnerID;
      TokenState[size_t(block.ID)].IcoID = holding.IcoID;
      // An owner past the account chain is a broken record; it is followed all the same.
      if (size_t(holding.OwnerID) >= AccountTokens.size()) AccountTokens.resize(size_t(holding.OwnerID) + 1);
      AccountTokens[size_t(holding.OwnerID)].push_back(block.ID);
      if (coin) CoinTokens.push_back(block.ID);
      if (holding.OwnerID == kRoyaltyAccount)
        RoyaltyTokens.emplace(block.ID,
                              TRoyaltyToken{holding.IcoID, Blockchain.IcoChain()->Get(holding.IcoID).Data});
    }
    OwnedHash = LastHash(chain, count);
  }

  void ReplayTransfers() {
    auto& chain = *Blockchain.TransferChain();
    const int64_t count = chain.Count();
    if (count == NextTransfer) return;
    chain.SetEnumerationStartIndex(NextTransfer);
    for (const auto& block : chain) {
      const TBlockTransfer& transfer = block.Data;
      for (const TTknFromTo& side : transfer.Tkn)
        if (Tracked(side.TokenID)) TokenState[size_t(side.TokenID)].Balance = side.Amount;
      const int64_t payer = transfer.Tkn[0].TokenID;
      const int64_t payee = transfer.Tkn[1].TokenID;
      if (Tracked(payer) && TokenState[size_t(payer)].OwnerID == kRoyaltyAccount && payee >= 0 &&
          payee < int64_t(TokenState.size())) {
        TAmount& due = TokenState[size_t(payee)].RoyaltyDue;
        due = TAmountHelper::SafeAdd(due, transfer.Delta);
      }
      if (Cursor < int64_t(Royalties.size()) &&
          Royalties[size_t(Cursor)].Data.TransferLastBlock == block.ID) {
        Settle(Royalties[size_t(Cursor)]);
        LastMatch = block.ID;
        ++Cursor;
        SkipEmptyRoyalties();
      }
      NextTransfer = block.ID + 1;
    }
    TransferHash = LastHash(chain, NextTransfer);
  }

  // The royalty's payout is complete: each coin holder's share is what the
  // royalty account sent to its royalty token since the last share was taken.
  void Settle(const TRoyaltyChain::TBlock& royalty) {
    const auto token = RoyaltyTokens.find(royalty.Data.TokenID);
    if (token == RoyaltyTokens.end()) return;
    const TBlockIco& definition = token->second.Definition;
    const int32_t royaltyIcoID = token->second.IcoID;
    const TAmountScale coin(Coin.Data), royaltyToken(definition);
    int64_t holdersCount = 0;
    TAmount total = 0;
    std::string holders;
    for (const int64_t tokenID : CoinTokens) {
      const TTokenState& state = TokenState[size_t(tokenID)];
      if (state.Balance == 0) continue;
      ++holdersCount;
      total += state.Balance;
      TAmount share = 0;
      for (const int64_t ownedID : AccountTokens[size_t(state.OwnerID)]) {
        TTokenState& owned = TokenState[size_t(ownedID)];
        if (owned.IcoID != royaltyIcoID) continue;
        share = std::exchange(owned.RoyaltyDue, 0);
        break;
      }
      if (holdersCount > 1) holders += ',';
      holders += "{\"account\":";
      holders += std::to_string(state.OwnerID);
      holders += ",\"qvx_amount\":";
      holders += coin.Text(state.Balance);
      holders += ",\"royalty_amount\":";
      holders += royaltyToken.Text(share);
      holders += '}';
    }
    std::string text =
        "{\"index\":" + std::to_string(royalty.ID) + ",\"time\":" + JSONQuote(royalty.TimeEvent.ToString()) +
        ",\"timestamp\":" + std::to_string(royalty.TimeEvent.Data) +
        ",\"symbol\":" + JSONQuote(definition.Symbol.ToString()) +
        ",\"royalty_amount\":" + royaltyToken.Text(royalty.Data.Royalty) +
        ",\"qvx_amount\":" + coin.Text(total) + ",\"qvx_holders_count\":" + std::to_string(holdersCount) +
        ",\"qvx_holders\":[" + holders + "]}";
    Entries.push_back({DayOf(royalty.TimeEvent), std::move(text)});
  }

  TBlockchain& Blockchain;
  std::string DataPath;
  TIcoChain::TBlock Coin;
  std::vector<int64_t> Excluded;
  // By owned-token ID; block 0 is never followed.
  std::vector<TTokenState> TokenState;
  // By account ID: its followed holdings in chain order.
  std::vector<std::vector<int64_t>> AccountTokens;
  // The followed coin holdings, ascending.
  std::vector<int64_t> CoinTokens;
  // The royalty account's holdings, by owned-token ID.
  std::unordered_map<int64_t, TRoyaltyToken> RoyaltyTokens;
  std::vector<TRoyaltyChain::TBlock> Royalties;
  int64_t Cursor = 0;  // the royalty the replay waits for
  int64_t NextTransfer = 0;
  int64_t LastMatch = -1;  // the transfer of the last matched royalty
  TBlockHash OwnedHash, TransferHash, RoyaltyHash;
  std::vector<TEntry> Entries;
};

TWebApiRoyalty::TWebApiRoyalty(TBlockchain& blockchain, TQueriesCore& queriesCore)
    : Blockchain(blockchain), QueriesCore(queriesCore) {}

TWebApiRoyalty::~TWebApiRoyalty() = default;

TWebApiRoyalty::TReplay& TWebApiRoyalty::UpToDate() {
  // A replay that fails half-way is dropped, so that the next request starts afresh.
  try {
    if (FReplay && FReplay->Matches() && FReplay->CarryForward()) return *FReplay;
    FReplay.reset();
    FReplay = std::make_unique<TReplay>(Blockchain, QueriesCore);
    FReplay->CarryForward();
    return *FReplay;
  } catch (...) {
    FReplay.reset();
    throw;
  }
}

std::string TWebApiRoyalty::DoGet(const std::string& tail) {
  const TWebQuery query(tail);
  const std::string date = query.Value("date", std::string());
  std::optional<int64_t> day;
  if (!date.empty()) day = DayOf(TUnixTime::FromString(date));
  return UpToDate().Report(day);
}

void TWebApiRoyalty::BlocksReceived() {
  // A failure belongs to the request that meets it, not to the block batch.
  try {
    UpToDate();
  } catch (const Exception&) {
  }
}
