/*
 * Reads the argument text of each received command into its record and renders some records as
 * text. A line is first cut into command and arguments; each reader then splits the arguments at
 * blanks and picks fields by position. Lists take two passes: a grouped split finds the elements,
 * then each element loses its marks and is split again by its own reader. Values are read either
 * leniently, with a default for one that is absent or malformed, or strictly, with an
 * EConvertError that refuses the whole answer.
 */
#include "Exchange.CloudTypes.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "Blockchain.Types.h"
#include "Exchange.CloudProtocol.h"
#include "Exchange.CloudUtils.h"
#include "Lib.JSON.h"

namespace {

using TFields = std::vector<std::string>;

constexpr int32_t kTextDigits = 10;

bool Has(const TFields& fields, size_t i) { return i < fields.size(); }

// A field the line does not hold reads as empty.
const std::string& At(const TFields& fields, size_t i) {
  // Static because a reference is returned, which must stay valid after the call.
  static const std::string kEmpty;
  return Has(fields, i) ? fields[i] : kEmpty;
}

// An absent field and a malformed one give the same default, so a caller that must tell them apart
// has to test Has first. The integer readers below work alike.
long double AmountDef(const TFields& fields, size_t i, long double defaultValue = 0) {
  return CloudStrToAmountDef(At(fields, i), defaultValue);
}

int32_t Int32Def(const TFields& fields, size_t i, int32_t defaultValue = 0) {
  return CloudStrToInt32Def(At(fields, i), defaultValue);
}

int64_t Int64Def(const TFields& fields, size_t i, int64_t defaultValue = 0) {
  return CloudStrToInt64Def(At(fields, i), defaultValue);
}

// An absent date becomes Unix time 0, not an empty date.
TDateTime DateDef(const TFields& fields, size_t i) { return CloudUnixToDateTime(Int64Def(fields, i)); }

// Parses at 64 bits and then checks the range, so "2147483648" raises the same error type as text
// that is no number, where a plain narrowing would give a wrong value.
int32_t StrictInt32(const std::string& text) {
  const int64_t value = CloudStrToInt64(text);
  if (value < INT32_MIN || value > INT32_MAX)
    throw EConvertError("'" + text + "' is not a valid integer value");
  return int32_t(value);
}

std::string AmountText(long double value) { return CloudAmountToStr(value, kTextDigits); }

// The text of a JSON member as the service means it: a string's characters,
// any other value's JSON text.
std::string JsonText(const nlohmann::json& value) {
  // A string comes out without its quotes. For other values the replace handler keeps dump from
  // throwing on invalid UTF-8.
  return value.is_string() ? value.get<std::string>()
                           : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "yyyy-mm-ddThh:nn:ss.000Z" of the value as it is, without a zone conversion.
std::string IsoText(TDateTime value) {
  try {
    return TUnixTime::FromDateTime(value).ToString();
  } catch (const EConvertError&) {
    // A date outside the convertible range shows as its raw number, so writing a record as text
    // does not fail over it.
    return std::to_string(value);
  }
}

// Every list element from field `first` on, read as T.
template <typename T>
std::vector<T> Elements(const TFields& fields, size_t first, bool skipEmpty = false) {
  std::vector<T> elements;
  for (size_t i = first; i < fields.size(); ++i) {
    // Without the skip an empty field, such as a trailing blank leaves, still adds an element
    // holding only defaults.
    if (skipEmpty && fields[i].empty()) continue;
    elements.push_back(T::From(CloudTrimGroup(fields[i])));
  }
  return elements;
}

}  // namespace

// "c2 abc" gives "c2" and "abc"; a line without a blank is all command and its arguments stay
// empty. Only the first blank is removed, so a second one makes the first argument field empty.
TCloudResponse TCloudResponse::From(std::string_view line) {
  TCloudResponse r;
  const size_t blank = line.find(' ');
  r.Command = line.substr(0, blank);
  if (blank != std::string_view::npos) r.Args = line.substr(blank + 1);
  return r;
}

// "* * 93 <wrong password>" gives the code "93" and the text "wrong password"; the grouped split
// keeps the blank inside the text.
TCloudResponseError TCloudResponseError::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  TCloudResponseError r;
  r.Code = At(f, 2);
  const std::string& error = At(f, 3);
  const size_t first = error.find_first_not_of("<> ");
  // Blanks are trimmed along with the marks, so a text of nothing else leaves Error empty and
  // ErrorString falls back on the code.
  if (first != std::string::npos) r.Error = error.substr(first, error.find_last_not_of("<> ") + 1 - first);
  return r;
}

