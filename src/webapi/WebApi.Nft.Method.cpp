// The signed commands of the NFT web API and the settings they are checked with.

#include <limits>

#include <nlohmann/json.hpp>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Log.h"
#include "Lib.Types.h"
#include "WebApi.Nft.h"

namespace {

// The member `name` of `object`; nullptr when absent or null.
const TJSON* FindMember(const TJSON& object, const std::string& name) {
  // A JSON null counts as absent. The pointer leads into `object`, which must outlive it
  // unchanged.
  const auto found = object.find(name);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

const TJSON& Required(const TJSON& object, const std::string& name) {
  const TJSON* value = FindMember(object, name);
  if (value == nullptr) throw EConvertError("member '" + name + "' not found");
  return *value;
}

// A null `defaultValue` makes the member mandatory: `Required` then throws, so the dereference
// below is reached only with a default. A present member of the wrong type throws even when there
// is a default.
std::string Text(const TJSON& object, const std::string& name, const std::string* defaultValue = nullptr) {
  const TJSON* value = defaultValue ? FindMember(object, name) : &Required(object, name);
  if (value == nullptr) return *defaultValue;
  if (!value->is_string()) throw EConvertError("member '" + name + "' is not a text");
  return value->get<std::string>();
}

int64_t Integer(const TJSON& object, const std::string& name, const int64_t* defaultValue = nullptr) {
  const TJSON* value = defaultValue ? FindMember(object, name) : &Required(object, name);
  if (value == nullptr) return *defaultValue;
  // The parser keeps non-negative integers as unsigned, so 9223372036854775808 passes the first
  // test but does not fit `int64_t`; the second test refuses it. A number written as 5.0 is
  // refused as well.
  if (!value->is_number_integer() || (value->is_number_unsigned() && value->get<uint64_t>() > INT64_MAX))
    throw EConvertError("member '" + name + "' is not an integer");
  return value->get<int64_t>();
}

int32_t Integer32(const TJSON& object, const std::string& name) {
  const int64_t value = Integer(object, name);
  // Tested before the cast, which would turn 2147483648 into a negative number.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    throw EConvertError("member '" + name + "' is not a 32-bit integer");
  return int32_t(value);
}

long double Number(const TJSON& object, const std::string& name, const long double* defaultValue = nullptr) {
  const TJSON* value = defaultValue ? FindMember(object, name) : &Required(object, name);
  if (value == nullptr) return *defaultValue;
  if (!value->is_number()) throw EConvertError("member '" + name + "' is not a number");
  // Integers are accepted too, but they go through `double`, so whole numbers beyond 2^53 can be
  // rounded.
  return value->get<double>();
}

const std::string kEmpty;
const int64_t kZero = 0;
const long double kZeroAmount = 0;
const std::string kDefaultCurrency = "NUBX";

}  // namespace

void TWebApiNft::DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) {
  (void)networkName;
  // Both settings go back to their defaults first, so nothing of the previous network remains when
  // the new configuration leaves them out.
  SignRequire = true;
  KeyFile = "market.pub";
  ReadSignSettings(jsConfig, SignRequire, KeyFile);
}

// Changes only what the configuration names; without the section or the key file the caller's
// value stays. A key file that is not a text raises instead of falling back.
void TWebApiNft::ReadSignSettings(const nlohmann::json& jsConfig, bool& signRequire, std::string& keyFile) {
  if (!jsConfig.is_object()) return;
  signRequire = GetConfigBool(jsConfig, "marketplace.sign_require", signRequire);
  const auto market = jsConfig.find("marketplace");
  if (market == jsConfig.end() || !market->is_object()) return;
  const auto file = market->find("key_file");
  if (file == market->end() || file->is_null()) return;
  if (!file->is_string()) throw EConvertError("marketplace.key_file is not a text");
  keyFile = file->get<std::string>();
}

