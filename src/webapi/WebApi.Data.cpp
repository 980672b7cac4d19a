#include "WebApi.Data.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Lib.HTTPContent.h"
#include "Lib.Text.h"
#include "Lib.Types.h"
#include "Queries.Core.h"
#include "WebApi.ContractsResult.h"
#include "WebApi.SlicedReply.h"

namespace {

constexpr char kDefaultDataKeyFileName[] = "data.pub";
// Containers a request body may nest.
constexpr size_t kMaxRequestDepth = 64;

struct THolder {
  int64_t AccountID;
  std::string Email;
  std::string Address;
  TAmount Balance;
};

// "account;email;address;amount", then one line per holder with a balance,
// largest first, each after a line feed.
std::string BalancesCSV(TBlockchain& db, const std::string& token) {
  TOwnedTokenChain& owned = *db.OwnedTokenChain();
  TStateTokenChain& balances = *db.StateTokenChain();
  TStateAccountChain& states = *db.StateAccountChain();
  TDetailAccountChain& details = *db.DetailAccountChain();
  TAddressAccountChain& addresses = *db.AddressAccountChain();
  // One open of each file for the whole walk instead of one per read.
  const TDefer holds[] = {owned.OpenDefer(), balances.OpenDefer(), states.OpenDefer(), details.OpenDefer(),
                          addresses.OpenDefer()};

  const TIcoChain::TBlock ico = db.IcoChain()->GetBySymbol(token);
  Require(ico.ID != 0, "unknown token");

  std::vector<THolder> holders;
  for (const auto& holding : owned) {
    if (holding.Data.IcoID != ico.ID) continue;
    const TAmount balance = balances.Get(holding.ID).Data.Amount;
    if (balance == 0) continue;
    const auto state = states.Get(holding.Data.OwnerID).Data;
    holders.push_back({holding.Data.OwnerID, details.Get(state.LastAccount).Data.Email.ToString(),
                       addresses.Get(state.LastAddress).Data.Address.ToString(), balance});
  }
  // Sorting positions keeps the rows' texts in place.
  std::vector<size_t> order(holders.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&holders](size_t a, size_t b) { return holders[a].Balance > holders[b].Balance; });

  std::string csv = "account;email;address;amount";
  for (const size_t i : order) {
    const THolder& holder = holders[i];
    csv += '\n';
    csv += std::to_string(holder.AccountID);
    csv += ';';
    csv += holder.Email;
    csv += ';';
    csv += holder.Address;
    csv += ';';
    csv += TAmountHelper::ToString(holder.Balance, ico.Data.Decimals, '.');
  }
  return csv;
}

// The member `name` of `object`, as the JSON library of the signed commands
// reports a missing one.
const TJSON& Member(const TJSON& object, const std::string& name) {
  const auto found = object.find(name);
  if (found == object.end()) RaiseError("Value '" + name + "' not found");
  return *found;
}

const TJSON& ObjectMember(const TJSON& object, const std::string& name) {
  const TJSON& value = Member(object, name);
  if (!value.is_object()) throw EConvertError("Value '" + name + "' is not an object");
  return value;
}

const std::string& TextMember(const TJSON& object, const std::string& name) {
  const TJSON& value = Member(object, name);
  if (!value.is_string()) throw EConvertError("Value '" + name + "' is not a text");
  return value.get_ref<const std::string&>();
}

int64_t IntegerMember(const TJSON& object, const std::string& name) {
  const TJSON& value = Member(object, name);
  if (value.is_number_integer() && !(value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX))
    return value.get<int64_t>();
  throw EConvertError("Value '" + name + "' is not an integer");
}

