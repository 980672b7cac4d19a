#include "WebApi.Core.h"

#include <algorithm>

#include "Blockchain.Core.h"
#include "Blockchain.Types.h"
#include "Lib.Assert.h"
#include "Lib.Exceptions.h"
#include "Lib.HTTPUtils.h"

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
const std::vector<std::string> kPostOrder = {
    "/api/transfer",  "/api/treasury/", "/api/nft/",  "/api/data/",
    "/api/payments/", "/api/contract/", "/api/user/", "/api/staking/",
};

std::string ArgumentOf(const TWebQuery& query, const std::string& prefix, TWebApiCore::TArgument argument) {
  switch (argument) {
    case TWebApiCore::TArgument::None: return {};
    case TWebApiCore::TArgument::ResourceRest: {
      std::string rest;
      query.Route(prefix, rest);
      return rest;
    }
    case TWebApiCore::TArgument::PathRest:
      return query.Path.size() > prefix.size() ? query.Path.substr(prefix.size()) : std::string();
  }
  return {};
}

const nlohmann::json* Member(const nlohmann::json& object, const char* group, const char* name) {
  const auto g = object.find(group);
  if (g == object.end() || !g->is_object()) return nullptr;
  const auto m = g->find(name);
  return m == g->end() || m->is_null() ? nullptr : &*m;
}

}  // namespace

TWebApiCore::TWebApiCore(TBlockchain& blockchain, TQueriesCore& queriesCore, IWebAccessCore& webAccessCore,
                         IAppCore& appCore)
    : Blockchain(blockchain), QueriesCore(queriesCore), WebAccessCore(webAccessCore), AppCore(appCore) {
  HTTPCore.FOnApiRequest = [this](TRequest& request, TResponse& response) {
    return DoRequest(request, response);
  };
  AddBuiltInRoutes();
}

TWebApiCore::~TWebApiCore() { HTTPCore.Stop(); }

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
    Require(parts.size() == 2, "bad request");
    return DoContract(parts[0], parts[1], body);
  });
  // The web-user service may hold the reply; an empty text goes out as it is.
  AddRoute(FPostRoutes, kPostOrder,
           {0, "/api/user/", ResourceRest,
            [this](const std::string& rest, const std::string& body, TResponse& response) {
              response.SetResultOK();
              response.AddContentJson(WebAccessCore.DoMethod(rest, body, response));
            }});
}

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

void TWebApiCore::AddRoute(std::vector<TRoute>& routes, const std::vector<std::string>& order, TRoute route) {
  const auto at = std::find(order.begin(), order.end(), route.Prefix);
  Assert(at != order.end(), "unknown API route " + route.Prefix);
  route.Rank = static_cast<size_t>(at - order.begin());
  std::erase_if(routes, [&route](const TRoute& r) { return r.Rank == route.Rank; });
  const auto place =
      std::find_if(routes.begin(), routes.end(), [&route](const TRoute& r) { return r.Rank > route.Rank; });
  routes.insert(place, std::move(route));
}

void TWebApiCore::AddGet(const std::string& prefix, TArgument argument, TGetHandler handler) {
  AddRoute(
      FGetRoutes, kGetOrder,
      {0, prefix, argument,
       [handler = std::move(handler)](const std::string& argument, const std::string&, TResponse& response) {
         const std::string text = handler(argument);
         response.SetResultOK();
         response.AddContentJson(text);
       }});
}

void TWebApiCore::AddGet(const std::string& prefix, TArgument argument, TOwnReplyHandler handler) {
  AddRoute(
      FGetRoutes, kGetOrder,
      {0, prefix, argument,
       [handler = std::move(handler)](const std::string& argument, const std::string&, TResponse& response) {
         response.SetResultOK();
         handler(argument, response);
       }});
}

void TWebApiCore::AddPost(const std::string& prefix, TArgument argument, TPostHandler handler) {
  AddRoute(FPostRoutes, kPostOrder,
           {0, prefix, argument,
            [handler = std::move(handler)](const std::string& argument, const std::string& body,
                                           TResponse& response) {
              const std::string text = handler(argument, body);
              response.SetResultOK();
              response.AddContentJson(text.empty() ? SuccessJSON() : text);
            }});
}

void TWebApiCore::DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                                  const nlohmann::json& jsConfig) {
  FNetworkName = networkName;
  FNetDataPath = netDataPath;
  FHttpEnabled = false;
  FHttpPort = 8080;
  ReadSettings(jsConfig);
  if (FHttpEnabled)
    HTTPCore.Start(FHttpPort);
  else
    HTTPCore.Stop();
  if (networkName == "devnet" || networkName == "testnet" || networkName == "mainnet")
    ContractKeyFileName = "lotto_" + networkName + ".pub";
  else
    ContractKeyFileName.clear();
  try {
    FReplay.Open(netDataPath, TUnixTime::Now().Data);
  } catch (const std::exception& e) {
    // The rest of the node works on; signed commands stay refused until the
    // file is mended, rather than forgetting which were run.
    ApiLog(std::string("signed commands refused: ") + e.what());
  }
  for (const auto& handler : OnSwitchNetwork) handler(networkName, jsConfig);
}

void TWebApiCore::ReadSettings(const nlohmann::json& jsConfig) {
  FDataSignRequire = true;
  if (!jsConfig.is_object()) return;
  FHttpEnabled = GetConfigBool(jsConfig, "http.enabled", FHttpEnabled);
  if (const nlohmann::json* port = Member(jsConfig, "http", "port")) {
    // A number out of the port range is refused rather than cut to 16 bits.
    const int64_t value = port->get<int64_t>();
    if (value < 0 || value > UINT16_MAX || !port->is_number_integer())
      throw EConvertError("invalid value \"http.port\"");
    FHttpPort = static_cast<uint16_t>(value);
  }
  FDataSignRequire = GetConfigBool(jsConfig, "data.sign_require", FDataSignRequire);
}

bool TWebApiCore::DoRequest(TRequest& request, TResponse& response) {
  Query = TWebQuery(URLDecode(request.Resource));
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
  } catch (const std::exception& e) {
    ReplyError(e.what(), response);
  } catch (...) {
    ReplyError("unknown error", response);
  }
  return true;
}

void TWebApiCore::ReplyError(const std::string& message, TResponse& response) {
  const std::string text = ErrorJSON(message);
  response.SetResultOK();
  response.AddContentJson(text);
  ApiLog(text);
}

void TWebApiCore::Route(const std::vector<TRoute>& routes, const std::string& body, TResponse& response) {
  for (const TRoute& route : routes) {
    if (!Query.Route(route.Prefix)) continue;
    route.Handler(ArgumentOf(Query, route.Prefix, route.Argument), body, response);
    return;
  }
  response.SetResult(400, "Bad Request");
  response.AddContentJson(ErrorJSON("bad request"));
}