// The text sent by the service takes precedence over the built-in table.
std::string TCloudResponseError::ErrorString() const { return Error.empty() ? CloudErrorText(Code) : Error; }

std::string TCloudResponseError::ToString() const { return Code + ":" + ErrorString(); }

// The split fields are a temporary, but they live until the record has copied its string.
TCloudResponseInit TCloudResponseInit::From(std::string_view args) { return {At(CloudSplitPlain(args), 0)}; }

TCloudResponseRegistration TCloudResponseRegistration::From(std::string_view args) {
  return {At(CloudSplitPlain(args), 1)};
}

TCloudResponseLogin TCloudResponseLogin::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  TCloudResponseLogin r;
  r.AccessToken = At(f, 1);
  r.Status = Int64Def(f, 2);
  r.AccountID = Int64Def(f, 3);
  return r;
}

TCloudResponseGetAddresses TCloudResponseGetAddresses::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  TCloudResponseGetAddresses r;
  // The addresses are one group within a field: "* * 1 <a b>" gives "a" and "b", and "<>" gives an
  // empty list.
  r.Addresses = CloudSplitPlain(CloudTrimGroup(At(f, 3)));
  return r;
}

TCloudTransaction TCloudTransaction::From(std::string_view element) {
  const TFields v = CloudSplitPlain(element);
  TCloudTransaction r;
  // A short element is returned with its defaults and raises nothing. From six fields on, the
  // date, amount and confirmations are strict, and one bad number refuses the whole list.
  if (v.size() < 6) return r;
  r.Address = v[0];
  r.Operation = v[1];
  r.Date = CloudUnixToDateTime(CloudStrToInt64(v[2]));
  r.Amount = CloudStrToAmount(v[3]);
  r.Confirmations = CloudStrToInt64(v[4]);
  r.ID = v[5];
  return r;
}

std::string TCloudTransaction::ToString() const {
  return "tx:" + ID + " address:" + Address + " operation:" + Operation + " date:" + IsoText(Date) +
         " amount:" + AmountText(Amount) + " confirmations:" + std::to_string(Confirmations);
}

TCloudResponseTransactions TCloudResponseTransactions::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  TCloudResponseTransactions r;
  // The count is the service's word; only the elements received are read.
  const int64_t count = std::max<int64_t>(Int64Def(f, 2), 0);
  // Stops at the smaller of the two: a count of 1 with two elements reads one, and a count of 5
  // with two elements reads two. An unreadable count is 0 and reads none.
  for (size_t i = 3; i < f.size() && int64_t(i - 3) < count; ++i)
    r.Transactions.push_back(TCloudTransaction::From(CloudTrimGroup(f[i])));
  return r;
}

TCloudResponseCreateAddress TCloudResponseCreateAddress::From(std::string_view args) {
  // Braces are the group marks here, so blanks inside a JSON object do not split it.
  const TFields f = CloudSplitGrouped(args, '{', '}');
  TCloudResponseCreateAddress r;
  const std::string& field = At(f, 2);
  // The writer of a member's text recurses per level: a deep nest is refused first.
  if (field.starts_with('{')) CheckJSONDepth(field);
  // Parsing with exceptions off gives a discarded value on failure. Like a field that does not
  // begin with a brace, it is no object, and the field's own text becomes the address.
  const nlohmann::json object =
      field.starts_with('{') ? nlohmann::json::parse(field, nullptr, false) : nlohmann::json();
  if (!object.is_object()) {
    r.Address = field;
    return r;
  }
  const auto error = object.find("error");
  // An "error" member that is null means success, so {"result":"abc","error":null} gives the
  // address "abc".
  if (error != object.end() && !error->is_null()) {
    r.Error = true;
    r.ErrorText = JsonText(*error);
    return r;
  }
  if (const auto result = object.find("result"); result != object.end()) r.Address = JsonText(*result);
  return r;
}

