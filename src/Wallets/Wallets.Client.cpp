/*
 * Builds the explorer request for a coin, fetches it on a worker and turns the JSON reply into a
 * list of transactions. GetTransactions notes the address as the last one asked for its symbol and
 * queues an operation; Fetch downloads the reply and ParseWalletTransactions picks the parser for
 * the symbol, both on the worker. The completion then compares its address with the noted one and
 * reports the list or the error text. The parsers read required members through small accessors
 * that raise EConvertError, so a transaction lacking one fails the whole reply.
 */
#include "Wallets.Client.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "Blockchain.Types.h"
#include "Lib.HttpClient.h"
#include "Lib.JsonErrors.h"
#include "Lib.UIText.h"
#include "Tron.Base58.h"

namespace {

using Balances::TTransaction;
using Balances::TTransactions;
using nlohmann::json;

constexpr const char* kEthereumUSDTContract = "0xdAC17F958D2ee523a2206206994597C13D831ec7";
constexpr const char* kTronUSDTContract = "TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t";
constexpr const char* kFeeMarker = "FEE";

[[noreturn]] void RaiseReply(const std::string& what) {
  throw EConvertError("invalid explorer reply: " + what);
}

const json& At(const json& value, const char* name) {
  if (!value.is_object()) RaiseReply(std::string("no object holding ") + name);
  const auto found = value.find(name);
  if (found == value.end()) RaiseReply(std::string("missing ") + name);
  return *found;
}

const json& Element(const json& value, size_t index) {
  // The bounds are tested here because nlohmann's operator[] on a const array does not check them.
  if (!value.is_array() || index >= value.size()) RaiseReply("missing element " + std::to_string(index));
  return value[index];
}

// The member `name` of an object; none when either is missing.
const json* Find(const json& value, const char* name) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(name);
  return found != value.end() ? &*found : nullptr;
}

const json& Array(const json& value, const char* name) {
  const json& array = At(value, name);
  if (!array.is_array()) RaiseReply(std::string(name) + " is not a list");
  return array;
}

std::string Text(const json& value, const char* name) {
  const json& text = At(value, name);
  if (!text.is_string()) RaiseReply(std::string(name) + " is not a text");
  return text.get<std::string>();
}

// A member that is an integer, written as a JSON number or as decimal text:
// its digits, with a leading "-" when negative.
std::string IntegerText(const json& value, const char* name) {
  const json& member = At(value, name);
  if (member.is_number_integer()) return member.dump();
  if (!member.is_string()) RaiseReply(std::string(name) + " is not an integer");
  const std::string text = member.get<std::string>();
  const size_t first = text.starts_with('-') ? 1 : 0;
  if (text.size() == first || text.find_first_not_of("0123456789", first) != std::string::npos)
    RaiseReply(std::string(name) + " is not an integer");
  return text;
}

int64_t Int64(const json& value, const char* name) {
  const std::string text = IntegerText(value, name);
  // strtoll sets errno on overflow but does not clear it on success, so an earlier ERANGE would
  // otherwise be taken for this call's.
  errno = 0;
  char* end = nullptr;
  const long long number = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE) RaiseReply(std::string(name) + " out of range");
  return number;
}

// An integer count of the coin's smallest unit, of any length, in whole coins.
long double Amount(const json& value, const char* name, int decimals) {
  const std::string text = IntegerText(value, name);
  long double amount = 0;
  // Digits are summed in floating point because counts with 18 decimals outgrow 64 bits: 20 coins
  // are already 2 * 10^19 units. With 6 decimals "-2500000" gives 2.5 after the division and -2.5
  // once the sign is put back.
  for (size_t i = text.starts_with('-') ? 1 : 0; i < text.size(); ++i) amount = amount * 10 + (text[i] - '0');
  amount /= std::pow(10.0L, decimals);
  if (!std::isfinite(amount)) RaiseReply(std::string(name) + " out of range");
  return text.starts_with('-') ? -amount : amount;
}

TDateTime LocalTime(int64_t unixSeconds) { return TUnixTime{unixSeconds}.ToLocalDateTime(); }

