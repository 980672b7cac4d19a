/*
 * Exercises the web API's routing, replies and settings against a TWebApiFixture, mostly from
 * tables of cases. Router tests pass a method, target and body to the fixture's Call and compare
 * the status and reply; settings tests parse a JSON text, hand it to DoSwitchNetwork and read the
 * result back or match the error text. Where the wire itself matters, a raw client socket talks to
 * the running server while WaitFor drives the main loop, and the server is stopped and its
 * connections drained before the test ends. Tests that look for lasting effects keep one fixture
 * across their cases, so the order of those cases counts.
 */
#include "WebApi.Core.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../net/SocketTestSupport.h"
#include "HTTPServerTestSupport.h"
#include "Lib.Exceptions.h"
#include "Loopback.h"
#include "Web.HostNames.h"
#include "WebApi.Core.Fixture.h"

namespace {

// Expected together with status 400, when no route takes the request. The same words built with
// Error("bad request") come with status 200 instead, as for /api/contract/lotto, where a route was
// found and its handler refused the path.
const char kBadRequest[] = R"({"success":false,"error":"bad request"})";

}  // namespace

TEST(WebApiRouter, AnswersByMethodAndPath) {
  TWebApiFixture f;
  f.Access.Reply = "";
  // The handler returns an empty string, yet the nft/item case expects kSuccess: a POST handler
  // added this way reports success by returning nothing.
  f.Api.AddPost("/api/nft/", TWebApiCore::TArgument::ResourceRest,
                [](const std::string&, const std::string&) { return std::string(); });
  // The path is added without a closing slash, so the rest starts right after "royalty":
  // /api/royaltyX?a=1 hands over "X?a=1", query included.
  f.Api.AddGet(
      "/api/royalty", TWebApiCore::TArgument::ResourceRest,
      TWebApiCore::TGetHandler([](const std::string& rest) { return "{\"rest\":\"" + rest + "\"}"; }));
  // The exception must come back as an error reply with status 200. Its text holds a line break
  // and a two-byte UTF-8 letter to test the escaping as well.
  f.Api.AddGet(
      "/api/staking/", TWebApiCore::TArgument::ResourceRest,
      TWebApiCore::TGetHandler([](const std::string&) -> std::string { throw Exception("boom\n\xC3\xA9"); }));
  // Handled false means the router left the request alone, so Status stays 0. Over a real
  // connection such a request ends as a 404, as ServesOverLoopback shows.
  struct TCase {
    const char* Method;
    const char* Target;
    const char* Body;
    bool Handled;
    int32_t Status;
    std::string Reply;
  };
  // Under /api/, a method other than GET or POST gives 405, and "get" counts as another method
  // because case matters. An unknown path, or a POST to the GET route /api/v/, gives 400. The
  // target is percent-decoded before matching: roy%61lty is found as royalty and a%20b arrives as
  // "a b". A contract path needs two parts, so "lotto" and "a/b/c" are refused, while "poker/bet"
  // gets as far as the contract lookup.
  const TCase cases[] = {
      {"GET", "/api/v/", "", true, 200, R"({"version":"1.0"})"},
      {"GET", "/api/v", "", true, 200, R"({"version":"1.0"})"},
      {"GET", "/api/v?x=1", "", true, 200, R"({"version":"1.0"})"},
      {"GET", "/api/blocks/", "", true, 200, R"({"blocks":"none"})"},
      {"GET", "/api/unknown", "", true, 400, kBadRequest},
      {"GET", "/api/", "", true, 400, kBadRequest},
      {"DELETE", "/api/v/", "", true, 405, ""},
      {"get", "/api/v/", "", true, 405, ""},
      {"GET", "/other", "", false, 0, ""},
      {"GET", "/API/v/", "", false, 0, ""},
      {"GET", "/api/royaltyX?a=1", "", true, 200, R"({"rest":"X?a=1"})"},
      {"GET", "/api/roy%61lty/a%20b", "", true, 200, R"({"rest":"/a b"})"},
      {"GET", "/api/staking/x", "", true, 200, Error("boom\n\xC3\xA9")},
      {"POST", "/api/nft/item", "{}", true, 200, kSuccess},
      {"POST", "/api/v/", "", true, 400, kBadRequest},
      {"POST", "/api/contract/lotto", "{}", true, 200, Error("bad request")},
      {"POST", "/api/contract/a/b/c", "{}", true, 200, Error("bad request")},
      {"POST", "/api/payments/one", "{}", true, 200, Error("invalid payment request")},
      {"POST", "/api/contract/poker/bet", R"({"data":{}})", true, 200, Error("unknown contract 'poker'")},
      {"POST", "/api/user/login", "{\"a\":1}", true, 200, ""},
  };
  for (const TCase& c : cases) {
    const auto reply = f.Call(c.Method, c.Target, c.Body);
    EXPECT_EQ(reply.Handled, c.Handled) << c.Method << " " << c.Target;
    EXPECT_EQ(reply.Status, c.Status) << c.Method << " " << c.Target;
    EXPECT_EQ(reply.Body, c.Reply) << c.Method << " " << c.Target;
  }
  EXPECT_EQ(Error("boom\n\xC3\xA9"), R"({"success":false,"error":"boom\n\u00E9"})");
  // The login case alone may reach the access object, and its body has to arrive there unchanged.
  EXPECT_EQ(f.Access.Calls, std::vector<std::string>{"login {\"a\":1}"});

  // The "n" could still begin null, so the parser first fails at the "o", which is byte 2 counting
  // from one.
  const auto notJSON = f.Call("POST", "/api/treasury/mint", "not json");
  EXPECT_EQ(notJSON.Status, 200);
  // Said in the system's words, never the JSON library's.
  EXPECT_EQ(notJSON.Body, R"x({"success":false,"error":"not valid JSON (at byte 2)"})x");
}

