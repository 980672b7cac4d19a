// A POST body of the NFT web API's signed commands: the first byte picks the
// command and whether signatures are checked, the rest is the body. Either the
// command reaches the core or it raises one of the system's exceptions; the
// chain database stays closed, so a command that reads it raises too.
#include <string>

#include "../tests/webapi/WebApi.Nft.AppDouble.h"
#include "Blockchain.Core.h"
#include "FuzzSupport.h"
#include "Lib.Exceptions.h"
#include "Queries.Core.h"
#include "WebApi.Nft.h"

namespace {

const char* const kCommands[] = {"setwebhook/",   "bid",           "action/",       "transfer/",
                                 "payments/new/", "payments/buy/", "payments/pay/", "payments/confirm/",
                                 "unknown/"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TBlockchain blockchain;
  static TQueriesCore queries(blockchain);
  TFuzzInput input(data, size);
  const uint8_t choice = input.Byte();
  const TBytes body = input.Rest();
  TNftAppCoreDouble core;
  core.AccountID = 4;
  TWebApiNft api(blockchain, queries, core,
                 [](const std::string&, const std::string& sign, const std::string&) {
                   if (sign != "ok") throw Exception("invalid sign");
                 });
  api.SignRequire = (choice & 0x80) != 0;
  try {
    api.DoMethod(kCommands[(choice & 0x7F) % std::size(kCommands)], std::string(body.begin(), body.end()));
  } catch (const Exception&) {
  }
  return 0;
}
