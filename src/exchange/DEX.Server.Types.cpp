/*
 * Converts the DEX protocol's records to and from JSON text. Each flat record has one Visit
 * function that pairs short wire keys with fields; TWriter and TReader both walk it, and a macro
 * turns it into a WriteRecord and ReadRecord pair. Envelopes and containers have handwritten pairs
 * built on the flat ones. DexToJSON and DexFromJSON choose the overload by record type, with
 * ParseObject checking the text before any field is read. Absent optional members become zero
 * values, while a wrong kind or a missing required member raises EConvertError.
 */
#include "DEX.Server.Types.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "Lib.Exceptions.h"
#include "Lib.JSON.h"

namespace {

using TIn = nlohmann::json;

// Being noreturn, it may end a function that has to return a value, as in Integer. The message
// names the key but not the value received.
[[noreturn]] void Invalid(const char* key) {
  throw EConvertError(std::string("invalid value \"") + key + "\"");
}

// Each record lists its members once, in writing order; the writer and the
// reader below walk the same list.
class TWriter {
 public:
  TJSON Out = TJSON::object();
  void operator()(const char* key, const std::string& v) { Out[key] = v; }
  // The field's type picks the overload. Text fields must be std::string: a plain char pointer
  // would convert to bool and land here.
  void operator()(const char* key, bool v) { Out[key] = v; }
  void operator()(const char* key, int32_t v) { Out[key] = v; }
  void operator()(const char* key, int64_t v) { Out[key] = v; }
  // Numbers travel as doubles.
  void operator()(const char* key, double v) { Out[key] = v; }
  // Where long double is wider than double, the extra digits are lost on the way out.
  void operator()(const char* key, long double v) { Out[key] = double(v); }
};

// Reads fields leniently: absent or null gives an empty, false or zero value, and a wrong kind
// raises. The call operators are const because ReadRecord passes a const reader to the Visit
// functions.
class TReader {
 public:
  // The JSON value is borrowed, so it must outlive the reader and every reference the reader hands
  // out.
  explicit TReader(const TIn& in) : In(in) {}
  const TIn& In;

  // Null when absent or null.
  const TIn* Find(const char* key) const {
    const auto it = In.find(key);
    return it == In.end() || it->is_null() ? nullptr : &*it;
  }
  void operator()(const char* key, std::string& v) const {
    const TIn* m = Find(key);
    if (!m) return v.clear();
    if (!m->is_string()) Invalid(key);
    v = m->get_ref<const std::string&>();
  }
  void operator()(const char* key, bool& v) const {
    const TIn* m = Find(key);
    if (m && !m->is_boolean()) Invalid(key);
    // Assigned even when the member is absent, so an earlier value of the field does not survive
    // the read.
    v = m && m->get<bool>();
  }
  // The bounds passed to Integer make this narrowing lossless: 2147483648 raises instead of
  // wrapping.
  void operator()(const char* key, int32_t& v) const { v = int32_t(Integer(key, INT32_MIN, INT32_MAX)); }
  void operator()(const char* key, int64_t& v) const { v = Integer(key, INT64_MIN, INT64_MAX); }
  void operator()(const char* key, double& v) const { v = double(Number(key)); }
  void operator()(const char* key, long double& v) const { v = Number(key); }

