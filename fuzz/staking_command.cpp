// A staking command's body as a client sends it: either it is refused with one
// of our exceptions, or the text handed to the signature check is exactly the
// body's "data" object, compact, which reads back as that object.
#include <cstdlib>

#include "../tests/support/AppCoreDouble.h"
#include "Blockchain.Core.h"
#include "FuzzSupport.h"
#include "Lib.Exceptions.h"
#include "Lib.Types.h"
#include "Queries.Core.h"
#include "WebApi.Staking.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TBlockchain blockchain;
  static TQueriesCore queries(blockchain);
  static TAppCoreDouble appCore;
  const std::string body(reinterpret_cast<const char*>(data), size);
  TWebApiStaking api(blockchain, queries, appCore,
                     [&](const std::string& text, const std::string&, const std::string&) {
                       if (RewriteJSON(text, TJSONForm::Signing) != text) std::abort();
                       const nlohmann::json signedData = nlohmann::json::parse(text);
                       if (signedData != nlohmann::json::parse(body).at("data")) std::abort();
                       RaiseError("invalid sign");
                     });
  try {
    api.DoMethod("stake", body);
  } catch (const Exception&) {
  }
  if (!appCore.Calls.empty()) std::abort();
  return 0;
}