TEST(WebApiRouter, TriesRoutesInTheirFixedOrderWhateverTheOrderAdded) {
  TWebApiFixture f;
  using TArgument = TWebApiCore::TArgument;
  // The shorter path goes in first on purpose. It also matches /api/data/balances, so if the order
  // of adding decided, it would swallow the request meant for the longer path.
  f.Api.AddGet("/api/data/", TArgument::ResourceRest, TWebApiCore::TGetHandler([](const std::string& rest) {
                 return "{\"data\":\"" + rest + "\"}";
               }));
  // A TOwnReplyHandler fills in the response itself, content type included, where a TGetHandler
  // just returns the JSON text.
  f.Api.AddGet("/api/data/balances", TArgument::ResourceRest,
               TWebApiCore::TOwnReplyHandler([](const std::string& rest, Http::TResponse& response) {
                 response.AddContentText("balances" + rest, "text/csv");
               }));
  EXPECT_EQ(f.Call("GET", "/api/data/balances?token=ABC").Body, "balances?token=ABC");
  EXPECT_EQ(f.Call("GET", "/api/data/other").Body, R"({"data":"other"})");
  // A route added again replaces the first.
  f.Api.AddGet("/api/data/", TArgument::PathRest, TWebApiCore::TGetHandler([](const std::string& rest) {
                 return "{\"path\":\"" + rest + "\"}";
               }));
  // PathRest cuts the query off, so the handler gets "x"; under ResourceRest it would have been
  // "x?y=1". The reply's "path" member also proves that the second handler is the one in use.
  EXPECT_EQ(f.Call("GET", "/api/data/x?y=1").Body, R"({"path":"x"})");
}

