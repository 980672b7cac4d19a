/*
 * Routes each HTTP request under "/api/" to a handler and turns whatever the handler returns or
 * raises into a JSON reply. The constructor fills two route tables, one for GET and one for POST,
 * which AddRoute keeps sorted by the fixed prefix lists below. DoSwitchNetwork must run before
 * anything is served: it reads the settings, starts or stops the server, opens the store of used
 * signatures and tells the domain handlers. For a request, DoRequest puts the decoded target in
 * the shared member Query, Route picks the first matching entry, and a wrapper built by AddGet or
 * AddPost writes the result. Exceptions end in ReplyError.
 */
#include "WebApi.Core.h"

#include <algorithm>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "Blockchain.Types.h"
#include "Lib.Assert.h"
#include "Lib.Exceptions.h"
#include "Lib.HTTPUtils.h"
#include "Lib.JsonErrors.h"
#include "Lib.Log.h"
#include "Web.HostNames.h"
#include "WebApi.Chains.h"
#include "WebApi.Coin.h"
#include "WebApi.DadorUzid.h"
#include "WebApi.Data.h"
#include "WebApi.Dice.h"
#include "WebApi.DuziVidudEver.h"
#include "WebApi.Lotto.h"
#include "WebApi.Nft.h"
#include "WebApi.Payments.h"
#include "WebApi.Royalty.h"
#include "WebApi.Staking.h"
#include "WebApi.Storage.h"
#include "WebApi.Treasury.h"
#include "WebApi.ZorizOdur.h"
#include "WebApi.Zuduzaridu.h"

namespace {

// The routes in the order tried; the first whose prefix matches takes the request.
const std::vector<std::string> kGetOrder = {
    "/api/v/",
    "/api/transactions/count/",
    "/api/transactions/",
    "/api/transaction/",
    "/api/account/",
    "/api/address/check/",
    "/api/node/",
    "/api/blocks/",
    "/api/chains/",
    "/api/royalty",
    "/api/contract/coin/",
    "/api/contract/dice/",
    "/api/contract/lotto/",
    "/api/contract/zuduzaridu/",
    "/api/contract/duzividudever/",
    "/api/contract/dadoruzid/",
    "/api/contract/zorizodur/",
    "/api/data/balances",
    "/api/data/",
    "/api/treasury/",
    "/api/payments/",
    "/api/staking/",
    "/api/nft/",
    "/api/storage/",
    "/api/getinfo/",
};
// No prefix here is the start of another, so the order does not change which route matches. The
// list still matters to AddRoute, which takes a route's rank from it and refuses a prefix it does
// not hold.
const std::vector<std::string> kPostOrder = {
    "/api/transfer",  "/api/treasury/", "/api/nft/",  "/api/data/",
    "/api/payments/", "/api/contract/", "/api/user/", "/api/staking/",
};

// Cuts out what the handler is given. For the target "/api/chains/abc?page=2" and the prefix
// "/api/chains/", ResourceRest yields "abc?page=2" and PathRest yields "abc".
std::string ArgumentOf(const TWebQuery& query, const std::string& prefix, TWebApiCore::TArgument argument) {
  switch (argument) {
    case TWebApiCore::TArgument::None: return {};
    case TWebApiCore::TArgument::ResourceRest: {
      std::string rest;
      query.Route(prefix, rest);
      return rest;
    }
    case TWebApiCore::TArgument::PathRest:
      // The size is compared first because substr raises out_of_range when it starts beyond the
      // end of the text.
      return query.Path.size() > prefix.size() ? query.Path.substr(prefix.size()) : std::string();
  }
  // Reached only with a value outside the three enumerators.
  return {};
}

// Finds `group`.`name` in the settings. A missing group, a group that is not an object, a missing
// member and an explicit null give nullptr alike, so writing null in the settings means the same
// as leaving the member out. The pointer leads into `object` and is good only while that lives
// unchanged.
const nlohmann::json* Member(const nlohmann::json& object, const char* group, const char* name) {
  const auto g = object.find(group);
  if (g == object.end() || !g->is_object()) return nullptr;
  const auto m = g->find(name);
  return m == g->end() || m->is_null() ? nullptr : &*m;
}

// The whole number "http.<name>" from `least` to `most`, or `fallback` when absent.
int64_t HttpSetting(const nlohmann::json& config, const char* name, int64_t least, int64_t most,
                    int64_t fallback) {
  const nlohmann::json* value = Member(config, "http", name);
  if (value == nullptr) return fallback;
  // Fractions such as 10.0 and numbers in quotes are refused, not converted. An unsigned value too
  // large for int64_t reads as negative here, and so falls below `least`, which is 0 or 1 for the
  // callers in ReadSettings.
  if (!value->is_number_integer() || value->get<int64_t>() < least || value->get<int64_t>() > most)
    throw EConvertError(std::string("invalid value \"http.") + name + "\"");
  return value->get<int64_t>();
}

}  // namespace

