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
#include "Lib.MainLoop.h"
#include "Lib.Types.h"
#include "Lib.Utils.h"
#include "Queries.Constants.h"
#include "Queries.Core.h"
#include "Queries.Tokens.h"
#include "WebApi.SlicedReply.h"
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
  enum class TProgress { Behind, UpToDate, Stale };

  // An empty replay of the database as it is now: nothing read past block 0.
  TReplay(TBlockchain& blockchain, TQueriesCore& queriesCore, int64_t blocksPerRecord)
      : Blockchain(blockchain), BlocksPerRecord(std::max<int64_t>(blocksPerRecord, 1)) {
    DataPath = blockchain.DataPath();
    Coin = blockchain.IcoChain()->GetBySymbol(kNativeCoinSymbol);
    Excluded = queriesCore.Tokens().GetSystemHolders(Coin.Data.Symbol.ToString());
    Excluded.insert(Excluded.begin(), Coin.Data.OwnerID);
    TokenState.resize(1);
    OwnedHash = LastHash(*blockchain.OwnedTokenChain(), NextHolding);
  }

  // Whether the replay still describes the database's chains up to where it read.
  bool Matches() {
    if (Blockchain.DataPath() != DataPath) return false;
    if (Blockchain.IcoChain()->GetBySymbol(kNativeCoinSymbol).ID != Coin.ID) return false;
    auto& owned = *Blockchain.OwnedTokenChain();
    auto& transfers = *Blockchain.TransferChain();
    auto& royalties = *Blockchain.RoyaltyChain();
    return owned.Count() >= NextHolding && LastHash(owned, NextHolding) == OwnedHash &&
           transfers.Count() >= NextTransfer && LastHash(transfers, NextTransfer) == TransferHash &&
           royalties.Count() >= int64_t(Royalties.size()) &&
           LastHash(royalties, int64_t(Royalties.size())) == RoyaltyHash;
  }

  // Reads on over the blocks added since, up to `limit`: UpToDate once it has
  // reached the chains' ends. Stale, and of no further use, when a new royalty
  // would have matched a transfer already replayed: only a replay from the
  // start reports it as the chain says. A royalty being settled is finished
  // before anything new is read.
  TProgress CarryForward(const TSliceLimit& limit) {
    int64_t work = 0;
    if (!FSettling) {
      ReadRoyalties();
      if (Cursor < int64_t(Royalties.size())) {
        const int64_t last = Royalties[size_t(Cursor)].Data.TransferLastBlock;
        if (last > LastMatch && last < NextTransfer) return TProgress::Stale;
      }
      if (!ReadHoldings(limit, work)) return TProgress::Behind;
    }
    return ReplayTransfers(limit, work) ? TProgress::UpToDate : TProgress::Behind;
  }

  // The reply: the entries of `day`, or all of them.
  std::string Report(std::optional<int64_t> day) const {
    const auto listed = [&](const TEntry& entry) { return !day || entry.Day == *day; };
    size_t size = 0;
    for (const TEntry& entry : Entries)
      if (listed(entry)) size += entry.Text.size() + 1;
    std::string out;
    // One copy of each entry: a long report is not moved as it grows.
    out.reserve(size + 16);
    out = "{\"royalty\":[";
    bool first = true;
    for (const TEntry& entry : Entries) {
      if (!listed(entry)) continue;
      if (!first) out += ',';
      first = false;
      out += entry.Text;
    }
    out += "]}";
    return out;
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
  // A royalty whose holders are being written, and how far that has come.
  struct TSettling {
    int64_t Block;    // the transfer that completed its payout
    size_t Next = 0;  // the next of CoinTokens
    int64_t HoldersCount = 0;
    TAmount Total = 0;
    std::string Holders;
  };

  // Whether `limit` ends the slice after one more block of a chain read.
  // `blocks` counts those read since the last record.
  bool BlockReached(const TSliceLimit& limit, int64_t& blocks, int64_t& work) const {
    if (++blocks < BlocksPerRecord) return false;
    blocks = 0;
    return limit.Reached(++work);
  }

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

  // The holdings added since, up to `limit`: which of them the replay
  // follows, and the royalty tokens among them. True once all are read.
  bool ReadHoldings(const TSliceLimit& limit, int64_t& work) {
    auto& chain = *Blockchain.OwnedTokenChain();
    const int64_t count = chain.Count();
    if (count == NextHolding) return true;
    TokenState.resize(std::max<size_t>(TokenState.size(), size_t(count)));
    AccountTokens.resize(std::max<size_t>(AccountTokens.size(), size_t(Blockchain.AccountChain()->Count())));
    chain.SetEnumerationStartIndex(NextHolding);
    int64_t blocks = 0;
    for (const auto& block : chain) {
      NextHolding = block.ID + 1;
      const TBlockOwnedToken& holding = block.Data;
      const bool coin = holding.IcoID == Coin.ID;
      if (holding.OwnerID > 0 && !(coin && InArray(holding.OwnerID, Excluded))) {
        TokenState[size_t(block.ID)].OwnerID = holding.OwnerID;
        TokenState[size_t(block.ID)].IcoID = holding.IcoID;
        // An owner past the account chain is a broken record; it is followed all the same.
        if (size_t(holding.OwnerID) >= AccountTokens.size())
          AccountTokens.resize(size_t(holding.OwnerID) + 1);
        AccountTokens[size_t(holding.OwnerID)].push_back(block.ID);
        if (coin) CoinTokens.push_back(block.ID);
        if (holding.OwnerID == kRoyaltyAccount)
          RoyaltyTokens.emplace(block.ID,
                                TRoyaltyToken{holding.IcoID, Blockchain.IcoChain()->Get(holding.IcoID).Data});
      }
      if (BlockReached(limit, blocks, work)) break;
    }
    OwnedHash = LastHash(chain, NextHolding);
    return NextHolding == count;
  }

  // Replays the transfers added since, up to `limit`, settling each royalty
  // whose payout they complete; true once at the chain's end.
  bool ReplayTransfers(const TSliceLimit& limit, int64_t& work) {
    if (FSettling && !Settle(limit, work)) return false;
    auto& chain = *Blockchain.TransferChain();
    const int64_t count = chain.Count();
    if (count == NextTransfer) return true;
    chain.SetEnumerationStartIndex(NextTransfer);
    int64_t blocks = 0;
    bool stopped = false;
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
      NextTransfer = block.ID + 1;
      if (Cursor < int64_t(Royalties.size()) &&
          Royalties[size_t(Cursor)].Data.TransferLastBlock == block.ID) {
        FSettling = TSettling{block.ID, 0, 0, 0, {}};
        if (!Settle(limit, work)) {
          stopped = true;
          break;
        }
      }
      if (BlockReached(limit, blocks, work)) {
        stopped = true;
        break;
      }
    }
    TransferHash = LastHash(chain, NextTransfer);
    return !stopped;
  }

  // The royalty's payout is complete: each coin holder's share is what the
  // royalty account sent to its royalty token since the last share was taken.
  // Writes the holders up to `limit`; true once the royalty is settled.
  bool Settle(const TSliceLimit& limit, int64_t& work) {
    TSettling& settling = *FSettling;
    const TRoyaltyChain::TBlock& royalty = Royalties[size_t(Cursor)];
    const auto token = RoyaltyTokens.find(royalty.Data.TokenID);
    if (token != RoyaltyTokens.end()) {
      const TBlockIco& definition = token->second.Definition;
      const int32_t royaltyIcoID = token->second.IcoID;
      const TAmountScale coin(Coin.Data), royaltyToken(definition);
      std::string& holders = settling.Holders;
      while (settling.Next < CoinTokens.size()) {
        const TTokenState& state = TokenState[size_t(CoinTokens[settling.Next++])];
        if (state.Balance == 0) continue;
        ++settling.HoldersCount;
        settling.Total += state.Balance;
        TAmount share = 0;
        for (const int64_t ownedID : AccountTokens[size_t(state.OwnerID)]) {
          TTokenState& owned = TokenState[size_t(ownedID)];
          if (owned.IcoID != royaltyIcoID) continue;
          share = std::exchange(owned.RoyaltyDue, 0);
          break;
        }
        if (settling.HoldersCount > 1) holders += ',';
        holders += "{\"account\":";
        holders += std::to_string(state.OwnerID);
        holders += ",\"qvx_amount\":";
        holders += coin.Text(state.Balance);
        holders += ",\"royalty_amount\":";
        holders += royaltyToken.Text(share);
        holders += '}';
        if (limit.Reached(++work) && settling.Next < CoinTokens.size()) return false;
      }
      std::string text = "{\"index\":" + std::to_string(royalty.ID) +
                         ",\"time\":" + JSONQuote(royalty.TimeEvent.ToString()) +
                         ",\"timestamp\":" + std::to_string(royalty.TimeEvent.Data) +
                         ",\"symbol\":" + JSONQuote(definition.Symbol.ToString()) +
                         ",\"royalty_amount\":" + royaltyToken.Text(royalty.Data.Royalty) +
                         ",\"qvx_amount\":" + coin.Text(settling.Total) +
                         ",\"qvx_holders_count\":" + std::to_string(settling.HoldersCount) +
                         ",\"qvx_holders\":[";
      text += holders;
      text += "]}";
      Entries.push_back({DayOf(royalty.TimeEvent), std::move(text)});
    }
    LastMatch = settling.Block;
    FSettling.reset();
    ++Cursor;
    SkipEmptyRoyalties();
    return true;
  }

  TBlockchain& Blockchain;
  const int64_t BlocksPerRecord;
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
  int64_t Cursor = 0;  // the royalty the replay waits for, or settles
  std::optional<TSettling> FSettling;
  int64_t NextHolding = 1;  // block 0 is never followed
  int64_t NextTransfer = 0;
  int64_t LastMatch = -1;  // the transfer of the last matched royalty
  TBlockHash OwnedHash, TransferHash, RoyaltyHash;
  std::vector<TEntry> Entries;
};