TEST(WebApiRouter, ServesOverLoopback) {
  TWebApiFixture f;
  // Client and server share this thread, so nothing is answered unless WaitFor runs this loop.
  TPlainMainLoop loop;
  // Port 0 lets the system pick a free port, so the real number has to be read from Port() after
  // Start.
  f.Api.HTTPCore.Start(0, "127.0.0.1");
  ASSERT_NE(f.Api.HTTPCore.Port(), 0);
  TRawSocket client = TRawSocket::ConnectTo(f.Api.HTTPCore.Port());
  // Sends one request and waits for one whole response on the same connection. ResponseLength
  // gives 0 while the response is incomplete, which keeps the wait going. Bytes past the measured
  // length are dropped with the buffer, so a request must not be sent before the previous answer
  // has been taken.
  auto exchange = [&](const std::string& request) {
    client.SendAll(BytesOf(request));
    size_t length = 0;
    EXPECT_TRUE(WaitFor(loop, [&] {
      client.Poll();
      return (length = ResponseLength(Text(client.Received))) > 0;
    }));
    const std::string response = Text(client.Received).substr(0, length);
    client.Received.clear();
    return response;
  };
  const std::string version =
      exchange("GET /api/v HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive\r\n\r\n");
  EXPECT_TRUE(version.starts_with("HTTP/1.1 200 OK\r\n")) << version;
  EXPECT_NE(version.find("application/json; charset=utf-8"), std::string::npos);
  EXPECT_TRUE(version.ends_with("\r\n\r\n{\"version\":\"1.0\"}")) << version;
  EXPECT_TRUE(
      exchange("GET /nothing HTTP/1.1\r\nHost: localhost\r\n\r\n").starts_with("HTTP/1.1 404 Not Found"));
  // The loop is declared after the fixture and is therefore destroyed before it. The connections
  // have to wind down here, while there is still a loop to run them.
  f.Api.HTTPCore.Stop();
  client.Close();
  WaitFor(loop, [&] { return f.Api.HTTPCore.ConnectionCount() == 0; });
}