TCloudResponseCurrentAddresses TCloudResponseCurrentAddresses::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  TCloudResponseCurrentAddresses r;
  r.AddressBTC = CloudTrimGroup(At(f, 2));
  r.AddressLTC = CloudTrimGroup(At(f, 3));
  r.AddressETH = CloudTrimGroup(At(f, 4));
  return r;
}

std::string TCloudResponseCurrentAddresses::ToString() const {
  return "BTC:" + AddressBTC + " LTC:" + AddressLTC + " ETH:" + AddressETH;
}

TCloudResponseInfo TCloudResponseInfo::From(std::string_view args) {
  const TFields f = CloudSplitPlain(args);
  TCloudResponseInfo r;
  if (Has(f, 2)) {
    const std::string& balance = f[2];
    const size_t equals = balance.find('=');
    // "abc=1.5" gives the address "abc" and the amount 1.5. Without "=" the whole field is the
    // address.
    r.Address = balance.substr(0, equals);
    r.Amount = CloudStrToAmount(equals == std::string::npos ? std::string() : balance.substr(equals + 1));
  }
  if (Has(f, 3)) r.Port = f[3];
  return r;
}

std::string TCloudResponseInfo::ToString() const {
  return Address + "=" + AmountText(Amount) + " " + CloudPortToSymbol(Port, "");
}

TCloudBalance TCloudBalance::From(std::string_view text) {
  TCloudBalance r;
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return r;
  const std::string_view amount = text.substr(equals + 1);
  // Takes the text between the first and second "=", so "abc=1.5=x" reads 1.5. The amount is
  // strict, but a text without any "=" has already returned a default balance.
  r.Amount = CloudStrToAmount(std::string(amount.substr(0, amount.find('='))));
  r.Address = text.substr(0, equals);
  return r;
}

TCloudResponseInfos TCloudResponseInfos::From(std::string_view args) {
  const TFields f = CloudSplitPlain(args);
  TCloudResponseInfos r;
  // Two leading fields and the first three balances must be there; the other four are optional.
  if (f.size() < 5) return r;
  // The order is the order on the wire, entry i being field i + 2. With six fields the USDT
  // balance is filled and the last three keep their defaults; moving an entry would credit
  // balances to the wrong coin.
  TCloudBalance* balances[] = {&r.BalanceBTC,  &r.BalanceLTC, &r.BalanceETH,     &r.BalanceUSDT,
                               &r.BalancewDIZ, &r.BalanceTRX, &r.BalanceTronUSDT};
  for (size_t i = 0; i < std::size(balances) && Has(f, i + 2); ++i)
    *balances[i] = TCloudBalance::From(f[i + 2]);
  return r;
}

TCloudResponseSendTo TCloudResponseSendTo::From(std::string_view args) {
  return {At(CloudSplitPlain(args), 2)};
}

std::string TCloudResponseSendTo::ToString() const { return "tx:" + Tx; }

TCloudResponseRatio TCloudResponseRatio::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  // The values begin at field 1, one earlier than in the answers that carry them from field 2.
  return {AmountDef(f, 1), AmountDef(f, 2), AmountDef(f, 3), AmountDef(f, 4)};
}

std::string TCloudResponseRatio::ToString() const {
  return "BTC/USD=" + AmountText(RatioBTC) + " LTC/USD=" + AmountText(RatioLTC) +
         " ETH/USD=" + AmountText(RatioETH) + " TRX/USD=" + AmountText(RatioTRX);
}

TCloudResponseCommission TCloudResponseCommission::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  TCloudResponseCommission r;
  r.CommissionDynamicBTC = AmountDef(f, 1);
  r.CommissionDynamicLTC = AmountDef(f, 2);
  r.CommissionDynamicETH = AmountDef(f, 3);
  // A short line without static rates uses the dynamic ones: "* 1 2 3" sets both sets to 1, 2 and
  // 3. The test is for presence, so a static field that is there but malformed reads as 0 and does
  // not take the dynamic rate.
  r.CommissionStaticBTC = Has(f, 4) ? AmountDef(f, 4) : r.CommissionDynamicBTC;
  r.CommissionStaticLTC = Has(f, 5) ? AmountDef(f, 5) : r.CommissionDynamicLTC;
  r.CommissionStaticETH = Has(f, 6) ? AmountDef(f, 6) : r.CommissionDynamicETH;
  return r;
}

