#pragma once
// What the application core calls of the local HTTP API and the custodial web
// access. Both are created once by the core and told every network switch.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Http {
class TResponse;
}

class IWebAccessCore {
 public:
  virtual ~IWebAccessCore() = default;
  // Reads the "webuser.*" settings of the network.
  virtual void DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                               const nlohmann::json& jsConfig) = 0;
  // Raises what DoSwitchNetwork would for `jsConfig`'s values, changing nothing.
  static void CheckConfig(const nlohmann::json& jsConfig);
  // Answers held transfer replies whose transactions are now in a block.
  virtual void BlocksReceived() = 0;
  // A request it sent that will not be executed, by its digest
  // (TExecutedRequests::DigestOf): a transfer reply held for it is answered
  // with the refusal.
  virtual void RequestRefused(const std::string& digest, const std::string& refusal) = 0;
  // POST "/api/user/<method>": the reply text, or empty when the service holds
  // `response` to send it later.
  virtual std::string DoMethod(const std::string& method, const std::string& body,
                               Http::TResponse& response) = 0;
};

class IWebApiCore {
 public:
  virtual ~IWebApiCore() = default;
  // Reads "http.enabled" and "http.port", passes the configuration on to the
  // handlers and starts or stops the HTTP server; the network's folder
  // `netDataPath` holds the key files of the signed commands.
  virtual void DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                               const nlohmann::json& jsConfig) = 0;
  // Raises what DoSwitchNetwork (and the handlers it passes the switch to)
  // would for `jsConfig`'s values, changing nothing.
  static void CheckConfig(const nlohmann::json& jsConfig);
  // A batch of blocks was added to the chains.
  virtual void BlocksReceived() = 0;
};