TEST(WebApiSettings, ReadAtEverySwitch) {
  // A non-empty Error is a fragment to be found in the message, and then the other expectations of
  // the case are not looked at.
  struct TCase {
    const char* Network;
    const char* Config;
    uint16_t Port;
    bool SignRequire;
    const char* KeyFile;
    const char* Error;
  };
  // A null configuration, an absent member and a null value all fall back to the defaults, port
  // 8080 and signing required. A value of the wrong kind is an error instead, and so is 70000,
  // which exceeds the highest port, 65535.
  const TCase cases[] = {
      {"devnet", "null", 8080, true, "lotto_devnet.pub", ""},
      {"testnet", R"({"other":1})", 8080, true, "lotto_testnet.pub", ""},
      {"mainnet", R"({"http":{"enabled":false,"port":9001},"data":{"sign_require":false}})", 9001, false,
       "lotto_mainnet.pub", ""},
      {"Mainnet", R"({"http":{"port":null},"data":{"sign_require":null}})", 8080, true, "", ""},
      {"local", R"({"http":{"port":"x"}})", 8080, true, "", "invalid value \"http.port\""},
      {"local", R"({"http":{"port":70000}})", 8080, true, "", "invalid value \"http.port\""},
      {"local", R"({"http":{"enabled":"yes"}})", 8080, true, "", "Boolean"},
  };
  for (const TCase& c : cases) {
    TWebApiFixture f;
    std::string error;
    try {
      f.Api.DoSwitchNetwork(c.Network, f.NetFolder.Path(), nlohmann::json::parse(c.Config));
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (*c.Error) {
      EXPECT_NE(error.find(c.Error), std::string::npos) << c.Config << ": " << error;
      continue;
    }
    EXPECT_EQ(error, "") << c.Config;
    EXPECT_FALSE(f.Api.HttpEnabled());
    // HttpPort() is the configured number and HTTPCore.Port() the one being listened on. With HTTP
    // off they differ: the mainnet case keeps 9001 as its setting while the server's port stays 0.
    EXPECT_EQ(f.Api.HTTPCore.Port(), 0);
    EXPECT_EQ(f.Api.HttpPort(), c.Port) << c.Config;
    EXPECT_EQ(f.Api.DataSignRequire(), c.SignRequire) << c.Config;
    EXPECT_EQ(f.Api.ContractKeyFileName, c.KeyFile) << c.Network;
  }
}

// This machine's own address unless the settings name another, whatever the
// network's own address (net.ip4) is.
TEST(WebApiSettings, ListensOnTheAddressItNames) {
  const std::string own = Loopback(28, 98);
  struct TCase {
    std::string Config;
    std::string Address;  // listened on; empty when refused
  };
  // The address must be a string holding a dotted IPv4 address. A host name, a part above 255 and
  // a bare number are all refused; null counts as not set.
  const TCase cases[] = {
      {R"({"http":{"enabled":true,"port":0},"net":{"ip4":"0.0.0.0"}})", "127.0.0.1"},
      {R"({"http":{"enabled":true,"port":0,"address":null}})", "127.0.0.1"},
      {R"({"http":{"enabled":true,"port":0,"address":")" + own + R"("}})", own},
      {R"({"http":{"enabled":true,"port":0,"address":"localhost"}})", ""},
      {R"({"http":{"enabled":true,"port":0,"address":"127.0.0.256"}})", ""},
      {R"({"http":{"enabled":true,"port":0,"address":2130706433}})", ""},
  };
  for (const TCase& c : cases) {
    TWebApiFixture f;
    std::string error;
    try {
      f.Api.DoSwitchNetwork("local", f.NetFolder.Path(), nlohmann::json::parse(c.Config));
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (c.Address.empty()) {
      EXPECT_EQ(error, "invalid value \"http.address\"") << c.Config;
      // These cases do enable HTTP, so port 0 here shows that a refused address keeps the server
      // from starting at all.
      EXPECT_EQ(f.Api.HTTPCore.Port(), 0) << c.Config;
      continue;
    }
    EXPECT_EQ(error, "") << c.Config;
    EXPECT_EQ(f.Api.HTTPCore.Address(), c.Address) << c.Config;
    EXPECT_NE(f.Api.HTTPCore.Port(), 0) << c.Config;
    // The check of a configuration before a switch takes it too.
    error.clear();
    try {
      IWebApiCore::CheckConfig(nlohmann::json::parse(c.Config));
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "") << c.Config;
  }
  EXPECT_THROW(IWebApiCore::CheckConfig(nlohmann::json::parse(R"({"http":{"address":"x"}})")), EConvertError);
}

// A request is answered only under the names the server is reached by, so that
// a page that makes a name of its own point at this machine reads nothing.
TEST(WebApiSettings, AnswersOnlyTheNamesItIsReachedBy) {
  const std::string own = Loopback(28, 99);
  TWebApiFixture f;
  f.Api.DoSwitchNetwork("local", f.NetFolder.Path(),
                        nlohmann::json::parse(R"({"http":{"enabled":true,"port":0,"address":")" + own +
                                              R"(","hosts":["node.example","192.0.2.7"]}})"));
  const uint16_t port = f.Api.HTTPCore.Port();
  ASSERT_NE(port, 0);
  // The port in the Host header is ignored, as 8443 shows, and so is letter case. localhost and
  // the listening address are accepted without being listed in hosts. The name has to match as a
  // whole: node.example.evil.example merely begins with a listed name and gets 421.
  const std::pair<std::string, std::string> cases[] = {
      {"node.example", "HTTP/1.1 200 OK\r\n"},
      {"NODE.example:8443", "HTTP/1.1 200 OK\r\n"},
      {"192.0.2.7", "HTTP/1.1 200 OK\r\n"},
      {"localhost:" + std::to_string(port), "HTTP/1.1 200 OK\r\n"},
      {own + ":" + std::to_string(port), "HTTP/1.1 200 OK\r\n"},
      {"evil.example", "HTTP/1.1 421 Misdirected Request\r\n"},
      {"node.example.evil.example:" + std::to_string(port), "HTTP/1.1 421 Misdirected Request\r\n"},
  };
  for (const auto& [host, status] : cases) {
    TRawSocket client = ConnectToAddress(own, port);
    client.SendAll(BytesOf("GET /api/v HTTP/1.1\r\nHost: " + host + "\r\n\r\n"));
    std::string received;
    // Poll returns false once the connection is closed, so the wait ends when the server hangs up;
    // the request does not ask for keep-alive. The text is copied after Poll and before the
    // return, so bytes that came with the close are kept.
    EXPECT_TRUE(WaitFor(f.Loop, [&] {
      const bool open = client.Poll();
      received = Text(client.Received);
      return !open;
    }));
    EXPECT_TRUE(received.starts_with(status)) << host << "\n" << received;
  }
  // hosts must be an array of bare names: a lone string, a name with a space, a number and a name
  // carrying a port are each refused.
  const char* refused[] = {
      R"({"http":{"hosts":"node.example"}})",
      R"({"http":{"hosts":["a b"]}})",
      R"({"http":{"hosts":[1]}})",
      R"({"http":{"hosts":["node.example:80"]}})",
      R"({"http":{"hosts":[""]}})",
  };
  nlohmann::json many = nlohmann::json::array();
  // The <= makes one name more than allowed: a limit of 3 would give n0 to n3, four names. They
  // are distinct and well formed, so their number is the sole ground for refusal.
  for (size_t i = 0; i <= kMaxHostNames; ++i) many.push_back("n" + std::to_string(i) + ".example");
  // The outer braces are the vector and the rest one JSON object, {"http":{"hosts":[...]}};
  // nlohmann reads a list of pairs that start with a string as an object.
  std::vector<nlohmann::json> configs = {{{"http", {{"hosts", many}}}}};
  for (const char* config : refused) configs.push_back(nlohmann::json::parse(config));
  for (const nlohmann::json& config : configs) {
    std::string error;
    try {
      IWebApiCore::CheckConfig(config);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "invalid value \"http.hosts\"") << config.dump();
  }
  f.Api.HTTPCore.Stop();
  WaitFor(f.Loop, [&] { return f.Api.HTTPCore.ConnectionCount() == 0; });
}