// Ethereum addresses may use letter case as a checksum, so the same address can be spelled in
// different ways. The casts keep tolower from getting a negative value, for which it is undefined.
bool SameIgnoringASCIICase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// The counterpart of a transfer from a list of parties: the one party, or a
// marker when there are none or several.
std::string Party(size_t count, const std::string& single) {
  if (count == 0) return GetUIText(TUIText::AddressNotAvailable);
  return count == 1 ? single : GetUIText(TUIText::MultipleAddresses);
}

TTransactions ParseBitcoin(const json& reply) {
  TTransactions list;
  for (const json& tx : Array(reply, "txs")) {
    TTransaction& t = list.emplace_back();
    t.Token = "BTC";
    t.Amount = Amount(tx, "result", 8);
    // A positive result means coins came in, so the counterpart is sought among the inputs;
    // otherwise among the outputs.
    const json& parties = t.Amount > 0 ? Array(tx, "inputs") : Array(tx, "out");
    if (parties.size() == 1) {
      // An input keeps its party inside prev_out, while an output is the party itself. An input
      // without prev_out, or a party without a textual addr, ends as address not available.
      const json* party = t.Amount > 0 ? Find(parties[0], "prev_out") : &parties[0];
      const json* addr = party != nullptr ? Find(*party, "addr") : nullptr;
      t.Address = addr != nullptr && addr->is_string() ? addr->get<std::string>()
                                                       : GetUIText(TUIText::AddressNotAvailable);
    } else {
      t.Address = GetUIText(TUIText::MultipleAddresses);
    }
    t.Date = LocalTime(Int64(tx, "time"));
    t.Hash = Text(tx, "hash");
  }
  return list;
}

// A decimal text with "," or "." as the point; 0 when it is no number.
long double LooseDecimal(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  // strtold alone would also accept leading blanks, "inf", "nan" and hexadecimal; the character
  // filter excludes them.
  if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string::npos) return 0;
  char* end = nullptr;
  const long double value = std::strtold(text.c_str(), &end);
  // The whole text must be used up: "1.2.3" passes the filter, but conversion stops after "1.2",
  // so the result is 0. The same goes for "1,234.5", whose comma has become a point.
  return end == text.c_str() + text.size() && std::isfinite(value) ? value : 0;
}

TTransactions ParseLitecoin(const json& reply) {
  TTransactions list;
  const json& code = At(reply, "code");
  // Any code but the text "0" gives an empty list, not an error, and data is not looked at.
  if (!code.is_string() || code.get<std::string>() != "0") return list;
  for (const json& tx : Array(Element(Array(reply, "data"), 0), "transactionLists")) {
    TTransaction& t = list.emplace_back();
    t.Token = "LTC";
    t.Amount = LooseDecimal(Text(tx, "amount"));
    const std::string parties = Text(tx, t.Amount > 0 ? "from" : "to");
    size_t count = 0;
    std::string single;
    // Walks the comma-separated parties and skips empty pieces: "A,,B" counts two, "A," one and an
    // empty text none. `single` ends as the last party and is used only when the count is one.
    for (size_t start = 0; start <= parties.size();) {
      size_t comma = parties.find(',', start);
      if (comma == std::string::npos) comma = parties.size();
      if (comma > start) {
        ++count;
        single = parties.substr(start, comma - start);
      }
      start = comma + 1;
    }
    t.Address = Party(count, single);
    t.Date = LocalTime(Int64(tx, "transactionTime") / 1000);
    t.Hash = Text(tx, "txId");
  }
  return list;
}

TTransactions ParseEthereum(const json& reply, const std::string& token, int decimals,
                            const std::string& address) {
  TTransactions list;
  for (const json& tx : Array(reply, "result")) {
    TTransaction& t = list.emplace_back();
    t.Token = token;
    const std::string from = Text(tx, "from");
    t.Address = SameIgnoringASCIICase(from, address) ? Text(tx, "to") : from;
    t.Amount = Amount(tx, "value", decimals);
    t.Date = LocalTime(Int64(tx, "timeStamp"));
    t.Hash = Text(tx, "hash");
  }
  return list;
}