std::string TCloudResponseCommission::ToString() const {
  return "BTC1=" + AmountText(CommissionDynamicBTC) + " LTC1=" + AmountText(CommissionDynamicLTC) +
         " ETH1=" + AmountText(CommissionDynamicETH) + " BTC2=" + AmountText(CommissionStaticBTC) +
         " LTC2=" + AmountText(CommissionStaticLTC) + " ETH2=" + AmountText(CommissionStaticETH);
}

TCloudRequestForging TCloudRequestForging::From(std::string_view args) {
  const TFields f = CloudSplitPlain(args);
  return {Int64Def(f, 1), At(f, 2), AmountDef(f, 3)};
}

std::string TCloudRequestForging::ToString() const {
  return AmountText(Amount) + " " + Symbol + " -> " + std::to_string(Buyer);
}

TCloudResponseForging TCloudResponseForging::From(std::string_view args) {
  const TFields f = CloudSplitPlain(args);
  TCloudResponseForging r;
  // Strict when present, so a garbled result is never mistaken for a number; when absent, the
  // record's default stays.
  if (Has(f, 2)) r.Result = StrictInt32(f[2]);
  if (Has(f, 3)) r.Tx = f[3];
  return r;
}

std::string TCloudResponseForging::ToString() const { return std::to_string(Result); }

TCloudRequestAccountBalance TCloudRequestAccountBalance::From(std::string_view args) {
  return {CloudTextAfter(args, " ", 2)};
}

TCloudResponseCreateOffer TCloudResponseCreateOffer::From(std::string_view args) {
  return {Int64Def(CloudSplitPlain(args), 2)};
}

TCloudOffer TCloudOffer::From(std::string_view element) {
  const TFields v = CloudSplitPlain(element);
  TCloudOffer r;
  // All twelve fields or none: a shorter element gives a default offer. Past this test each value
  // is lenient, so one bad number does not lose the rest of the list.
  if (v.size() < 12) return r;
  r.Status = Int32Def(v, 0);
  r.ID = Int32Def(v, 1);
  r.AccountID = Int64Def(v, 2);
  r.Direction = Int32Def(v, 3);
  r.SymbolID1 = Int32Def(v, 4);
  r.SymbolID2 = Int32Def(v, 5);
  r.Ratio = AmountDef(v, 6);
  r.StrtAmount = AmountDef(v, 7);
  r.CrrntAmount = AmountDef(v, 8);
  r.StartDate = DateDef(v, 9);
  r.LastDate = DateDef(v, 10);
  r.EndDate = DateDef(v, 11);
  return r;
}

std::string TCloudOffer::ToString() const {
  return std::to_string(ID) + " " + std::to_string(AccountID) + " " + std::to_string(Direction) + " " +
         CloudTicker(SymbolID1) + "/" + CloudTicker(SymbolID2) + " " + AmountText(CrrntAmount) + " " +
         AmountText(Ratio) + " " + CloudDateTimeToStr(StartDate);
}

TCloudResponseOffers TCloudResponseOffers::From(std::string_view args) {
  return {Elements<TCloudOffer>(CloudSplitGrouped(args), 2)};
}

TCloudResponseOfferAccount TCloudResponseOfferAccount::From(std::string_view args) {
  return {Int32Def(CloudSplitPlain(args), 1)};
}

TCloudRequestTransfer TCloudRequestTransfer::From(std::string_view args) {
  const TFields f = CloudSplitPlain(args);
  TCloudRequestTransfer r;
  if (f.size() < 4) return r;
  r.ToAccountID = Int64Def(f, 1);
  r.SymbolID = Int32Def(f, 2);
  r.Amount = AmountDef(f, 3);
  // Field 2 may be a symbol ID or a name. "* 7 USDT 1.5" reads no ID, so the text is kept in
  // Symbol; with "3" there, SymbolID is 3 and Symbol keeps its default.
  if (r.SymbolID == 0) r.Symbol = f[2];
  return r;
}

TCloudRequestExchange TCloudRequestExchange::From(std::string_view args) {
  const TFields f = CloudSplitPlain(args);
  TCloudRequestExchange r;
  r.ToAccount = Int64Def(f, 1);
  r.Symbol = At(f, 2);
  // The only strict value of this request: a malformed amount raises, while the account and action
  // fall back to 0.
  r.Amount = CloudStrToAmount(At(f, 3));
  r.ActionID = Int32Def(f, 4);
  return r;
}

