/*
 * Answers token questions by reading the chains of definitions, price details, holdings and
 * balances and turning their blocks into plain result records. A definition gives the symbol, the
 * names and the conversion to decimal amounts; its newest price is reached through a state record
 * that points into the detail chain. A holding ties an owner to a definition, and its ID is also
 * the key of its balance. The definition scans start at position 1, because ID 0 stands for no
 * definition. What GetBySymbol finds stays cached, so the caller must call ResetCache to see newer
 * prices or symbols.
 */
#include "Queries.Tokens.h"

#include <algorithm>
#include <limits>
#include <map>

#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Lib.Text.h"
#include "Queries.Constants.h"

namespace {

bool FitsInt32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Holdings name their owner and token in 32 bits: a wider ID has no holding, and
// must not find the one of the ID in its low bits.
bool GetHolding(TBlockchain& blockchain, int64_t accountID, int64_t icoID,
                TOwnedTokenChain::TBlock& holding) {
  // The range checks come first, so the casts run on values that fit. Without them account
  // 4294967303 (2^32 + 7) would be cast to 7 and find the holding of account 7.
  return FitsInt32(accountID) && FitsInt32(icoID) &&
         blockchain.OwnedTokenChain()->GetTokenByAccount(int32_t(accountID), int32_t(icoID), holding);
}

// One row of the fixed coin table. Symbol is the lookup key and must be unique, while
// DisplaySymbol may repeat: "USDT" and "TRON_USDT" are both shown as "USDT".
struct TCloudCoin {
  const char* Symbol;
  const char* DisplaySymbol;
  const char* Name;
  uint8_t Decimals;
};

// The coins of other chains that the cloud exchange trades.
constexpr TCloudCoin kCloudCoins[] = {
    {"BTC", "BTC", "Bitcoin", 8},
    {"LTC", "LTC", "Litecoin", 8},
    {"ETH", "ETH", "Ethereum", 10},
    {"USDT", "USDT", "Tether USD (ERC-20)", 6},
    {"rEDO", "rEDO", "rEDO (ERC-20)", 4},
    {"TRX", "TRX", "TRX (Tron)", 6},
    {"TRON_USDT", "USDT", "Tron USD (TRC-20)", 6},
};

// The definition with its newest price detail, when it has one.
Queries::TIco ToIco(TBlockchain& db, const TIcoChain::TBlock& block) {
  const TBlockIco& ico = block.Data;
  Queries::TIco result;
  result.ID = block.ID;
  result.TokenType = ico.TokenType;
  result.Owner = int32_t(ico.OwnerID);
  result.Symbol = result.DisplaySymbol = ico.Symbol.ToString();
  result.Name = ico.Name.ToString();
  result.ShortName = ico.ShortName.ToString();
  result.Decimals = ico.Decimals;
  result.FiatPrice = ico.FiatPrice;
  result.TotalSupply = ico.ToAmountFloat(ico.TotalSupply);
  result.FiatCurrency = ico.FiatCurrency;
  // The state record has the same ID as the definition and holds the position of its newest detail
  // block, 0 when there is none. In that case the price and currency set above from the definition
  // stay, and ImageID keeps its default.
  const int64_t lastDetail = db.StateIcoDetailChain()->Get(block.ID).Data.LastBlock;
  if (lastDetail != 0) {
    const TBlockIcoDetail detail = db.IcoDetailChain()->Get(lastDetail).Data;
    result.FiatPrice = detail.PriceFloat();
    result.FiatCurrency = detail.FiatCurrency;
    result.ImageID = int32_t(detail.ImageID);
  }
  return result;
}

// The balance is passed in because it lives in the state chain, not in the holding block. The
// definition must be the one the holding names, since it converts the raw balance to a decimal
// amount.
Queries::TToken ToToken(const TOwnedTokenChain::TBlock& holding, const TBlockIco& ico, TAmount balance) {
  Queries::TToken result;
  result.TokenID = holding.ID;
  result.AccountID = holding.Data.OwnerID;
  result.IcoID = holding.Data.IcoID;
  result.Symbol = ico.Symbol.ToString();
  result.TokenType = ico.TokenType;
  result.Amount = ico.ToAmountFloat(balance);
  return result;
}

}  // namespace

// Adds raw amounts, so the holders must all be of one token for the sum to mean anything. An empty
// list gives 0.
TAmount Queries::AmountSum(const THolders& holders) {
  TAmount sum = 0;
  for (const THolder& holder : holders) sum = TAmountHelper::SafeAdd(sum, holder.Amount);
  return sum;
}

// Fills the cloud table once for the life of the object. ID, owner and prices keep their defaults,
// as these coins have no definition block here.
TQueriesTokens::TQueriesTokens(TBlockchain& blockchain) : Blockchain(blockchain) {
  for (const TCloudCoin& coin : kCloudCoins) {
    Queries::TIco& ico = CloudCache[coin.Symbol];
    ico.TokenType = TTokenType::Coin;
    ico.Symbol = coin.Symbol;
    ico.DisplaySymbol = coin.DisplaySymbol;
    ico.Name = ico.ShortName = coin.Name;
    ico.Decimals = coin.Decimals;
  }
}

void TQueriesTokens::ResetCache() { Cache.clear(); }

Queries::TIco TQueriesTokens::GetIco(int32_t icoID) {
  return ToIco(Blockchain, Blockchain.IcoChain()->Get(icoID));
}

Queries::TIcos TQueriesTokens::GetOwnedIco(int32_t accountID) {
  Queries::TIcos result;
  const int64_t count = Blockchain.IcoChain()->Count();
  // Position 0 is not a definition, so a count of 1 means an empty list, and the range 1..0 is not
  // requested. With a count of 4 the blocks 1, 2 and 3 are read.
  if (count <= 1) return result;
  for (const auto& block : Blockchain.IcoChain()->GetRange(1, count - 1))
    if (block.Data.OwnerID == accountID) result.push_back(ToIco(Blockchain, block));
  return result;
}