// The order of the three calls at the end is free of traps for the route lambdas, since they reach
// the handlers through `this` only when a request comes. The server is not started here, so no
// request can arrive before the tables are full.
TWebApiCore::TWebApiCore(TBlockchain& blockchain, TQueriesCore& queriesCore, IWebAccessCore& webAccessCore,
                         IAppCore& appCore)
    : Blockchain(blockchain), QueriesCore(queriesCore), WebAccessCore(webAccessCore), AppCore(appCore) {
  HTTPCore.FOnApiRequest = [this](Http::TRequest& request, Http::TResponse& response) {
    return DoRequest(request, response);
  };
  AddBuiltInRoutes();
  CreateHandlers();
  AddHandlerRoutes();
}

TWebApiCore::~TWebApiCore() {
  // The server is stopped first, so that no request reaches a handler already freed. Freeing the
  // handlers in the body, rather than leaving it to member destruction, means that FReplay, which
  // is declared after them and would go first, still exists while they are freed.
  HTTPCore.Stop();
  WebApiCoin.reset();
  WebApiDice.reset();
  WebApiDuziVidudEver.reset();
  WebApiDadorUzid.reset();
  WebApiLotto.reset();
  WebApiZorizOdur.reset();
  WebApiData.reset();
  WebApiChains.reset();
  WebApiTreasury.reset();
  WebApiPayments.reset();
  WebApiRoyalty.reset();
  WebApiNft.reset();
  WebApiStaking.reset();
  WebApiStorage.reset();
  WebApiZuduzaridu.reset();
}

void TWebApiCore::CreateHandlers() {
  // The handlers' own signed commands pass the router's check too, so that
  // each is accepted once like the router's.
  auto checkSign = [this](const std::string& text, const std::string& sign, const std::string& keyFileName) {
    CheckSign(text, sign, keyFileName);
  };
  WebApiCoin = std::make_unique<TWebApiCoin>(Blockchain, QueriesCore, AppCore);
  WebApiDice = std::make_unique<TWebApiDice>(Blockchain, QueriesCore, AppCore);
  WebApiDuziVidudEver = std::make_unique<TWebApiDuziVidudEver>(Blockchain, QueriesCore, AppCore);
  WebApiDadorUzid = std::make_unique<TWebApiDadorUzid>(Blockchain, QueriesCore, AppCore);
  WebApiLotto = std::make_unique<TWebApiLotto>(Blockchain, QueriesCore, AppCore);
  WebApiZorizOdur = std::make_unique<TWebApiZorizOdur>(Blockchain, QueriesCore, AppCore);
  // This handler is not given AppCore; it gets a function for the one call it needs, setting the
  // webhook.
  WebApiData = std::make_unique<TWebApiData>(
      Blockchain, QueriesCore, checkSign,
      [this](const std::string& url, int64_t masterIndex) { AppCore.SetDataWebhook(url, masterIndex); });
  WebApiChains = std::make_unique<TWebApiChains>(Blockchain);
  WebApiTreasury = std::make_unique<TWebApiTreasury>(Blockchain, QueriesCore, AppCore, FReplay);
  WebApiPayments = std::make_unique<TWebApiPayments>(Blockchain, QueriesCore, AppCore);
  WebApiRoyalty = std::make_unique<TWebApiRoyalty>(Blockchain, QueriesCore);
  WebApiNft = std::make_unique<TWebApiNft>(Blockchain, QueriesCore, AppCore, checkSign);
  WebApiStaking = std::make_unique<TWebApiStaking>(Blockchain, QueriesCore, AppCore, checkSign);
  WebApiStorage = std::make_unique<TWebApiStorage>(Blockchain, QueriesCore);
  WebApiZuduzaridu = std::make_unique<TWebApiZuduzaridu>(Blockchain, QueriesCore, AppCore);
}

