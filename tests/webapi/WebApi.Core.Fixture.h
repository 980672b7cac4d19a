#pragma once
// A web API service on a scripted chain database, with a key pair made for the
// test, a recording application core and web-user service, and direct calls of
// the router. A reply the router holds is waited for on the fixture's main loop.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../net/SocketTestSupport.h"
#include "HTTPServerTestSupport.h"
#include "LedgerFixture.h"
#include "Lib.PlainMainLoop.h"
#include "Queries.Core.h"
#include "TestSigner.h"
#include "WebAccessStub.h"
#include "WebApi.Core.h"

// The web API's plain success answer, and its answer for an error.
inline constexpr char kSuccess[] = R"({"success": true})";
inline std::string Error(const std::string& message) { return ErrorJSON(message); }

// Records what the web API asks of the core.
class TRecordingAppCore : public TAppCoreDouble {
 public:
  void Transfer(const std::string& symbol, const std::string& receiver, long double amount) override {
    Calls.push_back("Transfer " + symbol + " " + receiver + " " + JSONFloatText(static_cast<double>(amount)));
  }
  void VerifyAccountSign(int64_t accountID, const TBytes&, const TBytes& sign) override {
    Calls.push_back("VerifyAccountSign " + std::to_string(accountID) + " " +
                    std::string(sign.begin(), sign.end()));
  }
  std::string GetExternalAddress() override { return "203.0.113.7"; }
  std::string GetServerAddress() override { return "198.51.100.1"; }
  int64_t GetAccountID() override { return 2; }
  std::string GetAppVersion() override { return "1.2.3"; }
  std::string GetNetServers() override { return "10.0.0.1 10.0.0.2"; }
  std::string GetNetServices() override { return ""; }
  std::string GetNetClients() override { return Clients; }

  std::string Clients;
};

class TRecordingWebAccess : public TWebAccessStub {
 public:
  std::string DoMethod(const std::string& method, const std::string& body, Http::TResponse&) override {
    Calls.push_back(method + " " + body);
    return Reply;
  }
  std::vector<std::string> Calls;
  std::string Reply;
};

class TWebApiFixture : public TLedgerFixture {
 public:
  struct TReply {
    bool Handled;
    int32_t Status;
    std::string Body;
    bool Held = false;  // sent on a later main-loop turn
  };

  explicit TWebApiFixture(const std::string& network = "devnet") {
    Api.DoSwitchNetwork(network, NetFolder.Path(), nlohmann::json());
  }

  TReply Call(const std::string& method, const std::string& target, const std::string& body = {}) {
    Http::TRequest request;
    request.Method = method;
    request.Resource = target;
    request.Content.assign(body.begin(), body.end());
    bool sent = false;
    Http::TResponse response([&sent](Http::TResponse&) { sent = true; });
    const bool handled = Api.DoRequest(request, response);
    const bool held = response.FSuspended;
    if (held) RunUntilSent(sent);
    return {handled, response.ResultCode, std::string(response.Content.begin(), response.Content.end()),
            held};
  }

  // Runs the main loop until `sent` holds; a held reply that is never sent fails the test.
  void RunUntilSent(const bool& sent) {
    using namespace std::chrono_literals;
    EXPECT_TRUE(Loop.RunUntil([&sent] { return sent; }, 30s)) << "held reply not sent";
  }

  // Sends `request` over loopback to the service's server (started on first
  // use) and returns the whole response, head and body.
  std::string Http(const std::string& request) { return HttpExchange(Loop, StartedPort(), request); }
  // The body of the reply to a POST of `body` to `target` over loopback.
  std::string HttpPost(const std::string& target, const std::string& body) {
    return HttpPostBody(Loop, StartedPort(), target, body);
  }
  uint16_t StartedPort() {
    if (Api.HTTPCore.Port() == 0) Api.HTTPCore.Start(0, "127.0.0.1");
    return Api.HTTPCore.Port();
  }

  // A signed body of the compact `data` with a key whose public half is `keyFile`.
  std::string Signed(const std::string& data, const std::string& keyFile) {
    Signer.WritePublicKey(NetFolder.File(keyFile));
    return "{\"data\":" + data + ",\"sign\":\"" + Signer.Sign(data) + "\"}";
  }

  // A body signed by a key that no key file holds.
  std::string SignedByOther(const std::string& data) {
    return "{\"data\":" + data + ",\"sign\":\"" + Other.Sign(data) + "\"}";
  }

  // Installed before the service, which queues the slices of long replies on it.
  TPlainMainLoop Loop;
  TTempFolder NetFolder;
  TQueriesCore Queries{Db};
  TRecordingAppCore App;
  TRecordingWebAccess Access;
  TWebApiCore Api{Db, Queries, Access, App};
  TTestSigner Signer, Other;
};