TWebApiRoyalty::TWebApiRoyalty(TBlockchain& blockchain, TQueriesCore& queriesCore)
    : Blockchain(blockchain), QueriesCore(queriesCore) {}

TWebApiRoyalty::~TWebApiRoyalty() = default;

bool TWebApiRoyalty::Advance(const TSliceLimit& limit) {
  // A replay that fails half-way is dropped, so that the next request starts afresh.
  try {
    if (FReplay && !FReplay->Matches()) FReplay.reset();
    for (;;) {
      if (!FReplay) FReplay = std::make_unique<TReplay>(Blockchain, QueriesCore, BlocksPerRecord);
      const TReplay::TProgress progress = FReplay->CarryForward(limit);
      if (progress != TReplay::TProgress::Stale) return progress == TReplay::TProgress::UpToDate;
      FReplay.reset();
    }
  } catch (...) {
    FReplay.reset();
    throw;
  }
}

namespace {

// The UTC day the request's "date" names; none without one.
std::optional<int64_t> RequestedDay(const std::string& tail) {
  const TWebQuery query(tail);
  const std::string date = query.Value("date", std::string());
  if (date.empty()) return std::nullopt;
  return DayOf(TUnixTime::FromString(date));
}

}  // namespace

std::string TWebApiRoyalty::DoGet(const std::string& tail) {
  const std::optional<int64_t> day = RequestedDay(tail);
  Advance(TSliceLimit(INT64_MAX));
  return FReplay->Report(day);
}

