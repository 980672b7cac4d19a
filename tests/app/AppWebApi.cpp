/*
 * Runs the real web API on loopback and talks to it as an HTTP client. Factory must have been
 * called by the core before Serve, and Serve must have succeeded before Exchange; server and
 * client share one main loop, which the waits keep turning.
 */
#include "AppWebApi.h"

#include <utility>

#include "../webapi/HTTPServerTestSupport.h"
#include "TestSigner.h"
#include "WebApi.Core.h"

TAppWebApi::TAppWebApi(TPlainMainLoop& loop) : FLoop(loop), FSigner(std::make_unique<TTestSigner>()) {}

// Defined here because the header just forward-declares the types its unique_ptr members must
// destroy.
TAppWebApi::~TAppWebApi() = default;

TAppWebApi::TFactory TAppWebApi::Factory() {
  return [this](TBlockchain& db, TQueriesCore& queries, IWebAccessCore& access, IAppCore& core) {
    auto api = std::make_unique<TWebApiCore>(db, queries, access, core);
    // Borrowed: the caller owns the API, so Stop has to run while it is still alive.
    FApi = api.get();
    return std::unique_ptr<IWebApiCore>(std::move(api));
  };
}

bool TAppWebApi::Serve() {
  // Port 0 lets the system pick a free port; it still reads 0 when the server did not start.
  FApi->HTTPCore.Start(0, "127.0.0.1");
  if (FApi->HTTPCore.Port() == 0) return false;
  FClient = std::make_unique<TRawSocket>(TRawSocket::ConnectTo(FApi->HTTPCore.Port()));
  return true;
}

void TAppWebApi::Stop() {
  FClient.reset();
  if (FApi == nullptr) return;
  FApi->HTTPCore.Stop();
  WaitFor(FLoop, [this] { return FApi->HTTPCore.ConnectionCount() == 0; });
}

TAppWebApi::TReply TAppWebApi::Exchange(const std::string& method, const std::string& target,
                                        const std::string& body) {
  FClient->SendAll(BytesOf(method + " " + target +
                           " HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body));
  size_t length = 0;
  if (!WaitFor(FLoop, [&] {
        FClient->Poll();
        return (length = ResponseLength(Text(FClient->Received))) > 0;
      }))
    return {};
  const std::string response = Text(FClient->Received).substr(0, length);
  // Drops whatever followed the reply too, so requests go one at a time.
  FClient->Received.clear();
  // "HTTP/1.1 200 OK\r\n...\r\n\r\n<body>"
  const size_t bodyStart = response.find("\r\n\r\n") + 4;
  // "HTTP/1.1 " takes 9 characters, so the three digits at offset 9 are the status.
  return {std::stoi(response.substr(9, 3)), response.substr(bodyStart)};
}

void TAppWebApi::WritePublicKey(const std::string& fileName) const { FSigner->WritePublicKey(fileName); }

std::string TAppWebApi::SignedBody(const std::string& data) const {
  return "{\"data\":" + data + ",\"sign\":\"" + FSigner->Sign(data) + "\"}";
}
