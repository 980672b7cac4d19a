#pragma once
// The data domain of the local API: the holders of one token as CSV, the feed
// of contract results, and the signed command that sets the data webhook.
// Called on the main thread, one request at a time; every failure is raised
// for the router to answer.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "WebApi.Types.h"

class TBlockchain;
class TQueriesCore;
class TSlicedReplies;
namespace Http {
class TResponse;
}

class TWebApiData {
 public:
  // Receives the webhook command: the address and the master-chain block to
  // report from.
  using TSetDataWebhook = std::function<void(const std::string& url, int64_t masterIndex)>;

  // `blockchain` and `queriesCore` are borrowed and must outlive the object;
  // the webhook command passes `verifySign`, then goes to `setDataWebhook`.
  TWebApiData(TBlockchain& blockchain, TQueriesCore& queriesCore, TVerifySign verifySign,
              TSetDataWebhook setDataWebhook);
  TWebApiData(const TWebApiData&) = delete;
  TWebApiData& operator=(const TWebApiData&) = delete;

  // Resets the signature settings, then reads "data.sign_require" (true when
  // absent or null) and "data.key_file" ("data.pub" when absent) from `config`
  // when it is an object.
  void DoSwitchNetwork(const std::string& name, const nlohmann::json& config);
  // GET "/api/data/" behind its prefix: "contracts_result" with "index" (from 1)
  // gives the results feed; anything else raises "unknown request '<tail>'".
  std::string DoGet(const std::string& tail);
  // DoGet with the reply written into `response` a slice at a time by `replies`.
  void DoGet(Http::TResponse& response, TSlicedReplies& replies, const std::string& tail);
  // GET "/api/data/balances" behind its prefix: the CSV of the holders of the
  // query's "token", largest balance first, as the body of `response`, which
  // is left untouched when this raises ("unknown token").
  void DoGetBalances(Http::TResponse& response, const std::string& tail);
  // POST "/api/data/" behind its prefix: "setwebhook/" with the body
  // {"data":{"url":...,"index":...},"sign":...}. Returns the empty text.
  std::string DoMethod(const std::string& tail, const std::string& body);

  // The query of the request handled last.
  TWebQuery Query;

 private:
  // Reads the results feed's request into Query: its "index".
  int64_t ContractsResultIndex(const std::string& tail);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  TVerifySign FVerifySign;
  TSetDataWebhook FSetDataWebhook;
  bool FDataSignRequire = true;
  std::string FDataKeyFileName = "data.pub";
};