void TWebApiRoyalty::DoGet(Http::TResponse& response, TSlicedReplies& replies, const std::string& tail) {
  const std::optional<int64_t> day = RequestedDay(tail);
  // Nothing goes out before the replay is at the chains' ends: then the whole report.
  replies.Start(
      response,
      [this, day, behind = false](std::string& out, const TSliceLimit& limit, bool) mutable {
        if (!Advance(limit)) {
          behind = true;
          return false;
        }
        // The turn that brought the replay to the chains' ends has had its
        // time: the report, which copies every entry, gets a turn of its own.
        if (std::exchange(behind, false)) return false;
        out = FReplay->Report(day);
        return true;
      },
      false);
}

void TWebApiRoyalty::BlocksReceived() {
  if (FCarrying) return;
  FCarrying = true;
  CarryOn(FSession);
}

void TWebApiRoyalty::CarryOn(uint64_t session) {
  bool done = true;
  // A failure belongs to the request that meets it, not to the block batch.
  try {
    done = Advance(TSliceLimit(kReplySliceRecords, std::chrono::steady_clock::now() + kReplySliceTime));
  } catch (const Exception&) {
  }
  if (done) {
    FCarrying = false;
    return;
  }
  ForceQueue([this, alive = std::weak_ptr<bool>(FAlive), session] {
    if (alive.lock() && session == FSession) CarryOn(session);
  });
}

void TWebApiRoyalty::EndSession() {
  ++FSession;
  FCarrying = false;
  FReplay.reset();
}
