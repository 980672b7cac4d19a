// The "data" object of a signed treasury or payments command, as the router
// hands it on: the first byte picks the handler and method, the rest is the
// JSON text. Either the command reaches the core or it raises one of the
// system's exceptions or the JSON library's; the chain database is empty.
#include <string>

#include "../tests/support/AppCoreDouble.h"
#include "Blockchain.Core.h"
#include "FuzzSupport.h"
#include "Lib.Exceptions.h"
#include "Queries.Core.h"
#include "WebApi.Core.Replay.h"
#include "WebApi.Payments.h"
#include "WebApi.Treasury.h"

namespace {

const char* const kMethods[] = {"mint", "burn", "new", "setwebhook", "other"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzFolder folder;
  static TBlockchain blockchain;
  static TQueriesCore queries(blockchain);
  static TAppCoreDouble core;
  static TReplayStore usedPayments;
  static TWebApiTreasury treasury(blockchain, queries, core, usedPayments);
  static TWebApiPayments payments(blockchain, queries, core);
  if (!blockchain.Opened()) {
    blockchain.Open("testnet", folder.File("data"), nullptr);
    usedPayments.Open(folder.File(""));
  }

  TFuzzInput input(data, size);
  const uint8_t choice = input.Byte();
  const TBytes text = input.Rest();
  // Read as the router reads a body.
  TJSON json;
  try {
    json = ParseRequestJSON(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  } catch (const EConvertError&) {
    return 0;
  }
  const std::string method = kMethods[(choice & 0x7F) % std::size(kMethods)];
  try {
    if ((choice & 0x80) != 0)
      payments.DoMethod("shop", method, json);
    else
      treasury.DoMethod(method, json);
  } catch (const Exception&) {
  } catch (const nlohmann::json::exception&) {
  }
  return 0;
}