// Parses the body, checks the signature, logs the text and only then picks the command by its
// path, so a request that fails the check does not reach a command. A missing or mistyped member
// throws before the core is called. Success returns the empty text; failures leave as exceptions.
std::string TWebApiNft::DoMethod(const std::string& pathTail, const std::string& body) {
  const TJSON request = ParseRequestJSON(body);
  if (!request.is_object()) throw EConvertError("member 'data' not found");
  const TJSON& data = Required(request, "data");
  if (!data.is_object()) throw EConvertError("member 'data' is not an object");
  // The text as sent is signed, as on every other route.
  const std::string dataText = SignedDataText(body);
  // With signing switched off the `sign` member is not read and may be absent.
  if (SignRequire) VerifySign(dataText, Text(request, "sign"), KeyFile);
  ApiLog(LogExcerpt(dataText));

  const TWebQuery command(pathTail);
  if (command.Route("setwebhook/")) {
    AppCore.SetNftWebhook(Text(data, "url"));
  } else if (command.Route("bid")) {
    // Reading into locals first fixes which bad member is reported; C++ leaves the evaluation
    // order of call arguments open.
    const int64_t itemID = Integer(data, "item_id");
    const int64_t number = Integer(data, "number");
    const std::string currency = Text(data, "currency");
    const long double priceMin = Number(data, "price_min");
    const long double bonus = Number(data, "market_bonus");
    const std::string ref = Text(data, "ref", &kEmpty);
    AppCore.NftAddBid(itemID, number, currency, priceMin, bonus, Text(data, "auction_period"), ref);
  } else if (command.Route("action")) {
    const int64_t itemID = Integer(data, "item_id");
    const std::string action = Text(data, "action");
    if (action == "sale")
      AppCore.NftSale(itemID);
    else if (action == "cancel")
      AppCore.NftCancel(itemID);
    else
      RaiseError("unknown action '%s'", {action});
  } else if (command.Route("transfer")) {
    MarketContractID();
    const int64_t itemID = Integer(data, "item_id");
    const int64_t accountTo = Integer(data, "accountto", &kZero);
    // The account number wins and goes on as text, 42 as "42"; the address is read only when the
    // number is 0 or absent.
    std::string receiver = accountTo != 0 ? std::to_string(accountTo) : Text(data, "addressto", &kEmpty);
    if (receiver.empty()) RaiseError("unknown accountto");
    AppCore.NftTransfer(itemID, receiver);
  } else if (command.Route("payments/new/") || command.Route("payments/buy/")) {
    // Both paths lead to the same call. Receiver and owner are optional here: absent ones go to
    // the core as empty texts and zeros.
    const int32_t invoice = Integer32(data, "payment");
    const int64_t itemID = Integer(data, "item_id");
    const std::string addressTo = Text(data, "addressto", &kEmpty);
    const int64_t accountTo = Integer(data, "accountto", &kZero);
    const std::string currency = Text(data, "currency");
    const long double amount = Number(data, "amount");
    AppCore.NftBuy(invoice, itemID, addressTo, accountTo, Text(data, "address_owner", &kEmpty),
                   Integer(data, "account_owner", &kZero), currency, amount);
  } else if (command.Route("payments/pay/")) {
    const int32_t invoice = Integer32(data, "payment");
    const int64_t itemID = Integer(data, "item_id");
    const std::string addressTo = Text(data, "addressto", &kEmpty);
    const int64_t accountTo = Integer(data, "accountto", &kZero);
    const std::string currency = Text(data, "currency");
    AppCore.NftAddPayment(invoice, itemID, addressTo, accountTo, currency, Number(data, "amount"));
  } else if (command.Route("payments/confirm/")) {
    const int32_t invoice = Integer32(data, "payment");
    const std::string addressTo = Text(data, "addressto", &kEmpty);
    const int64_t accountTo = Integer(data, "accountto", &kZero);
    const std::string currency = Text(data, "currency", &kDefaultCurrency);
    // Confirming names no item, so the item ID is 0; currency and amount may be left out, unlike
    // in "payments/pay/".
    AppCore.NftAddPayment(invoice, 0, addressTo, accountTo, currency, Number(data, "amount", &kZeroAmount));
  } else {
    RaiseError("unknown method '%s'", {pathTail});
  }
  return {};
}