TEST(WebApiSettings, SwitchIsPassedOnInOrder) {
  TWebApiFixture f;
  // Both callbacks write to this one list, so it records their order as well as the network name
  // each was given.
  std::vector<std::string> calls;
  f.Api.OnSwitchNetwork.push_back(
      [&](const std::string& name, const nlohmann::json&) { calls.push_back("nft " + name); });
  f.Api.OnSwitchNetwork.push_back(
      [&](const std::string& name, const nlohmann::json&) { calls.push_back("data " + name); });
  f.Api.DoSwitchNetwork("testnet", f.NetFolder.Path(), nlohmann::json());
  EXPECT_EQ(calls, (std::vector<std::string>{"nft testnet", "data testnet"}));
}

TEST(WebApiRouter, ReachesEveryDomainHandler) {
  TWebApiFixture f;
  struct TCase {
    const char* Method;
    const char* Target;
    std::string Body;
    std::string ReplyStart;
  };
  // The setwebhook commands of the games are all signed with this one key file, whichever game
  // they name; treasury, payments and zuduzaridu commands use files of their own.
  auto game = [&f](const char* data) { return f.Signed(data, "lotto_devnet.pub"); };
  // Gives just the start of the reply, up to the quote that closes the URI. Replies escape
  // slashes, so a URI with a slash must be passed already escaped, as in payments\\/shop.
  auto unknownContract = [](const char* uri) {
    return R"({"success":false,"error":"unknown contract 'system:\/\/)" + std::string(uri) + "'";
  };
  // The error texts serve as fingerprints: each shows which handler took the request and, for
  // contracts, which URI the short name became, such as lotto to epic.lotto649. Setting a webhook
  // succeeds even for contracts that the GET cases report as unknown.
  const TCase cases[] = {
      {"GET", "/api/chains/", "", R"({"chains":[{"accounts":0},)"},
      {"GET", "/api/chains/nochain?page=2", "", Error("unknown chain: nochain")},
      {"GET", "/api/royalty", "", R"({"royalty":[])"},
      {"GET", "/api/contract/coin/results", "", unknownContract("coin.games")},
      {"GET", "/api/contract/dice/results", "", unknownContract("dice.games")},
      {"GET", "/api/contract/lotto/editions", "", unknownContract("epic.lotto649")},
      {"GET", "/api/contract/zuduzaridu/games", "", unknownContract("zuduzaridu")},
      {"GET", "/api/contract/duzividudever/editions", "", unknownContract("epic.duzividudever")},
      {"GET", "/api/contract/dadoruzid/editions", "", unknownContract("epic.dadoruzid")},
      {"GET", "/api/contract/zorizodur/editions", "", unknownContract("epic.zorizodur")},
      {"GET", "/api/data/balances?token=NONE", "", Error("unknown token")},
      {"GET", "/api/data/x", "", Error("unknown request 'x'")},
      {"GET", "/api/treasury/payments", "", unknownContract("treasury")},
      {"GET", "/api/payments/shop/pay", "", unknownContract("payments\\/shop")},
      {"GET", "/api/payments/shop", "", Error("invalid payment request")},
      {"GET", "/api/staking/", "", R"({"total":{"stakes_delegate":[],)"},
      {"GET", "/api/nft/info", "", R"({"singletoken_count":0,)"},
      {"GET", "/api/storage/", "", R"({"storages":[]})"},
      {"GET", "/api/getinfo/total", "", R"({"accounts":1,"amount_qvx":0,"staking":{"stakes_symbol":"",)"},
      {"POST", "/api/nft/x", "{}", Error("member 'data' not found")},
      {"POST", "/api/data/x", "{}", Error("unknown method 'x'")},
      {"POST", "/api/staking/x", "{}", Error("wrong member data")},
      {"POST", "/api/treasury/burn", f.Signed(R"({"token":"qvx","address":"a","amount":1})", "treasury.pub"),
       Error("invalid token")},
      {"POST", "/api/payments/shop/setwebhook", f.Signed(R"({"url":"p"})", "payments-shop.pub"),
       unknownContract("payments\\/shop")},
      {"POST", "/api/contract/lotto/setwebhook", game(R"({"url":"u1"})"), kSuccess},
      {"POST", "/api/contract/duzividudever/setwebhook", game(R"({"url":"u2"})"), kSuccess},
      {"POST", "/api/contract/dadoruzid/setwebhook", game(R"({"url":"u3"})"), kSuccess},
      {"POST", "/api/contract/zorizodur/setwebhook", game(R"({"url":"u4"})"), kSuccess},
      {"POST", "/api/contract/coin/setwebhook", game(R"({"url":"u5"})"), kSuccess},
      {"POST", "/api/contract/dice/setwebhook", game(R"({"url":"u6"})"), kSuccess},
      {"POST", "/api/contract/zuduzaridu/start", f.Signed(R"({"n":7})", "zuduzaridu.pub"),
       Error("wrong member game")},
  };
  for (const TCase& c : cases) {
    const auto reply = f.Call(c.Method, c.Target, c.Body);
    EXPECT_EQ(reply.Status, 200) << c.Method << " " << c.Target;
    EXPECT_TRUE(reply.Body.starts_with(c.ReplyStart)) << c.Method << " " << c.Target << ": " << reply.Body;
  }
  // The fixture lives through all the cases, so the webhooks pile up in table order. The refused
  // payments webhook, "p", must have left no entry.
  std::vector<std::string> webhooks;
  for (const auto& webhook : f.App.GamesWebhooks) webhooks.push_back(webhook.URL + " " + webhook.URI);
  EXPECT_EQ(webhooks, (std::vector<std::string>{"u1 system://epic.lotto649", "u2 system://epic.duzividudever",
                                                "u3 system://epic.dadoruzid", "u4 system://epic.zorizodur",
                                                "u5 system://coin.games", "u6 system://dice.games"}));
}