  int64_t Integer(const char* key, int64_t low, int64_t high) const {
    const TIn* m = Find(key);
    if (!m) return 0;
    // The library counts unsigned numbers as integers too, so they are kept out here and handled
    // below, where a value above INT64_MAX can be compared without wrapping.
    if (m->is_number_integer() && !m->is_number_unsigned()) {
      const int64_t value = m->get<int64_t>();
      if (value < low || value > high) Invalid(key);
      return value;
    }
    if (m->is_number_unsigned()) {
      const uint64_t value = m->get<uint64_t>();
      // Compared as unsigned: 9223372036854775808 is refused for an int64_t field instead of
      // turning negative. The lower bound needs no test, as both callers pass a negative one.
      if (value > uint64_t(high)) Invalid(key);
      return int64_t(value);
    }
    // A whole number written with a point ("5.0") is still that number.
    if (m->is_number_float()) {
      const double value = m->get<double>();
      // INT64_MAX rounds up to 2^63 as a double, so the last test alone would admit 2^63, which
      // overflows the cast. -double(low) is exactly 2^63, and the strict < keeps it out. For
      // int32_t fields 2147483647.0 passes and 2147483648.0 does not, while 5.5 fails the trunc
      // test and raises.
      if (value == std::trunc(value) && value >= double(low) && value < -double(low) && value <= double(high))
        return int64_t(value);
    }
    Invalid(key);
  }
  long double Number(const char* key) const {
    const TIn* m = Find(key);
    if (!m) return 0;
    if (!m->is_number()) Invalid(key);
    // Whole numbers go through double as well, so beyond 2^53 they can lose their last digit:
    // 9007199254740993 reads as 9007199254740992.
    return m->get<double>();
  }
  // Tests presence only. Unlike Find it accepts an explicit null, which RequiredArray and
  // RequiredText then refuse as the wrong kind.
  const TIn& Required(const char* key) const {
    const auto it = In.find(key);
    if (it == In.end()) throw EConvertError(std::string("member \"") + key + "\" is missing");
    return *it;
  }
  const TIn& RequiredArray(const char* key) const {
    const TIn& m = Required(key);
    if (!m.is_array()) Invalid(key);
    return m;
  }
  std::string RequiredText(const char* key) const {
    const TIn& m = Required(key);
    if (!m.is_string()) Invalid(key);
    return m.get<std::string>();
  }
};

TIn ParseObject(std::string_view text) {
  // The reader recurses per level; a deep nest is refused before it runs.
  CheckJSONDepth(text);
  // With exceptions off, the library returns a discarded value for bad text, so callers see
  // EConvertError and not the library's own parse error.
  TIn value = TIn::parse(text, nullptr, false);
  if (value.is_discarded()) throw EConvertError("not a JSON text");
  if (!value.is_object()) throw EConvertError("not a JSON object");
  return value;
}

// The member lists.

template <class V, class R>
void VisitAuthUser(V& v, R& r) {
  // The comma operator runs the calls left to right, which fixes the writing order. With TWriter
  // each call stores the field, with TReader it assigns it. The keys are the wire format: changing
  // one here changes both directions and breaks the peer.
  v("i", r.ID), v("p", r.Pass), v("v", r.Version);
}
template <class V, class R>
void VisitPairStr(V& v, R& r) {
  v("p", r.Pair);
}
template <class V, class R>
void VisitOrderID(V& v, R& r) {
  v("i", r.OrderID);
}
template <class V, class R>
void VisitOrder(V& v, R& r) {
  v("s", r.Side), v("p", r.Pair), v("a", r.Amount), v("c", r.Price);
}
template <class V, class R>
void VisitFilterOrder(V& v, R& r) {
  v("p", r.Pair), v("f", r.FromDate), v("t", r.ToDate), v("b", r.CheckBuy), v("s", r.CheckSell);
}
template <class V, class R>
void VisitTimeFrame(V& v, R& r) {
  v("p", r.Pair), v("i", r.Period), v("b", r.ABegin), v("e", r.AEnd);
}
template <class V, class R>
void VisitConfig(V& v, R& r) {
  v("v", r.Version), v("m", r.MaxOrders), v("p", r.ListingPrice), v("t", r.ListingCurrency);
}
template <class V, class R>
void VisitPair(V& v, R& r) {
  // The pair travels as its two symbols and not as one text, and "p" is the percentage here,
  // though it means the pair in several other records.
  v("b", r.SymbolBase), v("c", r.SymbolCounter), v("v", r.Volume), v("p", r.Percent), v("mn", r.Min),
      v("mx", r.Max), v("r", r.Ratio);
}
template <class V, class R>
void VisitCounter(V& v, R& r) {
  v("t", r.Symbol), v("s", r.Status);
}
template <class V, class R>
void VisitInfoOrder(V& v, R& r) {
  // Keys are local to a record: "p" is the price here, so the pair moves to "pc". Check the
  // record's own list before reusing a letter.
  v("i", r.ID), v("s", r.Side), v("pc", r.Pair), v("a", r.Amount), v("b", r.Balance), v("p", r.Price),
      v("pa", r.PriceAvg), v("c", r.Status), v("d", r.dtCreate), v("dc", r.dtClose), v("f", r.Fee);
}
template <class V, class R>
void VisitTrade(V& v, R& r) {
  v("i", r.ID), v("o", r.OrderID), v("s", r.Side), v("a", r.Amount), v("p", r.Price), v("d", r.dtCreate);
}
template <class V, class R>
void VisitCandle(V& v, R& r) {
  // "d" and "t" are separate fields here, and in VisitCandleUpdate "t" stands for the period
  // instead.
  v("d", r.DateTime), v("mn", r.Min), v("mx", r.Max), v("o", r.Open), v("c", r.Close), v("v", r.Volume),
      v("t", r.Time);
}
template <class V, class R>
void VisitCandleUpdate(V& v, R& r) {
  v("p", r.Pair), v("t", r.Period), v("mn", r.Min), v("mx", r.Max), v("r", r.Ratio), v("o", r.Open),
      v("v", r.Volume);
}
template <class V, class R>
void VisitPairConfig(V& v, R& r) {
  v("p", r.Pair), v("e", r.Emission), v("v", r.Volume), v("r", r.Rate), v("mb", r.MinBase),
      v("mc", r.MinCounter), v("mo", r.MinOrder), v("sb", r.StepBase), v("sc", r.StepCounter),
      v("fb", r.FeeBuy), v("fs", r.FeeSell), v("d", r.DateCreate);
}
template <class V, class R>
void VisitToken(V& v, R& r) {
  v("t", r.Token), v("s", r.Status), v("d", r.dtCreate), v("c", r.Counter);
}
template <class V, class R>
void VisitLineBook(V& v, R& r) {
  v("b", r.Amount), v("p", r.Price);
}
template <class V, class R>
void VisitTransfer(V& v, R& r) {
  // TransferOrder relies on the zero defaults: an order without "i" or "a" reads as 0 and is
  // refused there as an unknown receiver or too small an amount.
  v("i", r.ToAccount), v("t", r.Token), v("a", r.Amount);
}
template <class V, class R>
void VisitTokenInfo(V& v, R& r) {
  v("i", r.ID), v("a", r.OwnerID), v("t", r.Symbol), v("d", r.Decimals), v("s", r.TotalSupply),
      v("dt", r.RegDate), v("c", r.CounterID);
}
template <class V, class R>
void VisitTokenInfoEx(V& v, R& r) {
  // Must be a reference: reading into a copy would lose the values. On writing it deduces to
  // const. The listing fields share one flat object with the pair, so their numbered keys must
  // stay unique across the whole list.
  auto& l = r.ListingInfo;
  v("p", r.Pair), v("t1", l.KYO), v("t2", l.ROI), v("t3", l.CirculationSupply), v("t4", l.TotalSupply),
      v("t5", l.MaxSupply), v("s1", l.Email), v("s2", l.Subject), v("s3", l.Relationship),
      v("d1", l.ProjectLaunchDate), v("s4", l.CryptoassetTags), v("s5", l.OneLinerDescription),
      v("s6", l.DetailedProjectDescription), v("s7", l.ChainFork), v("s8", l.TeamBackersInvestors),
      v("s9", l.MediaCoverage), v("s10", l.CountryOfOrigin), v("s11", l.Website1), v("s12", l.Website2),
      v("s13", l.SourceCode), v("s14", l.Whitepaper), v("s15", l.Announcement), v("s16", l.Twitter),
      v("s17", l.Reddit), v("s18", l.Facebook), v("s19", l.Youtube), v("s20", l.Chat1), v("s21", l.Chat2),
      v("s22", l.Linkedin), v("d2", l.ICOIEOStartDate), v("d3", l.ICOIEOEndDate),
      v("d4", l.ICOIEOLaunchPrice), v("s23", l.PublicVerificationPost), v("s24", l.ProofDocuments);
}

// A flat record: its member list, written and read.
#define ZT_DEX_FLAT(R, VisitFn)                    \
  [[maybe_unused]] TJSON WriteRecord(const R& r) { \
    TWriter w;                                     \
    VisitFn(w, r);                                 \
    return std::move(w.Out);                       \
  }                                                \
  void ReadRecord(const TIn& in, R& r) {           \
    const TReader reader(in);                      \
    VisitFn(reader, r);                            \
  }

// These pairs must stand above WriteArray and ReadArray: overloads in an unnamed namespace are
// found by the templates only if declared before them. A new flat record needs its Visit function
// and a line here.
ZT_DEX_FLAT(TDEXServerAuthUser, VisitAuthUser)
ZT_DEX_FLAT(TDEXServerPairStr, VisitPairStr)
ZT_DEX_FLAT(TDexServerOrderID, VisitOrderID)
ZT_DEX_FLAT(TDexServerOrder, VisitOrder)
ZT_DEX_FLAT(TDexServerFilterOrder, VisitFilterOrder)
ZT_DEX_FLAT(TDEXServerTimeFrame, VisitTimeFrame)
ZT_DEX_FLAT(TDexServerConfig, VisitConfig)
ZT_DEX_FLAT(TDexServerPair, VisitPair)
ZT_DEX_FLAT(TDexServerCounter, VisitCounter)
ZT_DEX_FLAT(TDexServerInfoOrder, VisitInfoOrder)
ZT_DEX_FLAT(TDexServerTrade, VisitTrade)
ZT_DEX_FLAT(TDexServerCandle, VisitCandle)
ZT_DEX_FLAT(TDexServerCandleUpdate, VisitCandleUpdate)
ZT_DEX_FLAT(TDexServerPairConfig, VisitPairConfig)
ZT_DEX_FLAT(TDexServerToken, VisitToken)
ZT_DEX_FLAT(TDexServerLineBook, VisitLineBook)
ZT_DEX_FLAT(TDexServerTransfer, VisitTransfer)
ZT_DEX_FLAT(TDexServerTokenInfo, VisitTokenInfo)
ZT_DEX_FLAT(TDexServerTokenInfoEx, VisitTokenInfoEx)

template <class E>
TJSON WriteArray(const std::vector<E>& items) {
  TJSON out = TJSON::array();
  for (const E& item : items) out.push_back(WriteRecord(item));
  return out;
}
template <class E>
std::vector<E> ReadArray(const TIn& array, const char* key) {
  std::vector<E> out;
  out.reserve(array.size());
  // One element that is not an object, or one bad field inside it, raises and fails the whole
  // array. The key serves only the error message.
  for (const TIn& item : array) {
    if (!item.is_object()) Invalid(key);
    // emplace_back returns the new element, so the record is filled in place without a copy.
    ReadRecord(item, out.emplace_back());
  }
  return out;
}

// The envelopes.

TJSON WriteRecord(const TDEXRequest& r) { return TJSON{{"m", r.Method}, {"d", r.Data}}; }
void ReadRecord(const TIn& in, TDEXRequest& r) {
  const TReader reader(in);
  // A missing "m" gives an empty method, which no handler of the node matches.
  reader("m", r.Method), reader("d", r.Data);
}
TJSON WriteRecord(const TDEXResponse& r) { return TJSON{{"m", r.Method}, {"e", r.Error}, {"d", r.Data}}; }
void ReadRecord(const TIn& in, TDEXResponse& r) {
  const TReader reader(in);
  reader("m", r.Method), reader("e", r.Error), reader("d", r.Data);
}

// The containers.

TJSON WriteRecord(const TDexServerPairs& r) {
  TJSON out = TJSON::object();
  out["c"] = WriteRecord(r.Config);
  out["p"] = WriteArray(r.Pairs);
  out["ct"] = WriteArray(r.Counters);
  return out;
}
void ReadRecord(const TIn& in, TDexServerPairs& r) {
  const TReader reader(in);
  // The configuration is optional: when absent or null, r.Config keeps its present content. The
  // pairs are required.
  if (const TIn* config = reader.Find("c")) {
    if (!config->is_object()) Invalid("c");
    ReadRecord(*config, r.Config);
  }
  r.Pairs = ReadArray<TDexServerPair>(reader.RequiredArray("p"), "p");
  const TIn* counters = reader.Find("ct");
  // More lenient than "p": a "ct" that is absent or not an array counts as no counters, but a bad
  // element inside a real array still raises.
  r.Counters = counters && counters->is_array() ? ReadArray<TDexServerCounter>(*counters, "ct")
                                                : std::vector<TDexServerCounter>{};
}

TJSON WriteRecord(const TDexServerInfoOrders& r) {
  TJSON out = TJSON::object();
  // The filter goes out as JSON text inside a string, not as a nested object, and the reader has
  // to parse it a second time.
  out["p"] = JSONText(WriteRecord(r.DexServerFilterOrder));
  out["o"] = WriteArray(r.InfoOrders);
  return out;
}
void ReadRecord(const TIn& in, TDexServerInfoOrders& r) {
  const TReader reader(in);
  // The outer depth check saw this text as a plain string, so ParseObject checks its nesting
  // again. The parsed temporary lives until the call ends, long enough for the borrowing reader.
  ReadRecord(ParseObject(reader.RequiredText("p")), r.DexServerFilterOrder);
  r.InfoOrders = ReadArray<TDexServerInfoOrder>(reader.RequiredArray("o"), "o");
}

TJSON WriteRecord(const TDexServerTrades& r) {
  TJSON out = TJSON::object();
  out["p"] = r.Pair;
  out["i"] = r.OrderID;
  out["o"] = WriteArray(r.Trades);
  return out;
}
void ReadRecord(const TIn& in, TDexServerTrades& r) {
  const TReader reader(in);
  r.Pair = reader.RequiredText("p");
  // Only makes sure that the member is there; the next line reads it. An explicit null passes and
  // gives 0.
  reader.Required("i");
  reader("i", r.OrderID);
  r.Trades = ReadArray<TDexServerTrade>(reader.RequiredArray("o"), "o");
}

TJSON WriteRecord(const TDexServerCandles& r) {
  TJSON out = TJSON::object();
  out["tf"] = JSONText(WriteRecord(r.DEXServerTimeFrame));
  out["o"] = WriteArray(r.DexServerCandle);
  return out;
}
void ReadRecord(const TIn& in, TDexServerCandles& r) {
  const TReader reader(in);
  // The time frame is text inside a string, as the filter of TDexServerInfoOrders is, and is
  // parsed the same way.
  ReadRecord(ParseObject(reader.RequiredText("tf")), r.DEXServerTimeFrame);
  r.DexServerCandle = ReadArray<TDexServerCandle>(reader.RequiredArray("o"), "o");
}

TJSON WriteRecord(const TDexServerTokens& r) { return TJSON{{"o", WriteArray(r.Tokens)}}; }
void ReadRecord(const TIn& in, TDexServerTokens& r) {
  r.Tokens = ReadArray<TDexServerToken>(TReader(in).RequiredArray("o"), "o");
}

// The order book is only read. With no WriteRecord for it, only DexFromJSON is instantiated at the
// end, and ZT_DEX_BOTH would not compile for it.
void ReadRecord(const TIn& in, TDexServerOrderBook& r) {
  const TReader reader(in);
  r.Pair = reader.RequiredText("p");
  r.Buy = ReadArray<TDexServerLineBook>(reader.RequiredArray("b"), "b");
  r.Sell = ReadArray<TDexServerLineBook>(reader.RequiredArray("s"), "s");
}

}  // namespace