// Builds the value of a request body keeping every fractional number's text,
// so that the signed member is written back exactly as the signer wrote it.
class TRequestReader final : public nlohmann::json_sax<TJSON> {
 public:
  TJSON Root;

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t, const string_t& text) override { return Put(JSONNumber(text)); }
  bool string(string_t& value) override { return Put(value); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(TJSON::object()); }
  bool key(string_t& value) override {
    FKey = value;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(TJSON::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    throw EConvertError(e.what());
  }

 private:
  // Values go into the innermost open container; only that one grows, so the
  // pointers to the open ones stay valid.
  TJSON* Place(TJSON value) {
    if (FOpen.empty()) return &(Root = std::move(value));
    TJSON& container = *FOpen.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    return &(container[FKey] = std::move(value));
  }
  bool Put(TJSON value) {
    Place(std::move(value));
    return true;
  }
  bool Open(TJSON container) {
    // The writer of the signed text recurses once per level.
    if (FOpen.size() >= kMaxRequestDepth) throw EConvertError("JSON nested too deeply");
    FOpen.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    FOpen.pop_back();
    return true;
  }

  std::vector<TJSON*> FOpen;
  std::string FKey;
};

TJSON ParseObject(const std::string& text) {
  TRequestReader reader;
  if (!TJSON::sax_parse(text, &reader)) throw EConvertError("invalid JSON");
  if (!reader.Root.is_object()) throw EConvertError("JSON object expected");
  return std::move(reader.Root);
}

}  // namespace

TWebApiData::TWebApiData(TBlockchain& blockchain, TQueriesCore& queriesCore, TVerifySign verifySign,
                         TSetDataWebhook setDataWebhook)
    : Blockchain(blockchain),
      QueriesCore(queriesCore),
      FVerifySign(std::move(verifySign)),
      FSetDataWebhook(std::move(setDataWebhook)) {}

void TWebApiData::DoSwitchNetwork(const std::string&, const nlohmann::json& config) {
  FDataSignRequire = true;
  FDataKeyFileName = kDefaultDataKeyFileName;
  if (!config.is_object()) return;
  const auto data = config.find("data");
  if (data == config.end() || !data->is_object()) return;
  // A setting of another type keeps the default: the check stays on.
  const auto signRequire = data->find("sign_require");
  if (signRequire != data->end() && signRequire->is_boolean()) FDataSignRequire = signRequire->get<bool>();
  const auto keyFile = data->find("key_file");
  if (keyFile != data->end() && keyFile->is_string()) FDataKeyFileName = keyFile->get<std::string>();
}

int64_t TWebApiData::ContractsResultIndex(const std::string& tail) {
  Query = TWebQuery(tail);
  if (!Query.Route("contracts_result")) RaiseError("unknown request '" + tail + "'");
  return Query.Value("index", int64_t{1});
}

std::string TWebApiData::DoGet(const std::string& tail) {
  return ContractsResultJSON(Blockchain, QueriesCore.Contracts(), ContractsResultIndex(tail));
}

void TWebApiData::DoGet(TResponse& response, TSlicedReplies& replies, const std::string& tail) {
  const auto writer =
      std::make_shared<TContractsResultWriter>(Blockchain, QueriesCore.Contracts(), ContractsResultIndex(tail));
  replies.Start(response, [writer](std::string& out, int64_t records) { return writer->WriteSlice(out, records); });
}

void TWebApiData::DoGetBalances(TResponse& response, const std::string& tail) {
  Query = TWebQuery(tail);
  const std::string token = Query.Value("token", std::string());
  const std::string csv = BalancesCSV(Blockchain, token);
  response.AddContentText(csv, "text/csv");
  // The token matched a stored symbol, so it is safe inside the header.
  response.Headers().AddValue("Content-Disposition", "filename=\"balance-" + LowerAscii(token) + ".csv\"");
}

std::string TWebApiData::DoMethod(const std::string& tail, const std::string& body) {
  const TJSON json = ParseObject(body);
  Query = TWebQuery(tail);
  if (!Query.Route("setwebhook/")) RaiseError("unknown method '" + tail + "'");
  const TJSON& data = ObjectMember(json, "data");
  const std::string& sign = TextMember(json, "sign");
  if (FDataSignRequire) {
    FVerifySign(JSONText(data, TJSONForm::Signing), sign, FDataKeyFileName);
  }
  FSetDataWebhook(TextMember(data, "url"), IntegerMember(data, "index"));
  return {};
}
