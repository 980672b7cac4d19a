/*
 * Answers requests for one token's holders and for the contract results feed, and carries out the
 * webhook command. The reading requests parse their tail into Query and then read the chains. The
 * command parses its body, has the signature checked under the settings left by the last
 * DoSwitchNetwork, and only then hands the address and index to the callback. The JSON helpers
 * raise on a missing or mistyped member, so the command never goes on with a half-read body.
 */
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

struct THolder {
  int64_t AccountID;
  std::string Email;
  std::string Address;
  TAmount Balance;
};

// "account;email;address;amount", then one line per holder with a balance,
// largest first, each after a line feed.
std::string BalancesCSV(TBlockchain& db, const std::string& token) {
  // One row is joined from five chains: the ID of a holding also finds its balance, its OwnerID
  // finds the account state, and the state's LastAccount and LastAddress find the email and the
  // address.
  TOwnedTokenChain& owned = *db.OwnedTokenChain();
  TStateTokenChain& balances = *db.StateTokenChain();
  TStateAccountChain& states = *db.StateAccountChain();
  TDetailAccountChain& details = *db.DetailAccountChain();
  TAddressAccountChain& addresses = *db.AddressAccountChain();
  // One open of each file for the whole walk instead of one per read.
  const TDefer holds[] = {owned.OpenDefer(), balances.OpenDefer(), states.OpenDefer(), details.OpenDefer(),
                          addresses.OpenDefer()};

  const TIcoChain::TBlock ico = db.IcoChain()->GetBySymbol(token);
  // An ID of 0 marks a symbol that was not found; the walk below must not start with it, since it
  // selects holdings by that ID.
  Require(ico.ID != 0, "unknown token");

  std::vector<THolder> holders;
  for (const auto& holding : owned) {
    if (holding.Data.IcoID != ico.ID) continue;
    const TAmount balance = balances.Get(holding.ID).Data.Amount;
    // Empty holdings are dropped before the owner's records are read, which spares three reads for
    // each of them.
    if (balance == 0) continue;
    const auto state = states.Get(holding.Data.OwnerID).Data;
    holders.push_back({holding.Data.OwnerID, details.Get(state.LastAccount).Data.Email.ToString(),
                       addresses.Get(state.LastAddress).Data.Address.ToString(), balance});
  }
  // Sorting positions keeps the rows' texts in place.
  std::vector<size_t> order(holders.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps equal balances in chain order: 5, 9, 5 at positions 0, 1, 2 give the
  // order 1, 0, 2.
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
  // The result points into the object, as do the results of ObjectMember and TextMember, so the
  // parsed document must outlive them.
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
  // The parser holds non-negative integers as unsigned, so the upper bound is tested before the
  // conversion: 9223372036854775807 passes, while 9223372036854775808 is refused instead of
  // turning negative. A number written as 1.0 is a float and is refused too.
  if (value.is_number_integer() && !(value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX))
    return value.get<int64_t>();
  throw EConvertError("Value '" + name + "' is not an integer");
}

TJSON ParseObject(const std::string& text) {
  TJSON json = ParseRequestJSON(text);
  // An array or a bare value is also valid JSON, but the member lookups that follow need an
  // object.
  if (!json.is_object()) throw EConvertError("JSON object expected");
  return json;
}

}  // namespace

TWebApiData::TWebApiData(TBlockchain& blockchain, TQueriesCore& queriesCore, TVerifySign verifySign,
                         TSetDataWebhook setDataWebhook)
    : Blockchain(blockchain),
      QueriesCore(queriesCore),
      FVerifySign(std::move(verifySign)),
      FSetDataWebhook(std::move(setDataWebhook)) {}

void TWebApiData::DoSwitchNetwork(const std::string&, const nlohmann::json& config) {
  // Both settings are reset before any early return, so a config without a "data" object gets the
  // defaults and not the values of the network before.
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
  // Query is replaced before the route is tested, so it describes this request even when the
  // request is refused.
  Query = TWebQuery(tail);
  if (!Query.Route("contracts_result")) RaiseError("unknown request '" + tail + "'");
  return Query.Value("index", int64_t{1});
}

std::string TWebApiData::DoGet(const std::string& tail) {
  return ContractsResultJSON(Blockchain, QueriesCore.Contracts(), ContractsResultIndex(tail));
}

void TWebApiData::DoGet(Http::TResponse& response, TSlicedReplies& replies, const std::string& tail) {
  // The writer is shared with the callback, which keeps it alive after this method returns, for as
  // long as slices are still asked for. A wrong tail raises here, before the response is handed to
  // replies.
  const auto writer = std::make_shared<TContractsResultWriter>(Blockchain, QueriesCore.Contracts(),
                                                               ContractsResultIndex(tail));
  replies.Start(response, [writer](std::string& out, const TSliceLimit& limit, bool whole) {
    return writer->WriteSlice(out, limit, whole);
  });
}

void TWebApiData::DoGetBalances(Http::TResponse& response, const std::string& tail) {
  Query = TWebQuery(tail);
  const std::string token = Query.Value("token", std::string());
  // Built in full before the response is touched, so an unknown token leaves no partial reply
  // behind.
  const std::string csv = BalancesCSV(Blockchain, token);
  response.AddContentText(csv, "text/csv");
  // The token matched a stored symbol, so it is safe inside the header.
  response.Headers().AddValue("Content-Disposition", "filename=\"balance-" + LowerAscii(token) + ".csv\"");
}

std::string TWebApiData::DoMethod(const std::string& tail, const std::string& body) {
  const TJSON json = ParseObject(body);
  Query = TWebQuery(tail);
  if (!Query.Route("setwebhook/")) RaiseError("unknown method '" + tail + "'");
  // Both references point into json, which lives to the end of the method. The signature must be
  // present as text even when the check is switched off.
  const TJSON& data = ObjectMember(json, "data");
  const std::string& sign = TextMember(json, "sign");
  if (FDataSignRequire) {
    // The signed text is taken from the raw body, not from the parsed json. A refused signature
    // has to raise, because nothing after this call looks at a result.
    FVerifySign(SignedDataText(body), sign, FDataKeyFileName);
  }
  // Both arguments are read before the call, so a missing address or a bad index raises without
  // changing the webhook.
  FSetDataWebhook(TextMember(data, "url"), IntegerMember(data, "index"));
  return {};
}