// Placed after every WriteRecord and ReadRecord for the same lookup reason as the array templates.
template <class T>
std::string DexToJSON(const T& record) {
  return JSONText(WriteRecord(record));
}

template <class T>
T DexFromJSON(std::string_view text) {
  T record;
  // The parsed value is a temporary that lasts through this call. The fields are copied out of it,
  // so the returned record does not depend on the text.
  ReadRecord(ParseObject(text), record);
  return record;
}

std::string DexMessage(const std::string& method, const std::string& data) {
  // The data is expected to be JSON text already; it is wrapped as a string in the envelope, and
  // kDexLineEnd closes the line.
  return DexToJSON(TDEXRequest{method, data}) + kDexLineEnd;
}

// The templates are defined here and not in the header, so other files can link only against the
// types instantiated below.
#define ZT_DEX_BOTH(T)                         \
  template std::string DexToJSON<T>(const T&); \
  template T DexFromJSON<T>(std::string_view);

// A new message type needs its own line here. Element types such as TDexServerPair have none
// because they travel only inside their containers.
ZT_DEX_BOTH(TDEXRequest)
ZT_DEX_BOTH(TDEXResponse)
ZT_DEX_BOTH(TDEXServerAuthUser)
ZT_DEX_BOTH(TDEXServerPairStr)
ZT_DEX_BOTH(TDexServerOrderID)
ZT_DEX_BOTH(TDexServerOrder)
ZT_DEX_BOTH(TDexServerFilterOrder)
ZT_DEX_BOTH(TDEXServerTimeFrame)
ZT_DEX_BOTH(TDexServerPairs)
ZT_DEX_BOTH(TDexServerInfoOrders)
ZT_DEX_BOTH(TDexServerTrades)
ZT_DEX_BOTH(TDexServerCandles)
ZT_DEX_BOTH(TDexServerCandleUpdate)
ZT_DEX_BOTH(TDexServerPairConfig)
ZT_DEX_BOTH(TDexServerTokens)
ZT_DEX_BOTH(TDexServerTransfer)
ZT_DEX_BOTH(TDexServerTokenInfo)
ZT_DEX_BOTH(TDexServerTokenInfoEx)
template TDexServerOrderBook DexFromJSON<TDexServerOrderBook>(std::string_view);
