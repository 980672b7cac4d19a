#pragma once
// The node's web API service: owns the HTTP server, reads its settings at every
// network switch and routes each request under "/api/" to its handler on the
// main thread. Handlers return JSON text and raise on failure; every exception
// becomes a 200 reply {"success":false,"error":<message>}, logged under "api".
//
// It owns one handler per API domain and plugs each in through AddGet/AddPost
// (its place in the order tried is fixed by the prefix), Contracts, the method
// seams and OnSwitchNetwork.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lib.HTTPContent.h"
#include "Web.HTTPServer.h"
#include "WebApi.Core.Replay.h"
#include "WebApi.Intf.h"
#include "WebApi.ReadIndex.h"
#include "WebApi.SlicedReply.h"
#include "WebApi.Types.h"

class IAppCore;
class TBlockchain;
class TQueriesCore;
class TWebApiChains;
class TWebApiCoin;
class TWebApiDadorUzid;
class TWebApiData;
class TWebApiDice;
class TWebApiDuziVidudEver;
class TWebApiLotto;
class TWebApiNft;
class TWebApiPayments;
class TWebApiRoyalty;
class TWebApiStaking;
class TWebApiStorage;
class TWebApiTreasury;
class TWebApiZorizOdur;
class TWebApiZuduzaridu;

// The largest body of a signed command: a larger one is refused before it is
// read, so that no stranger's body holds the main thread for long.
constexpr size_t kMaxCommandBodySize = 64 * 1024;

class TWebApiCore final : public IWebApiCore {
 public:
  // What a route hands its handler: nothing, all of the target after the prefix
  // (query included), or the path after the prefix alone.
  enum class TArgument { None, ResourceRest, PathRest };
  using TGetHandler = std::function<std::string(const std::string& argument)>;
  using TPostHandler = std::function<std::string(const std::string& argument, const std::string& body)>;
  // A handler that writes the reply body into the response itself.
  using TOwnReplyHandler = std::function<void(const std::string& argument, Http::TResponse& response)>;
  using TDataMethod = std::function<std::string(const std::string& method, const TJSON& data)>;

  // The network's game key, or "zuduzaridu.pub" while data.sign_require holds.
  enum class TContractKey { Network, Zuduzaridu };
  struct TContract {
    std::string Name;
    TContractKey Key;
    TDataMethod Method;
  };

  // The four objects are borrowed and must outlive the service. The server is
  // not started here; every domain handler is created and its routes added.
  TWebApiCore(TBlockchain& blockchain, TQueriesCore& queriesCore, IWebAccessCore& webAccessCore,
              IAppCore& appCore);
  ~TWebApiCore() override;
  TWebApiCore(const TWebApiCore&) = delete;
  TWebApiCore& operator=(const TWebApiCore&) = delete;

