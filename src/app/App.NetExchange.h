#pragma once
// The application core's view of the networking facade: the operations it
// calls, and how the facade is made. The real facade is plugged in through
// TNetExchangeFactory; tests give a recording double.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Lib.Stream.h"

class TBlockchain;
class TContractCore;
class TNetRating;

class INetExchange {
 public:
  // Stops networking; waits for the chain database's monitor before the node
  // core goes.
  virtual ~INetExchange() = default;
  // Moves networking to the network; `jsConfig` may be null; `downloadPath` is
  // the snapshot download folder. Raises what the node core raises (a panic of
  // code 4 when the node's server cannot start).
  virtual void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig,
                               const std::string& downloadPath) = 0;
  // Returns once an import of received blocks that runs on a thread of its own
  // has ended; its end is forgotten. A switch calls it before the chains close.
  virtual void EndImport() = 0;
  virtual void DoSetConnected(bool active) = 0;
  virtual void SetAccount(int64_t accountID) = 0;
  virtual void DropConnections() = 0;
  // Keeps the signed requests for the current server and sends them when the
  // connection to it is up, also when it comes up only later.
  virtual void SendUnconfirmedTransactions(const std::vector<TBytes>& transactions) = 0;
  virtual std::string GetExternalAddress() = 0;
  virtual std::string GetServerAddress() = 0;
  virtual std::string GetNetServers() = 0;
  // Whether no server is known but this node: its chain is on no other.
  virtual bool IsOnlyServer() = 0;
  virtual std::string GetNetServices() = 0;
  virtual std::string GetNetClients() = 0;
  // Starts the chain snapshot download.
  virtual void DoDownload() = 0;
  // Only while the snapshot download runs: aborts it and unpacks `dataPath`.
  virtual void Unzip(const std::string& dataPath) = 0;
  // The orderly stop, before the facade goes (its destructor runs no request):
  // runs the batch the server holds. Returns, by digest, each request of it
  // that could not be committed, with its refusal; its senders elsewhere were
  // told so.
  virtual std::vector<std::pair<std::string, std::string>> Stop() = 0;
  // Gives up the batch the server holds without running it (the chain is
  // damaged or the node panics); answers as Stop, with `reason` in each refusal.
  virtual std::vector<std::pair<std::string, std::string>> RefuseHeld(const std::string& reason) = 0;

  // Set by the core: a request this node's server refused, by the digest of its
  // request bytes (TExecutedRequests::DigestOf) and with the refusal's text.
  // Only where this node executes the requests; a client hears nothing.
  std::function<void(const std::string& digest, const std::string& refusal)> OnRequestRefused;
  // Set by the core: requests processed, executed or refused (after
  // OnRequestRefused of the refused ones), by digest: those of a batch this
  // node executed, and those it sent that its server saw through.
  std::function<void(const std::vector<std::string>& digests)> OnRequestsProcessed;
  // Set by the core: requests sent to a server that gave up the role before it
  // saw them through, by digest; whether they were executed is not known.
  std::function<void(const std::vector<std::string>& digests)> OnRequestsUnconfirmed;
};

// Makes the facade on the main thread; the three arguments are borrowed and
// outlive it. The facade reports through the process-wide IAppCore and IUI.
using TNetExchangeFactory = std::function<std::unique_ptr<INetExchange>(
    TBlockchain& blockchain, TContractCore& contractCore, TNetRating& netRating)>;