TTransactions ParseTron(const json& reply, const std::string& symbol, const std::string& address) {
  // The transfers below name accounts in hexadecimal, so the user's Base58 address is converted
  // once up front; a wrong address raises before any transaction is read.
  const std::string ownHex = TronAddressToHex(address);
  TTransactions list;
  for (const json& tx : Array(reply, "data")) {
    const json& result = Element(Array(tx, "ret"), 0);
    if (Text(result, "contractRet") != "SUCCESS") continue;
    TTransaction& t = list.emplace_back();
    t.Token = symbol;
    t.Hash = Text(tx, "txID");
    t.Date = LocalTime(Int64(tx, "block_timestamp") / 1000);
    const json& contract = Element(Array(At(tx, "raw_data"), "contract"), 0);
    const std::string type = Text(contract, "type");
    if (type == "TransferContract") {
      const json& transfer = At(At(contract, "parameter"), "value");
      t.Amount = Amount(transfer, "amount", 6);
      const std::string to = Text(transfer, "to_address");
      // Only the receiver is compared, so a transfer from the account to itself counts as
      // received.
      if (to != ownHex) {
        t.Amount = -t.Amount;
        t.Address = to;
      } else {
        t.Address = Text(transfer, "owner_address");
      }
    } else if (type == "TriggerSmartContract") {
      // A contract call is listed by its fee alone: a fee of 345000 becomes -0.345 TRX, with the
      // marker in place of a counterpart. Other contract types get only the token, hash and date
      // set above.
      t.Amount = -Amount(result, "fee", 6);
      t.Address = kFeeMarker;
    }
  }
  return list;
}

TTransactions ParseTronUSDT(const json& reply, const std::string& symbol, const std::string& address) {
  TTransactions list;
  for (const json& tx : Array(reply, "data")) {
    TTransaction& t = list.emplace_back();
    t.Token = symbol;
    const std::string from = Text(tx, "from");
    t.Amount = Amount(tx, "value", 6);
    // Here the addresses are compared as the user wrote them, without the hexadecimal conversion
    // of ParseTron, and exactly, since letter case matters in Base58. A transfer to oneself counts
    // as sent.
    if (from != address) {
      t.Address = from;
    } else {
      t.Amount = -t.Amount;
      t.Address = Text(tx, "to");
    }
    t.Date = LocalTime(Int64(tx, "block_timestamp") / 1000);
    t.Hash = Text(tx, "transaction_id");
  }
  return list;
}

// An unset host stays empty instead of becoming a bare path, which is how WalletRequest recognises
// that there is nothing to ask.
std::string Path(const std::string& host, const std::string& path) {
  return host.empty() ? host : host + path;
}

}  // namespace

std::optional<TWalletRequest> WalletRequest(const TWalletSettings& settings, const std::string& symbol,
                                            const std::string& address) {
  // The address is the user's text: encoded, it cannot add to the query.
  const std::string a = UrlEncode(address);
  TWalletRequest request;
  request.Headers.push_back("Content-Type: application/json");
  if (symbol == "BTC") {
    request.URL = Path(settings.BitcoinURL, "/rawaddr/" + a);
  } else if (symbol == "LTC") {
    request.URL = Path(
        settings.LitecoinURL,
        "/api/v5/explorer/address/transaction-list?chainShortName=ltc&address=" + a + "&page=1&limit=100");
    request.Headers.push_back("Ok-Access-Key: " + settings.LitecoinAccessKey);
  } else if (symbol == "ETH") {
    request.URL =
        Path(settings.EthereumURL, "/api?module=account&action=txlist&address=" + a +
                                       "&startblock=0&endblock=99999999&page=1&offset=100&sort=desc&apikey=" +
                                       UrlEncode(settings.EthereumAPIKey));
  } else if (symbol == "USDT") {
    request.URL =
        Path(settings.EthereumURL, std::string("/api?module=account&action=tokentx&contractaddress=") +
                                       kEthereumUSDTContract + "&address=" + a +
                                       "&page=1&offset=100&startblock=0&endblock=99999999&sort=desc&apikey=" +
                                       UrlEncode(settings.EthereumAPIKey));
  } else if (symbol == "TRX") {
    request.URL = Path(settings.TronURL, "/v1/accounts/" + a + "/transactions");
  } else if (symbol == "TRON_USDT") {
    request.URL = Path(settings.TronURL,
                       "/v1/accounts/" + a + "/transactions/trc20/?contract_address=" + kTronUSDTContract);
  }
  // The URL is empty for an unset host and also for a symbol that no branch above knows.
  if (request.URL.empty()) return std::nullopt;
  return request;
}