// The key is the text as given, so "jxt" and "JXT" fill two entries for one definition. The chain
// is read before the entry is created, so a read that throws leaves nothing in the cache.
Queries::TIco TQueriesTokens::GetBySymbol(const std::string& symbol) {
  const auto cached = Cache.find(symbol);
  if (cached != Cache.end()) return cached->second;
  // A miss is kept too: the symbol stays unknown until the cache is reset.
  return Cache[symbol] = ToIco(Blockchain, Blockchain.IcoChain()->GetBySymbol(symbol));
}

Queries::TIco TQueriesTokens::GetCloudBySymbol(const std::string& symbol) const {
  const auto found = CloudCache.find(symbol);
  return found == CloudCache.end() ? Queries::TIco{} : found->second;
}

Queries::TIcos TQueriesTokens::GetCoins() {
  Queries::TIcos result;
  const int64_t count = Blockchain.IcoChain()->Count();
  if (count <= 1) return result;
  for (const auto& block : Blockchain.IcoChain()->GetRange(1, count - 1))
    if (block.Data.TokenType == TTokenType::Coin) result.push_back(ToIco(Blockchain, block));
  return result;
}

// Resolves the symbol through the cache, so a symbol defined after a cached miss keeps resolving
// to that miss until ResetCache.
int64_t TQueriesTokens::GetTokenBy(int64_t accountID, const std::string& symbol) {
  return GetTokenBy(accountID, GetBySymbol(symbol).ID);
}

int64_t TQueriesTokens::GetTokenBy(int64_t accountID, int64_t symbolID) {
  TOwnedTokenChain::TBlock holding{};
  return GetHolding(Blockchain, accountID, symbolID, holding) ? holding.ID : 0;
}

Queries::TToken TQueriesTokens::GetToken(int64_t accountID, const std::string& symbol) {
  // Reads the block itself instead of the cached record, because ToToken needs the definition's
  // own amount conversion.
  const TIcoChain::TBlock ico = Blockchain.IcoChain()->GetBySymbol(symbol);
  if (Blockchain.IcoChain()->Count() <= 1) return {};
  TOwnedTokenChain::TBlock holding{};
  if (!GetHolding(Blockchain, accountID, ico.ID, holding)) return {};
  return ToToken(holding, ico.Data, Blockchain.StateTokenChain()->Get(holding.ID).Data.Amount);
}

Queries::TTokens TQueriesTokens::GetTokensBy(int32_t accountID) {
  Queries::TTokens result;
  if (Blockchain.IcoChain()->Count() <= 1) return result;
  // Both guards are local and so last until the return, covering the reads made for each holding
  // in the loop.
  const TDefer holdIcos = Blockchain.IcoChain()->OpenDefer();
  const TDefer holdBalances = Blockchain.StateTokenChain()->OpenDefer();
  // Many holdings share a definition; each is read once.
  std::map<int32_t, TBlockIco> icos;
  for (const auto& holding : *Blockchain.OwnedTokenChain()) {
    if (holding.ID == 0 || (accountID != 0 && holding.Data.OwnerID != accountID)) continue;
    auto ico = icos.find(holding.Data.IcoID);
    if (ico == icos.end())
      ico = icos.emplace(holding.Data.IcoID, Blockchain.IcoChain()->Get(holding.Data.IcoID).Data).first;
    result.push_back(
        ToToken(holding, ico->second, Blockchain.StateTokenChain()->Get(holding.ID).Data.Amount));
  }
  return result;
}

Queries::THolders TQueriesTokens::GetHolders(const std::string& symbol) { return ListHolders(symbol, false); }

Queries::THolders TQueriesTokens::GetHoldersWithOwner(const std::string& symbol) {
  return ListHolders(symbol, true);
}

// Walks all holdings and keeps those of one token. A holding with a zero balance is listed too,
// since the amount is not tested.
Queries::THolders TQueriesTokens::ListHolders(const std::string& symbol, bool withOwner) {
  Queries::THolders result;
  const TIcoChain::TBlock ico = Blockchain.IcoChain()->GetBySymbol(symbol);
  if (ico.ID == 0) return result;
  // Stays empty when the owner is wanted, so the search in the loop then drops nobody.
  std::vector<int64_t> excluded;
  if (!withOwner) {
    excluded = GetSystemHolders(ico.Data.Symbol.ToString());
    excluded.insert(excluded.begin(), ico.Data.OwnerID);
  }
  const TDefer hold = Blockchain.StateTokenChain()->OpenDefer();
  for (const auto& holding : *Blockchain.OwnedTokenChain()) {
    if (holding.Data.IcoID != ico.ID) continue;
    if (std::find(excluded.begin(), excluded.end(), holding.Data.OwnerID) != excluded.end()) continue;
    Queries::THolder holder;
    holder.AccountID = holding.Data.OwnerID;
    holder.Token = holding.ID;
    holder.Amount = Blockchain.StateTokenChain()->Get(holding.ID).Data.Amount;
    holder.AmountFloat = ico.Data.ToAmountFloat(holder.Amount);
    result.push_back(holder);
  }
  return result;
}

// The comparison goes through SameTextAscii, and both conditions must hold: on another network
// even the native coin yields an empty list, so GetHolders then leaves out just the owner.
std::vector<int64_t> TQueriesTokens::GetSystemHolders(const std::string& symbol) const {
  if (!SameTextAscii(symbol, kNativeCoinSymbol) || !Blockchain.IsMainnet()) return {};
  return {kMainNetSystemHolders.begin(), kMainNetSystemHolders.end()};
}
