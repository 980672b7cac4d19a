/*
 * Lists a merchant's settled invoices and turns its commands into a new invoice or a webhook
 * setting. Both entry points resolve the merchant's name to a contract ID and parse the request
 * with SetQuery before testing its route. NewInvoice checks the whole request first and only then
 * sends the invoice through AppCore.
 */
#include "WebApi.Payments.h"

#include "App.Intf.h"
#include "Lib.Types.h"
#include "Queries.Core.h"
#include "Smartcontract.Storage.Payments.h"
#include "Transaction.Types.Storage.h"

namespace {

constexpr char kMerchantURIPrefix[] = "system://payments/";

TJSON PaymentStatusText(uint8_t status) { return PaymentStatusToStr(status); }

}  // namespace

TWebApiPayments::TWebApiPayments(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore)
    : TWebApiContract(blockchain, queriesCore), AppCore(appCore) {}

std::string TWebApiPayments::DoGet(const std::string& name, const std::string& rest) {
  SetQuery(rest);
  if (!Query.Route("pay")) UnknownRequest(rest);
  return SettledPayments(MerchantID(name), nullptr, PaymentStatusText);
}

std::string TWebApiPayments::DoMethod(const std::string& name, const std::string& method, const TJSON& data) {
  // Resolved even for "setwebhook", which does not use the ID, so that an unknown merchant raises
  // before a command runs.
  const int64_t contractID = MerchantID(name);
  SetQuery(method);
  if (Query.Route("new"))
    NewInvoice(contractID, data);
  else if (Query.Route("setwebhook"))
    AppCore.SetPaymentsWebhook(data.at("url").get<std::string>(), name);
  else
    UnknownMethod(method);
  return "";
}

int64_t TWebApiPayments::MerchantID(const std::string& name) { return ContractID(kMerchantURIPrefix + name); }

void TWebApiPayments::NewInvoice(int64_t contractID, const TJSON& data) {
  const int32_t payer = ResolveAccount(data, "accountfrom", "addressfrom");
  const int32_t receiver = ResolveAccount(data, "accountto", "addressto");
  const long double amount = data.at("amount").get<long double>();
  const std::string token = TokenSymbolOf(data);
  Require(QueriesCore.Tokens().GetBySymbol(token).ID != 0, "unknown symbol");
  // ResolveAccount gives 0 for an unknown address. Both zero checks come before the comparison, or
  // two unknown addresses would be reported as "yourself".
  Require(payer != 0, "unknown account from");
  Require(receiver != 0, "unknown account to");
  Require(payer != receiver, "yourself");
  Require(amount > 0, "invalid amount");
  TDataPayment invoice;
  invoice.ContractID = static_cast<int32_t>(contractID);
  invoice.Payment = Int32Of(data, "payment");
  invoice.FromClientID = payer;
  invoice.ToClientID = receiver;
  invoice.TokenSymbol = token;
  invoice.Amount = amount;
  // Each invoice gets a newly generated address of its own.
  invoice.ClientAddress = TAddress::GenerateNew();
  AppCore.DoContract(NewIdentity(), kPaymentsContractURI, "DoNew", invoice.Format());
}

int32_t TWebApiPayments::ResolveAccount(const TJSON& data, const std::string& accountKey,
                                        const std::string& addressKey) {
  // A given account number is returned without a lookup, and it wins when the address is present
  // too.
  if (data.contains(accountKey)) return Int32Of(data, accountKey);
  Require(data.contains(addressKey), accountKey + " or " + addressKey + " not found");
  return QueriesCore.Account().GetByAddress(data.at(addressKey).get<std::string>());
}
