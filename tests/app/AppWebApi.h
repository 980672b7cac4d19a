#pragma once
// The node's real web API for the core's tests: served on a free port of
// 127.0.0.1 to one keep-alive client, with the key of the site that signs its
// commands. A unit of its own: the HTTP request and the contract request share
// a name, and the crypto library's names clash with the screens'.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "WebApi.Intf.h"

class IAppCore;
class TBlockchain;
class TPlainMainLoop;
class TQueriesCore;
class TRawSocket;
class TTestSigner;
class TWebApiCore;

class TAppWebApi {
 public:
  using TFactory =
      std::function<std::unique_ptr<IWebApiCore>(TBlockchain&, TQueriesCore&, IWebAccessCore&, IAppCore&)>;
  struct TReply {
    int32_t Status = 0;
    std::string Body;
  };

  // `loop` runs the requests; borrowed.
  explicit TAppWebApi(TPlainMainLoop& loop);
  ~TAppWebApi();
  TAppWebApi(const TAppWebApi&) = delete;
  TAppWebApi& operator=(const TAppWebApi&) = delete;

  // Creates the real web API, reached afterwards through this object.
  TFactory Factory();
  bool Created() const { return FApi != nullptr; }
  // Serves and connects the client; false when the server did not start.
  bool Serve();
  // Closes the client and the server and waits until the connection is gone.
  void Stop();
  // One request on the client's connection; status 0 when no reply came.
  TReply Exchange(const std::string& method, const std::string& target, const std::string& body = "");

  void WritePublicKey(const std::string& fileName) const;
  // {"data":<data>,"sign":<its signature>} for the compact JSON `data`.
  std::string SignedBody(const std::string& data) const;

 private:
  TPlainMainLoop& FLoop;
  std::unique_ptr<TTestSigner> FSigner;
  std::unique_ptr<TRawSocket> FClient;
  TWebApiCore* FApi = nullptr;
};