void TWebApiCore::AddHandlerRoutes() {
  using enum TArgument;
  // An empty name asks for the list of chains, any other for one page of that chain. The page and
  // count come from the member Query, which DoRequest has set for this very request; "?page=3"
  // alone gives page 3 with 10 entries.
  AddGet("/api/chains/", PathRest, TGetHandler([this](const std::string& name) {
           if (name.empty()) return WebApiChains->GetChains();
           return WebApiChains->GetChain(name, Query.Value("page", int64_t{1}),
                                         Query.Value("count", int64_t{10}));
         }));
  // This route writes its own reply and is handed SlicedReplies, so that a long one can be spread
  // over several main-loop turns.
  AddGet("/api/royalty", ResourceRest,
         TOwnReplyHandler([this](const std::string& rest, Http::TResponse& response) {
           WebApiRoyalty->DoGet(response, SlicedReplies, rest);
         }));
  AddGet("/api/contract/coin/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiCoin->DoGet(rest); }));
  AddGet("/api/contract/dice/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiDice->DoGet(rest); }));
  AddGet("/api/contract/lotto/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiLotto->DoGet(rest); }));
  AddGet("/api/contract/zuduzaridu/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiZuduzaridu->DoGet(rest); }));
  AddGet("/api/contract/duzividudever/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiDuziVidudEver->DoGet(rest); }));
  AddGet("/api/contract/dadoruzid/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiDadorUzid->DoGet(rest); }));
  AddGet("/api/contract/zorizodur/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiZorizOdur->DoGet(rest); }));
  // The place of this call does not put the route ahead of "/api/data/"; its earlier entry in
  // kGetOrder does. Were the two swapped there, "/api/data/" would take the balances requests too.
  AddGet("/api/data/balances", ResourceRest,
         TOwnReplyHandler([this](const std::string& rest, Http::TResponse& response) {
           WebApiData->DoGetBalances(response, rest);
         }));
  AddGet("/api/data/", ResourceRest,
         TOwnReplyHandler([this](const std::string& rest, Http::TResponse& response) {
           WebApiData->DoGet(response, SlicedReplies, rest);
         }));
  AddGet("/api/treasury/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiTreasury->DoGet(rest); }));
  AddGet("/api/payments/", ResourceRest, TGetHandler([this](const std::string& rest) {
           const std::vector<std::string> parts = SplitParts(rest);
           // Exactly two parts are wanted: "a/b" passes, while "a" gives one part and "a/b/" gives
           // three, the last of them empty, and both are refused.
           Require(parts.size() == 2, "invalid payment request");
           return WebApiPayments->DoGet(parts[0], parts[1]);
         }));
  AddGet("/api/staking/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiStaking->DoGet(rest); }));
  AddGet("/api/nft/", ResourceRest,
         TOwnReplyHandler([this](const std::string& rest, Http::TResponse& response) {
           WebApiNft->DoGet(rest, response);
         }));
  AddGet("/api/storage/", ResourceRest,
         TGetHandler([this](const std::string& rest) { return WebApiStorage->DoGet(rest); }));

  // The body is handed over unparsed, here as for data and staking below. These three handlers
  // were given checkSign in CreateHandlers, whereas treasury, payments and contract commands go
  // through this class's own Do methods.
  AddPost("/api/nft/", ResourceRest, [this](const std::string& rest, const std::string& body) {
    return WebApiNft->DoMethod(rest, body);
  });
  TreasuryMethod = [this](const std::string& method, const TJSON& data) {
    return WebApiTreasury->DoMethod(method, data);
  };
  PaymentsMethod = [this](const std::string& contract, const std::string& method, const TJSON& data) {
    return WebApiPayments->DoMethod(contract, method, data);
  };
  AddPost("/api/data/", ResourceRest, [this](const std::string& rest, const std::string& body) {
    return WebApiData->DoMethod(rest, body);
  });
  AddPost("/api/staking/", ResourceRest, [this](const std::string& rest, const std::string& body) {
    return WebApiStaking->DoMethod(rest, body);
  });

  // The lambda keeps a reference to the owning unique_ptr member, not to the object in it, so it
  // looks up the handler at each call. `handler` must therefore be a member of this class: a local
  // pointer would be gone by the time a command comes.
  auto contract = [this](const char* name, TContractKey key, auto& handler) {
    Contracts.push_back({name, key, [&handler](const std::string& method, const TJSON& data) {
                           return handler->DoMethod(method, data);
                         }});
  };
  using enum TContractKey;
  contract("lotto", Network, WebApiLotto);
  contract("duzividudever", Network, WebApiDuziVidudEver);
  contract("dadoruzid", Network, WebApiDadorUzid);
  contract("zorizodur", Network, WebApiZorizOdur);
  // The only contract here with a key choice other than Network.
  contract("zuduzaridu", Zuduzaridu, WebApiZuduzaridu);
  contract("coin", Network, WebApiCoin);
  contract("dice", Network, WebApiDice);

  OnSwitchNetwork.push_back([this](const std::string& name, const nlohmann::json& jsConfig) {
    WebApiNft->DoSwitchNetwork(name, jsConfig);
  });
  OnSwitchNetwork.push_back([this](const std::string& name, const nlohmann::json& jsConfig) {
    WebApiData->DoSwitchNetwork(name, jsConfig);
  });
  // The staking handler takes a pointer, where null stands for settings that are not an object;
  // the two handlers above get the JSON value as it is.
  OnSwitchNetwork.push_back([this](const std::string& name, const nlohmann::json& jsConfig) {
    WebApiStaking->DoSwitchNetwork(name, jsConfig.is_object() ? &jsConfig : nullptr);
  });

  StakeStatistics = [this](TJSON& reply) {
    const TStakeStatistics statistics = WebApiStaking->StakeStatistics();
    // The assignment gives back a reference to the new "staking" object inside `reply`, and the
    // summary goes there. The tables go next to it, at the top level of `reply`.
    statistics.AddSummary(reply["staking"] = TJSON::object());
    statistics.AddTables(reply);
  };
}

// The kept indexes read only the blocks of the batch.
void TWebApiCore::BlocksReceived() {
  ReadIndex.BlocksReceived();
  WebApiRoyalty->BlocksReceived();
}

// Adds the routes that need no domain handler, which is why it can run before CreateHandlers.
void TWebApiCore::AddBuiltInRoutes() {
  using enum TArgument;
  AddGet("/api/v/", None,
         TGetHandler([](const std::string&) { return std::string("{\"version\":\"1.0\"}"); }));
  AddReadRoutes();
  AddGet("/api/blocks/", None,
         TGetHandler([](const std::string&) { return std::string("{\"blocks\":\"none\"}"); }));

  AddPost("/api/transfer", None,
          [this](const std::string&, const std::string& body) { return DoTransfer(body); });
  AddPost("/api/treasury/", ResourceRest,
          [this](const std::string& rest, const std::string& body) { return DoTreasury(rest, body); });
  AddPost("/api/payments/", ResourceRest,
          [this](const std::string& rest, const std::string& body) { return DoPayments(rest, body); });
  AddPost("/api/contract/", ResourceRest, [this](const std::string& rest, const std::string& body) {
    const std::vector<std::string> parts = SplitParts(rest);
    // The name and the method of the contract: "dice/roll" gives "dice" and "roll", and any other
    // number of parts is refused before the body is looked at.
    Require(parts.size() == 2, "bad request");
    return DoContract(parts[0], parts[1], body);
  });
  // The web-user service may hold the reply; an empty text goes out as it is.
  AddRoute(FPostRoutes, kPostOrder,
           {0, "/api/user/", ResourceRest,
            [this](const std::string& rest, const std::string& body, Http::TResponse& response) {
              // Set before the call, because DoMethod is given the response too, and a result it
              // sets there must not be overwritten with OK afterwards. The route goes straight to
              // AddRoute because an AddPost handler gets no response and its empty text is turned
              // into the success reply.
              response.SetResultOK();
              response.AddContentJson(WebAccessCore.DoMethod(rest, body, response));
            }});
}

// The result has one part more than there are separators, so it is never empty: "a//b" gives "a",
// "" and "b", and an empty text gives one empty part. Callers can test the number of parts and
// then index them.
std::vector<std::string> TWebApiCore::SplitParts(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Keeps `routes` sorted by rank, the index of the prefix in `order`, whatever the order of the
// calls. "/api/data/balances" has rank 17 and "/api/data/" rank 18, so the narrower prefix is
// tried first even if it is added last.
void TWebApiCore::AddRoute(std::vector<TRoute>& routes, const std::vector<std::string>& order, TRoute route) {
  const auto at = std::find(order.begin(), order.end(), route.Prefix);
  // An unlisted prefix would otherwise get the rank order.size(), the same for every unlisted one,
  // and each would then push out the one before it.
  Assert(at != order.end(), "unknown API route " + route.Prefix);
  route.Rank = static_cast<size_t>(at - order.begin());
  // Ranks are unique after this, so a route added again replaces the old one instead of standing
  // unreachable behind it.
  std::erase_if(routes, [&route](const TRoute& r) { return r.Rank == route.Rank; });
  const auto place =
      std::find_if(routes.begin(), routes.end(), [&route](const TRoute& r) { return r.Rank > route.Rank; });
  routes.insert(place, std::move(route));
}

void TWebApiCore::AddGet(const std::string& prefix, TArgument argument, TGetHandler handler) {
  AddRoute(FGetRoutes, kGetOrder,
           {0, prefix, argument,
            [handler = std::move(handler)](const std::string& argument, const std::string&,
                                           Http::TResponse& response) {
              // The handler runs before the response is touched, so when it raises, ReplyError
              // starts from a response this wrapper has not written to.
              const std::string text = handler(argument);
              response.SetResultOK();
              response.AddContentJson(text);
            }});
}

void TWebApiCore::AddGet(const std::string& prefix, TArgument argument, TOwnReplyHandler handler) {
  AddRoute(FGetRoutes, kGetOrder,
           {0, prefix, argument,
            [handler = std::move(handler)](const std::string& argument, const std::string&,
                                           Http::TResponse& response) {
              // The result is set first because this kind of handler writes the body itself and
              // may do so over later turns; nothing is added after it returns.
              response.SetResultOK();
              handler(argument, response);
            }});
}

void TWebApiCore::AddPost(const std::string& prefix, TArgument argument, TPostHandler handler) {
  AddRoute(FPostRoutes, kPostOrder,
           {0, prefix, argument,
            [handler = std::move(handler)](const std::string& argument, const std::string& body,
                                           Http::TResponse& response) {
              // The limit is inclusive: 65536 bytes pass, 65537 do not. It is tested before the
              // handler sees the body, so an oversized one is never parsed.
              Require(body.size() <= kMaxCommandBodySize, "request too large");
              const std::string text = handler(argument, body);
              response.SetResultOK();
              // A command with nothing to report returns an empty text, and the client still gets
              // the success JSON.
              response.AddContentJson(text.empty() ? SuccessJSON() : text);
            }});
}

void TWebApiCore::DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                                  const nlohmann::json& jsConfig) {
  // A reply half written from the chains of the network left behind is not finished.
  SlicedReplies.Stop("network switched");
  // Ends the royalty handler's work on the old network while FNetworkName and FNetDataPath still
  // name that network.
  WebApiRoyalty->EndSession();
  FNetworkName = networkName;
  FNetDataPath = netDataPath;
  // Back to the defaults before the settings are read, since ReadSettings leaves a value alone
  // when its setting is absent. Without this a network with no "http.port" would take over the
  // port of the one before it.
  FHttpEnabled = false;
  FHttpPort = 8080;
  ReadSettings(jsConfig);
  if (FHttpEnabled)
    HTTPCore.Start(FHttpPort, FHttpAddress);
  else
    HTTPCore.Stop();
  // For example "testnet" gives "lotto_testnet.pub". Other networks have no such key file, and the
  // name is cleared so that the last network's key is not carried over.
  if (networkName == "devnet" || networkName == "testnet" || networkName == "mainnet")
    ContractKeyFileName = "lotto_" + networkName + ".pub";
  else
    ContractKeyFileName.clear();
  try {
    FReplay.Open(netDataPath);
  } catch (const std::exception& e) {
    // The rest of the node works on; signed commands stay refused until the
    // file is mended, rather than forgetting which were run.
    ApiLog(std::string("signed commands refused: ") + e.what());
  }
  // Comes last, so the handlers are told only after the name, the folder, the settings and the key
  // file name are those of the new network.
  for (const auto& handler : OnSwitchNetwork) handler(networkName, jsConfig);
}

void TWebApiCore::ReadSettings(const nlohmann::json& jsConfig) {
  // Reset for the same reason as the port: an absent setting keeps the value passed in. `limits`
  // is a fresh object, so its fields start from their defaults as well.
  FDataSignRequire = true;
  THttpLimits limits;
  ReadSettings(jsConfig, FHttpEnabled, FHttpPort, FDataSignRequire, limits);
  FHttpAddress = limits.Address;
  // The server's own fields are written only once the whole of the settings has been read without
  // raising, and before DoSwitchNetwork calls Start.
  HTTPCore.FMaxConnections = limits.MaxConnections;
  HTTPCore.FMaxConnectionsPerAddress = limits.MaxConnectionsPerAddress;
  HTTPCore.FLeastStreamRate = limits.LeastStreamRate;
  // In milliseconds: a setting of 30 seconds arrives here as 30000, and the largest, 3600, as
  // 3600000, well within 32 bits.
  HTTPCore.FStreamRateWindow = limits.StreamRateWindow;
  HTTPCore.FHostNames = limits.HostNames;
}

// The reference parameters work both ways: the value passed in is the fallback and is replaced
// only when the setting is there. Settings that are not an object change nothing. It is static and
// touches no member, so that CheckConfig can run it without a service.
void TWebApiCore::ReadSettings(const nlohmann::json& jsConfig, bool& httpEnabled, uint16_t& httpPort,
                               bool& dataSignRequire, THttpLimits& limits) {
  if (!jsConfig.is_object()) return;
  httpEnabled = GetConfigBool(jsConfig, "http.enabled", httpEnabled);
  if (const nlohmann::json* port = Member(jsConfig, "http", "port")) {
    // A number out of the port range is refused rather than cut to 16 bits;
    // the type is asked first, before anything reads the value as a number.
    if (!port->is_number_integer() || port->get<int64_t>() < 0 || port->get<int64_t>() > UINT16_MAX)
      throw EConvertError("invalid value \"http.port\"");
    // The value is now within 0 to 65535, so the cast loses nothing. Cut to 16 bits, 70000 would
    // have come out as 4464.
    const int64_t value = port->get<int64_t>();
    httpPort = static_cast<uint16_t>(value);
  }
  if (const nlohmann::json* address = Member(jsConfig, "http", "address")) {
    // In numbers only: a host name would be looked up at every start, and
    // could come to name another address than the one meant.
    if (!address->is_string() || !IsAddressText(address->get<std::string>()))
      throw EConvertError("invalid value \"http.address\"");
    limits.Address = address->get<std::string>();
  }
  if (const nlohmann::json* hosts = Member(jsConfig, "http", "hosts")) {
    // The type is asked first, as get on anything but a string would raise the JSON library's own
    // error instead of the one that names the setting.
    const auto listed = [](const nlohmann::json& name) {
      return name.is_string() && IsHostNameText(name.get<std::string>());
    };
    // One bad entry refuses the whole list, and names are copied only after every one has passed.
    // An empty array is accepted and adds no names.
    if (!hosts->is_array() || hosts->size() > kMaxHostNames ||
        !std::all_of(hosts->begin(), hosts->end(), listed))
      throw EConvertError("invalid value \"http.hosts\"");
    for (const nlohmann::json& name : *hosts) limits.HostNames.push_back(name.get<std::string>());
  }
  dataSignRequire = GetConfigBool(jsConfig, "data.sign_require", dataSignRequire);
  // The upper bound INT32_MAX keeps the conversions to size_t exact, and the lower bound of 1
  // rules out a server that could take no connection at all.
  limits.MaxConnections =
      size_t(HttpSetting(jsConfig, "max_connections", 1, INT32_MAX, kDefaultMaxConnections));
  limits.MaxConnectionsPerAddress = size_t(
      HttpSetting(jsConfig, "max_connections_per_address", 1, INT32_MAX, kDefaultMaxConnectionsPerAddress));
  // Unlike the connection limits, this one may be 0.
  limits.LeastStreamRate =
      HttpSetting(jsConfig, "stream_least_rate", 0, INT32_MAX, kDefaultLeastStreamBytesPerSecond);
  // In seconds in the settings, at most an hour.
  limits.StreamRateWindow = uint32_t(
      HttpSetting(jsConfig, "stream_rate_window", 1, 3600, kDefaultStreamRateWindowMs / 1000) * 1000);
}

// Tries the settings without applying them: the same readers run on throwaway variables, and only
// whether they raise matters. That is why `flag` can serve for several settings at once. Being a
// friend of TWebApiCore lets this method use the private THttpLimits and ReadSettings.
void IWebApiCore::CheckConfig(const nlohmann::json& jsConfig) {
  bool flag = false;
  uint16_t port = 0;
  TWebApiCore::THttpLimits limits;
  std::string text;
  TWebApiCore::ReadSettings(jsConfig, flag, port, flag, limits);
  TWebApiNft::ReadSignSettings(jsConfig, flag, text);
  // Settings that are not an object are skipped here, much as the switch passes the staking
  // handler a null pointer for them.
  if (jsConfig.is_object()) TWebApiStaking::ReadSignSettings(jsConfig, flag, text);
}

bool TWebApiCore::DoRequest(Http::TRequest& request, Http::TResponse& response) {
  // Query is a single member replaced at each request, so handlers may read it only while they are
  // being called, not from work put off to a later turn. The target is decoded here once; handlers
  // get plain text and must not decode it again.
  Query = TWebQuery(URLDecode(request.Resource));
  // Returning false leaves the response untouched and the request to the server.
  if (!Query.Route("/api/")) return false;
  try {
    const std::string body(request.Content.begin(), request.Content.end());
    if (request.Method == "GET") {
      Route(FGetRoutes, body, response);
    } else if (request.Method == "POST") {
      Route(FPostRoutes, body, response);
    } else {
      response.SetResult(405, "Method Not Allowed");
    }
  } catch (const nlohmann::json::exception& e) {
    ReplyError(JsonErrorText(e), response);
  } catch (const std::exception& e) {
    ReplyError(e.what(), response);
  } catch (...) {
    ReplyError("unknown error", response);
  }
  // True for errors and refused methods as well, since the response has been filled in either
  // case.
  return true;
}

void TWebApiCore::ReplyError(const std::string& message, Http::TResponse& response) {
  std::string plain;
  size_t from = 0;
  // An empty folder name would be found at every position, and the loop could then stay on one
  // spot for ever.
  if (!FNetDataPath.empty()) {
    // Each round copies the text before the next path, then the file name alone, and goes on
    // behind the path. With the folder "/n/my net", the message cannot open "/n/my net/keys/a.pub"
    // becomes cannot open "a.pub". The end of the path is looked for only behind the folder name,
    // so the blank in "my net" does not cut it short.
    for (size_t at = message.find(FNetDataPath); at != std::string::npos;
         at = message.find(FNetDataPath, from)) {
      // The folder may hold blanks; the names inside it are the node's own.
      const size_t end =
          std::min(message.find_first_of("\"' ,;)\r\n", at + FNetDataPath.size()), message.size());
      const size_t name = message.find_last_of('/', end - 1);
      plain.append(message, from, at - from);
      // The last slash must lie behind the folder name. When the message names just the folder,
      // the slash found belongs to the folder itself, and nothing is written in its place.
      if (name != std::string::npos && name >= at + FNetDataPath.size())
        plain.append(message, name + 1, end - name - 1);
      from = end;
    }
  }
  plain.append(message, from);
  // Failures go out with the OK result too; clients tell them by the JSON body, not by the status.
  response.SetResultOK();
  response.AddContentJson(ErrorJSON(plain));
  // The log gets `message`, not `plain`, so the full paths can still be found there.
  ApiLog(LogExcerpt(ErrorJSON(message)));
}

void TWebApiCore::Route(const std::vector<TRoute>& routes, const std::string& body,
                        Http::TResponse& response) {
  // The first match wins and ends the search, which relies on AddRoute having sorted the table.
  // What a handler raises passes through to DoRequest.
  for (const TRoute& route : routes) {
    if (!Query.Route(route.Prefix)) continue;
    route.Handler(ArgumentOf(Query, route.Prefix, route.Argument), body, response);
    return;
  }
  // A path under "/api/" that no route of this method takes, including a GET path sent as a POST
  // without a POST route of its own.
  response.SetResult(400, "Bad Request");
  response.AddContentJson(ErrorJSON("bad request"));
}