TEST(WebApiRouter, HandlersSignedCommandsAreAcceptedOnce) {
  TWebApiFixture f;
  struct TCase {
    const char* Target;
    const char* KeyFile;
    const char* Data;
  };
  const TCase cases[] = {
      {"/api/staking/unstake", "staking.pub", R"({"stake_id":3})"},
      {"/api/contract/lotto/setwebhook", "lotto_devnet.pub", R"({"url":"u"})"},
      {"/api/data/setwebhook/", "data.pub", R"({"url":"d","index":4})"},
  };
  for (const TCase& c : cases) {
    // Signed once and sent twice, so that both calls carry the very same signature.
    const std::string body = f.Signed(c.Data, c.KeyFile);
    EXPECT_EQ(f.Call("POST", c.Target, body).Body, kSuccess) << c.Target;
    EXPECT_EQ(f.Call("POST", c.Target, body).Body, Error("sign already used")) << c.Target;
  }
  // The reply to the second call does not prove that nothing was done, so the effects are counted
  // too. The data webhook is passed on separately and adds nothing to GamesWebhooks.
  EXPECT_EQ(std::count(f.App.Calls.begin(), f.App.Calls.end(), "UnstakeToken 3"), 1);
  EXPECT_EQ(std::count(f.App.Calls.begin(), f.App.Calls.end(), "SetDataWebhook d 4"), 1);
  EXPECT_EQ(f.App.GamesWebhooks.size(), 1U);
}

