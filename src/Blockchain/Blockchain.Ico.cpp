/*
 * Converts token amounts between smallest and whole units, takes percentage shares of them, and
 * screens and looks up token symbols. Both lookups walk the chain in order and answer with a new
 * block when nothing matches. The look-alike lookup brings the searched text and each stored
 * symbol to the same key before comparing. The validity test reads no chain, so it says nothing
 * about whether a symbol is already taken.
 */
#include "Blockchain.Ico.h"

#include <algorithm>

#include "Lib.Format.h"
#include "Lib.Text.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockIco);
ZT_INSTANTIATE_DATA_CHAIN(TBlockIcoFee);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockStateIco);
ZT_INSTANTIATE_DATA_CHAIN(TBlockIcoDetail);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockStateIcoDetail);

namespace {

constexpr char kSymbolCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
// Commas enclose each entry so that only a whole symbol matches: "BTC" is found as ",BTC,", while
// "BT" and "BTC1" are not.
constexpr char kForbiddenSymbols[] = ",BTC,LTC,ETH,";

// Both sides of a look-alike comparison must pass through here: "g0ld" and "GOLD" both give
// "GOLD".
std::string LookAlikeKey(const std::string& symbol) { return NormalizeLookAlikeSymbol(UpperAscii(symbol)); }

// `symbol` as a definition stores it.
std::string StoredSymbol(const std::string& symbol) {
  return decltype(TBlockIco::Symbol)::Create(symbol).ToString();
}

// amount × percent / 100, truncated toward zero.
TAmount PercentOf(TAmount amount, float percent) {
  const long double share = static_cast<long double>(amount) * percent / 100;
  // A percentage outside 0..100 must not wrap around into another amount.
  Require(share > -1 && share < 18446744073709551616.0L, "amount overflow");
  // A share between -1 and 0 truncates to 0, so the lower bound lets it through; NaN fails both
  // comparisons and is refused.
  return TAmount(share);
}

}  // namespace

long double TBlockIco::ToAmountFloat(TAmount amount) const {
  return TAmountHelper::SafeGet(amount, Decimals);
}

std::string TBlockIco::ToStringFloat(TAmount amount, char decimalSeparator) const {
  return TAmountHelper::ToString(amount, Decimals, decimalSeparator);
}

TAmount TBlockIco::ToAmount(long double amount) const {
  TAmount result = 0;
  TAmountHelper::SafeSet(result, amount, Decimals);
  return result;
}

TAmount TBlockIco::GetHoldAmount() const { return PercentOf(TotalSupply, Bounty); }

std::string TBlockIco::FormatAmount(long double amount) const {
  return FormatFixed(amount, 2, std::max<int>(2, Decimals), LocaleDecimalSeparator());
}

TAmount TBlockIcoFee::InnerFeeAmount(TAmount amount) const { return PercentOf(amount, InnerFee); }

// A stored Price of 15000000000 reads as 1.5.
long double TBlockIcoDetail::PriceFloat() const { return TAmountHelper::SafeGet(Price, 10); }

std::string NormalizeLookAlikeSymbol(const std::string& symbol) {
  std::string result = symbol;
  // Bytewise, as in UpperAscii.
  for (char& c : result) {
    if (c == '1')
      c = 'I';
    else if (c == '0')
      c = 'O';
    else if (c == '5')
      c = 'S';
  }
  return result;
}

// `normalize` is applied to the stored symbols only, so `key` must already be in normal form.
TIcoChain::TBlock TIcoChain::FindSymbol(const std::string& key,
                                        std::string (*normalize)(const std::string&)) {
  for (const TBlock& block : *this)
    if (normalize(block.Data.Symbol.ToString()) == key) return block;
  return NewBlock();
}

TIcoChain::TBlock TIcoChain::GetBySymbol(const std::string& symbol) {
  // Compared in place: no text is made for each definition visited.
  const std::u16string key = Utf8ToUtf16(symbol);
  const auto found = FindFirst([&](const TBlock& block) { return block.Data.Symbol.SameTextAscii(key); });
  return found ? *found : NewBlock();
}

bool TIcoChain::GetBySymbol(const std::string& symbol, TBlock& block) {
  // `block` is overwritten on a miss too.
  CopyRecord(block, GetBySymbol(symbol));
  return block.ID != 0;
}

TIcoChain::TBlock TIcoChain::GetLikeBySymbol(const std::string& symbol) {
  // Cutting comes first: "G0LDC01NXY" is stored as "G0LDC01N" and so searched as "GOLDCOIN".
  return FindSymbol(LookAlikeKey(StoredSymbol(symbol)), LookAlikeKey);
}

bool TIcoChain::GetLikeBySymbol(const std::string& symbol, TBlock& block) {
  CopyRecord(block, GetLikeBySymbol(symbol));
  return block.ID != 0;
}

TBoolean TIcoChain::IsValidSymbol(const std::string& symbol) {
  // Every byte of a non-ASCII character is outside the set, so bytes serve for units.
  for (const char c : symbol)
    if (c == '\0' || std::string_view(kSymbolCharacters).find(c) == std::string_view::npos)
      return TBoolean::Create(false, "incorrect symbol " + symbol);
  // Emptiness needs its own test, since the loop passes it and ",," is not in the list.
  if (symbol.empty() ||
      std::string_view(kForbiddenSymbols).find("," + symbol + ",") != std::string_view::npos)
    return TBoolean::Create(false, "forbidden symbol " + symbol);
  return TBoolean::Create(true);
}