  // Reads http.enabled, http.port, http.address (the address listened on, this machine's
  // own unless set), http.hosts (the names a request's Host may give beside the
  // server's own, Web.HostNames.h), http.max_connections, http.max_connections_per_address,
  // http.stream_least_rate (bytes a second), http.stream_rate_window (seconds) and data.sign_require (a null
  // `jsConfig` gives the defaults), starts or stops the server, opens the store of used signed commands in
  // `netDataPath` (where the key files are read too) and passes the switch on to OnSwitchNetwork.
  void DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                       const nlohmann::json& jsConfig) override;
  // Keeps the handlers that follow the chains up to date with a received batch.
  void BlocksReceived() override;
  // The server's request callback: true for every path under "/api/".
  bool DoRequest(Http::TRequest& request, Http::TResponse& response);

  // `prefix` must be one of the router's known prefixes for the method; a route
  // added twice replaces the first. A POST route is a signed command's: its
  // body is refused "request too large" beyond kMaxCommandBodySize.
  void AddGet(const std::string& prefix, TArgument argument, TGetHandler handler);
  void AddGet(const std::string& prefix, TArgument argument, TOwnReplyHandler handler);
  void AddPost(const std::string& prefix, TArgument argument, TPostHandler handler);

  // Signed commands (WebApi.Core.Sign.cpp).
  // Raises "invalid sign" unless `signBase64` is the signature of the UTF-8 `text`
  // by the key of the file `keyFileName`, read from the network's folder.
  void VerifySign(const std::string& text, const std::string& signBase64, const std::string& keyFileName);
  // VerifySign, then "sign already used" unless the signature is new; the
  // signature is kept as used. Every signed command passes here.
  void CheckSign(const std::string& text, const std::string& signBase64, const std::string& keyFileName);
  std::string DoTransfer(const std::string& body);
  std::string DoTransferByData(const std::string& body);
  std::string DoTreasury(const std::string& method, const std::string& body);
  std::string DoPayments(const std::string& rest, const std::string& body);
  std::string DoContract(const std::string& name, const std::string& method, const std::string& body);
  // The number in `data`'s member `accountName`, else the account of the address
  // in `addressName`; raises "account or address not found" when neither is there.
  int64_t AccountFromData(const TJSON& data, const std::string& accountName, const std::string& addressName);

  // Chain and node read replies (WebApi.Core.Read.cpp).
  std::string GetTransferCount();
  std::string GetTransactions(const std::string& rest);
  std::string GetTransaction(const std::string& rest);
  // The lists of every holding (account 0) are written a slice per main-loop
  // turn; the other replies at once.
  void GetAccount(const std::string& rest, Http::TResponse& response);
  std::string GetAccountTransactions(int64_t account, int64_t count, const std::string& token);
  std::string GetBalances(int64_t account, const std::string& token);
  std::string GetAccountInfo(const std::string& email);
  std::string CheckAddress(const std::string& rest);
  std::string GetNodeInfo();
  std::string GetInfoTotal();
  // 0 "indef", 1 "Windows" … 6 "Linux", any other number its decimal text.
  static std::string PlatformName(int64_t platform);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  THTTPCore HTTPCore;
  TWebQuery Query;  // the target of the request being handled
  // What the read replies look up instead of scanning; carried forward with
  // each block batch.
  TWebApiReadIndex ReadIndex{Blockchain};
  // The replies being written a slice per main-loop turn; stopped at every
  // network switch.
  TSlicedReplies SlicedReplies;
  std::string ContractKeyFileName;

  // The game-contract commands of "/api/contract/<name>/<method>".
  std::vector<TContract> Contracts;
  // DoMethod of the treasury and payments handlers, called once the command's
  // signature passed.
  TDataMethod TreasuryMethod;
  std::function<std::string(const std::string& contract, const std::string& method, const TJSON& data)>
      PaymentsMethod;
  // The staking statistics over every holding: adds "staking", "stakes_days"
  // and "stakes_months" to the platform totals.
  std::function<void(TJSON& reply)> StakeStatistics;
  // Handlers told of every switch, in the order added.
  std::vector<std::function<void(const std::string& networkName, const nlohmann::json& jsConfig)>>
      OnSwitchNetwork;

  // The domain handlers, created in this order and freed in the same order.
  std::unique_ptr<TWebApiCoin> WebApiCoin;
  std::unique_ptr<TWebApiDice> WebApiDice;
  std::unique_ptr<TWebApiDuziVidudEver> WebApiDuziVidudEver;
  std::unique_ptr<TWebApiDadorUzid> WebApiDadorUzid;
  std::unique_ptr<TWebApiLotto> WebApiLotto;
  std::unique_ptr<TWebApiZorizOdur> WebApiZorizOdur;
  std::unique_ptr<TWebApiData> WebApiData;
  std::unique_ptr<TWebApiChains> WebApiChains;
  std::unique_ptr<TWebApiTreasury> WebApiTreasury;
  std::unique_ptr<TWebApiPayments> WebApiPayments;
  std::unique_ptr<TWebApiRoyalty> WebApiRoyalty;
  std::unique_ptr<TWebApiNft> WebApiNft;
  std::unique_ptr<TWebApiStaking> WebApiStaking;
  std::unique_ptr<TWebApiStorage> WebApiStorage;
  std::unique_ptr<TWebApiZuduzaridu> WebApiZuduzaridu;

  const std::string& NetworkName() const { return FNetworkName; }
  bool HttpEnabled() const { return FHttpEnabled; }
  uint16_t HttpPort() const { return FHttpPort; }
  bool DataSignRequire() const { return FDataSignRequire; }

 private:
  struct TRoute {
    size_t Rank;
    std::string Prefix;
    TArgument Argument;
    std::function<void(const std::string& argument, const std::string& body, Http::TResponse& response)>
        Handler;
  };
  struct TSignedBody;
  // What the settings give of the HTTP server's address and bounds.
  struct THttpLimits {
    std::string Address = kDefaultHttpAddress;
    size_t MaxConnections = kDefaultMaxConnections;
    size_t MaxConnectionsPerAddress = kDefaultMaxConnectionsPerAddress;
    int64_t LeastStreamRate = kDefaultLeastStreamBytesPerSecond;
    uint32_t StreamRateWindow = kDefaultStreamRateWindowMs;
    std::vector<std::string> HostNames;
  };

  // The interface's CheckConfig reads the settings as a switch does.
  friend class IWebApiCore;
  void ReadSettings(const nlohmann::json& jsConfig);
  static void ReadSettings(const nlohmann::json& jsConfig, bool& httpEnabled, uint16_t& httpPort,
                           bool& dataSignRequire, THttpLimits& limits);
  void AddBuiltInRoutes();
  void CreateHandlers();
  void AddHandlerRoutes();
  // The parts of `text` between separators, empty ones included.
  static std::vector<std::string> SplitParts(const std::string& text, char separator = '/');
  static void AddRoute(std::vector<TRoute>& routes, const std::vector<std::string>& order, TRoute route);
  // Answers the error `message`, in which every path inside the network's
  // folder is cut to its plain file name: a client learns nothing of where the
  // node keeps its data. The log keeps the whole message.
  void ReplyError(const std::string& message, Http::TResponse& response);
  void Route(const std::vector<TRoute>& routes, const std::string& body, Http::TResponse& response);
  // Parses a signed body; with `keyFileName` also checks its signature and that
  // it was not accepted before.
  TSignedBody Parse(const std::string& body);
  void Check(const TSignedBody& signedBody, const std::string& keyFileName);
  static void LogData(const TSignedBody& signedBody);
  std::string KeyFilePath(const std::string& keyFileName) const;
  void AddReadRoutes();
  // The address text of the account's newest address record; empty for none.
  std::string AccountAddress(int64_t account);
  // Empty text: 0; a whole number: itself; else the account of that address.
  int64_t AccountFromText(const std::string& text);
  TJSON TransferToJSON(int64_t index);

  IWebAccessCore& WebAccessCore;
  IAppCore& AppCore;
  TReplayStore FReplay;
  std::vector<TRoute> FGetRoutes, FPostRoutes;
  std::string FNetworkName;
  std::string FNetDataPath;
  bool FHttpEnabled = false;
  uint16_t FHttpPort = 8080;
  std::string FHttpAddress = kDefaultHttpAddress;
  bool FDataSignRequire = true;
};