TEST(WebApiSettings, TheServersBoundsAreSettings) {
  // Value and Refused are JSON text put into the configuration as they stand, so "\"9\"" is a
  // string and not a number. Field reads what the server core really holds, after any change of
  // unit.
  struct TCase {
    const char* Name;
    std::function<int64_t(const THTTPCore&)> Field;
    int64_t Default;
    const char* Value;
    int64_t Set;
    std::vector<const char*> Refused;
  };
  // The window is set in seconds and held in milliseconds, so 60 becomes 60000. 4294968 seconds
  // would be 4294968000 ms, which wraps round to 704 in 32 bits; the range must therefore be
  // checked before multiplying. A least rate of 0 is valid, whereas the other three settings
  // refuse 0.
  const TCase cases[] = {
      {"max_connections",
       [](const THTTPCore& c) { return int64_t(c.FMaxConnections); },
       int64_t(kDefaultMaxConnections),
       "5",
       5,
       {"0", "-1", "1.5", "\"9\""}},
      {"max_connections_per_address",
       [](const THTTPCore& c) { return int64_t(c.FMaxConnectionsPerAddress); },
       int64_t(kDefaultMaxConnectionsPerAddress),
       "3",
       3,
       {"0", "-1", "2.5", "\"9\""}},
      {"stream_least_rate",
       [](const THTTPCore& c) { return c.FLeastStreamRate; },
       kDefaultLeastStreamBytesPerSecond,
       "0",
       0,
       {"-1", "1.5", "\"9\""}},
      {"stream_rate_window",
       [](const THTTPCore& c) { return int64_t(c.FStreamRateWindow); },
       kDefaultStreamRateWindowMs,
       "60",
       60000,
       {"0", "3601", "4294968", "\"9\""}},
  };
  TWebApiFixture f;
  for (const TCase& c : cases) {
    const auto setting = [&](const std::string& value) {
      return nlohmann::json::parse(std::string(R"({"http":{")") + c.Name + "\":" + value + "}}");
    };
    EXPECT_EQ(c.Field(f.Api.HTTPCore), c.Default) << c.Name;
    f.Api.DoSwitchNetwork("devnet", f.NetFolder.Path(), setting(c.Value));
    EXPECT_EQ(c.Field(f.Api.HTTPCore), c.Set) << c.Name;
    for (const char* value : c.Refused)
      EXPECT_THROW(f.Api.DoSwitchNetwork("devnet", f.NetFolder.Path(), setting(value)), EConvertError)
          << c.Name << " " << value;
    // A switch that leaves the setting out must bring the default back, not keep the value of the
    // network before. It also leaves the shared fixture as the next case expects it.
    f.Api.DoSwitchNetwork("devnet", f.NetFolder.Path(), nlohmann::json());
    EXPECT_EQ(c.Field(f.Api.HTTPCore), c.Default) << c.Name;
  }
}