TTransactions ParseWalletTransactions(const std::string& symbol, const std::string& address,
                                      const std::string& reply) {
  json document;
  try {
    document = json::parse(reply);
  } catch (const json::exception& e) {
    RaiseReply(JsonErrorText(e));
  }
  if (symbol == "BTC") return ParseBitcoin(document);
  if (symbol == "LTC") return ParseLitecoin(document);
  // Tested before `result` is read, so a reply with another status gives an empty list whatever
  // `result` holds.
  if (symbol == "ETH" && Text(document, "status") != "1") return {};
  if (symbol == "ETH") return ParseEthereum(document, "ETH", 18, address);
  if (symbol == "USDT") return ParseEthereum(document, "USDT", 6, address);
  if (symbol == "TRX") return ParseTron(document, symbol, address);
  if (symbol == "TRON_USDT") return ParseTronUSDT(document, symbol, address);
  return {};
}

TWalletClient::TWalletClient(TWalletSettings settings, TWalletReports reports)
    : FSettings(std::move(settings)),
      FReports(std::move(reports)),
      FOperationQueue(std::make_unique<TOperationQueue>(kWalletConcurrentRequests)) {
  // The client comes with the core at start: the TRON conversion is checked once then.
  CheckTronBase58();
}

TWalletClient::~TWalletClient() = default;

void TWalletClient::GetTransactions(const std::string& address, const std::string& symbol) {
  const std::optional<TWalletRequest> request = WalletRequest(FSettings, symbol, address);
  // Noted before the operation is queued, because its completion reports only if this entry still
  // matches.
  FAsked[symbol] = address;
  // The screen that asked waits for an answer: one that cannot be asked ends its wait too.
  if (!request) {
    if (FReports.SetTxsFailed) FReports.SetTxsFailed(symbol, "no explorer for " + symbol);
    return;
  }
  // Both callbacks share these two: the operation fills one of them on the worker and the
  // completion reads them afterwards, with an empty error meaning success.
  auto list = std::make_shared<TTransactions>();
  auto error = std::make_shared<std::string>();
  FOperationQueue->AddOperation(
      [this, request = *request, symbol, address, list, error](TOperation& op) {
        try {
          *list = Fetch(request, symbol, address, op);
        } catch (const std::exception& e) {
          *error = e.what();
        }
      },
      [this, symbol, address, list, error](TOperation&) {
        // A slow reply for an address no longer shown replaces nothing.
        const auto asked = FAsked.find(symbol);
        // If address A and then B are asked for BTC, the answer for A ends here, whether list or
        // error. After Cancel no entry is left, so a late completion is dropped as well.
        if (asked == FAsked.end() || asked->second != address) return;
        if (error->empty()) {
          if (FReports.SetTxs) FReports.SetTxs(symbol, *list);
        } else if (FReports.SetTxsFailed) {
          FReports.SetTxsFailed(symbol, *error);
        }
      });
}

TTransactions TWalletClient::Fetch(const TWalletRequest& request, const std::string& symbol,
                                   const std::string& address, const TOperation& op) const {
  // Each call has its own client, so concurrent requests share only the settings, which are read
  // and not changed.
  TCurlHttpClient client;
  client.Protocols = "https";
  client.CAFile = FSettings.CAFile;
  client.Headers = request.Headers;
  client.TimeoutSeconds = kWalletTimeoutSeconds;
  client.MaxAnswerSize = kWalletMaxReplySize;
  const THttpAnswer answer = client.Get(request.URL, [&op] { return op.Terminated(); });
  // The explorers answer 401 with a readable body; it is read like 200.
  if (answer.Status != 200 && answer.Status != 401)
    RaiseError(std::to_string(answer.Status) + " " + answer.StatusText);
  // Parsing stays on the worker, and what it raises is caught there by the operation
  // GetTransactions queued and becomes the error text.
  return ParseWalletTransactions(symbol, address, answer.Body);
}

void TWalletClient::Cancel() {
  FOperationQueue->Cancel();
  // Without the entries, a completion that still arrives reports neither success nor failure,
  // unless the same address has been asked for again since.
  FAsked.clear();
}

int32_t TWalletClient::PendingRequests() const {
  return FOperationQueue->RunningCount() + FOperationQueue->WaitingCount();
}
