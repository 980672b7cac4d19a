// Bodies of signed commands through the router: the body is read, its "data"
// member's signed text taken out, and every failure answered as a 200 error
// reply; nothing may escape or crash.
#include <cstdlib>

#include "../tests/webapi/WebAccessStub.h"
#include "Blockchain.Core.h"
#include "FuzzSupport.h"
#include "Queries.Core.h"
#include "WebApi.Core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TBlockchain blockchain;
  static TQueriesCore queries(blockchain);
  static TWebAccessStub webAccess;
  static TAppCoreDouble appCore;
  static TWebApiCore api(blockchain, queries, webAccess, appCore);
  static const bool withContract = [] {
    // An echo in place of the game handler: the chain stays closed here.
    api.Contracts.clear();
    api.Contracts.push_back({"zuduzaridu", TWebApiCore::TContractKey::Zuduzaridu,
                             [](const std::string&, const TJSON& data) { return JSONText(data); }});
    api.DoSwitchNetwork("fuzz", "", nlohmann::json::parse(R"({"data":{"sign_require":false}})"));
    return true;
  }();
  (void)withContract;
  Http::TRequest request;
  request.Method = "POST";
  request.Resource = size % 2 ? "/api/contract/zuduzaridu/start" : "/api/transfer?token=ABC&amount=1";
  request.Content.assign(data, data + size);
  Http::TResponse response;
  if (!api.DoRequest(request, response) || response.ResultCode != 200) std::abort();
  return 0;
}
