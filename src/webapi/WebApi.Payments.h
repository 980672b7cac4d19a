#pragma once
// The API of the merchants' payment contracts ("system://payments/<name>"): a
// merchant's server bills one account for another through the payment contract
// and reads back which of its invoices were paid or declined. The router checked
// each command's signature against the merchant's own key file; the request goes
// out signed by the logged-in account.

#include <cstdint>
#include <string>

#include "WebApi.Contract.h"

class TWebApiPayments : public TWebApiContract {
 public:
  // The three are borrowed and must outlive the handler.
  TWebApiPayments(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore);

  // `rest` "pay…[?index=n]": the settled invoices of the merchant `name` from
  // block n on, then "index".
  std::string DoGet(const std::string& name, const std::string& rest);
  // "new" or "setwebhook" for the merchant `name`; the empty text for
  // {"success": true}.
  std::string DoMethod(const std::string& name, const std::string& method, const TJSON& data);

 private:
  // The merchant's contract ID; raises "unknown contract '%s'".
  int64_t MerchantID(const std::string& name);
  void NewInvoice(int64_t contractID, const TJSON& data);
  // The account `accountKey` names, else the account of the address `addressKey`
  // names (0 when unknown); the address is not read when the account key is there.
  int32_t ResolveAccount(const TJSON& data, const std::string& accountKey, const std::string& addressKey);

  IAppCore& AppCore;
};