TCloudRequestExchangeBack TCloudRequestExchangeBack::From(std::string_view args) {
  return {Int32Def(CloudSplitPlain(args), 1)};
}

TCloudResponseKillOffers TCloudResponseKillOffers::From(std::string_view args) {
  const TFields f = CloudSplitPlain(args);
  TCloudResponseKillOffers r;
  for (size_t i = 2; i < f.size(); ++i) {
    int64_t id = 0;
    // Fields that are not numbers are passed over, so "* * 12 x 15" gives 12 and 15, and a
    // trailing blank adds no ID.
    if (CloudTryStrToInt64(f[i], id)) r.Offers.push_back(id);
  }
  return r;
}

TCloudPair TCloudPair::From(std::string_view element) {
  const TFields v = CloudSplitPlain(element);
  TCloudPair r;
  // Ten fields are required although fields 4 and 7 are not read, because the last one used is
  // field 9.
  if (v.size() < 10) return r;
  r.SymbolID1 = Int32Def(v, 0);
  r.SymbolID2 = Int32Def(v, 1);
  r.Ratio = AmountDef(v, 2);
  r.Volume = AmountDef(v, 3);
  r.LastDate = DateDef(v, 5);
  r.Ratio24hAgo = AmountDef(v, 6);
  r.Low = AmountDef(v, 8);
  r.High = AmountDef(v, 9);
  return r;
}

std::string TCloudPair::ToString() const {
  return CloudTicker(SymbolID1) + "/" + CloudTicker(SymbolID2) + " " + AmountText(Volume) + " " +
         AmountText(Ratio) + " " + AmountText(Ratio24hAgo) + " " + CloudDateTimeToStr(LastDate);
}

TCloudResponsePairs TCloudResponsePairs::From(std::string_view args) {
  return {Elements<TCloudPair>(CloudSplitGrouped(args), 2)};
}

TCloudResponseNotifications TCloudResponseNotifications::From(std::string_view args) {
  // Only the exact text "1" counts as on; an absent field or any other text is off.
  return {At(CloudSplitPlain(args), 2) == "1"};
}

TCloudResponseNotifyEvent TCloudResponseNotifyEvent::From(std::string_view args) {
  const TFields f = CloudSplitPlain(args);
  // The first value defaults to -1, not 0, so an absent or malformed one can be told from a real
  // 0.
  return {Int32Def(f, 2, -1), Int32Def(f, 3), Int32Def(f, 4)};
}

TCloudCandle TCloudCandle::From(std::string_view element) {
  const TFields v = CloudSplitPlain(element);
  TCloudCandle r;
  if (v.size() < 6) return r;
  r.UnixTime = Int32Def(v, 0);
  // Derived from the number already read, so the two times of a candle agree.
  r.DateTime = CloudUnixToDateTime(r.UnixTime);
  r.Open = AmountDef(v, 1);
  // The close comes straight after the open on the wire, ahead of the minimum and maximum.
  r.Close = AmountDef(v, 2);
  r.Min = AmountDef(v, 3);
  r.Max = AmountDef(v, 4);
  r.Volume = AmountDef(v, 5);
  return r;
}

TCloudResponseCandles TCloudResponseCandles::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  // Empty fields are skipped for candles, as each would otherwise become a candle of defaults in
  // the series.
  return {Int32Def(f, 2), Int32Def(f, 3), Int32Def(f, 4), Elements<TCloudCandle>(f, 5, true)};
}

TCloudTrade TCloudTrade::From(std::string_view element) {
  const TFields v = CloudSplitPlain(element);
  TCloudTrade r;
  if (v.size() < 4) return r;
  r.Direction = Int32Def(v, 0);
  r.Volume = AmountDef(v, 1);
  r.Ratio = AmountDef(v, 2);
  r.Date = DateDef(v, 3);
  return r;
}

TCloudResponseTrades TCloudResponseTrades::From(std::string_view args) {
  const TFields f = CloudSplitGrouped(args);
  // Two numbers come first, so the trades begin at field 4. An element with fewer than four fields
  // still takes its place in the list, with default values.
  return {Int32Def(f, 2), Int32Def(f, 3), Elements<TCloudTrade>(f, 4)};
}
