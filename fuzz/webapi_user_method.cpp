// A body of the web-user service ("/api/user/<method>"): the first byte picks
// the method, the rest is the body. The service is enabled with key import and
// export allowed; the chain database stays closed, so whatever reaches it
// raises. Every input either answers or raises one of the system's exceptions.
#include <string>

#include "../tests/support/AppCoreDouble.h"
#include "Accounts.CredentialStore.h"
#include "Blockchain.Core.h"
#include "FuzzSupport.h"
#include "Lib.Exceptions.h"
#include "Lib.HTTPContent.h"
#include "Lib.HttpClient.h"
#include "Lib.PlainMainLoop.h"
#include "Queries.Core.h"
#include "WebApi.Access.h"

namespace {

const char* const kMethods[] = {"version",         "create",      "login",    "info",
                                "pkey/export",     "pkey/import", "transfer", "transfer/status",
                                "transfer/view",   "balance",     "pay",      "staking/stake",
                                "staking/unstake", "pkey/check",  "unknown"};

class TFixedSecret : public ICredentialStore {
 public:
  std::string KeyFileSecret() override { return std::string(64, '5'); }
};

// Made once: the service and what it borrows live for the whole run.
TWebAccessCore& Service() {
  static TFuzzFolder folder;
  static TPlainMainLoop loop;
  static TBlockchain blockchain;
  static TQueriesCore queries(blockchain);
  static TAppCoreDouble core;
  static TFixedSecret secret;
  static TCurlHttpClient http;
  static TWebAccessCore service(blockchain, queries, core, secret, http, [] { return TBytes{1}; });
  static const bool switched = [] {
    service.DoSwitchNetwork("devnet", folder.File("net"),
                            nlohmann::json::parse(R"({"webuser":{"enabled":true,"rw_pkey":true}})"));
    service.BlocksReceived();
    return true;
  }();
  (void)switched;
  return service;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  const char* method = kMethods[input.Byte() % std::size(kMethods)];
  const TBytes body = input.Rest();
  Http::TResponse response;
  try {
    Service().DoMethod(method, std::string(body.begin(), body.end()), response);
  } catch (const Exception&) {
  }
  return 0;
}
