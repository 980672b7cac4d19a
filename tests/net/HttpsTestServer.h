#pragma once
// A small HTTPS server on 127.0.0.1 for the snapshot tests: a certificate
// authority made for the test signs the server's certificate (for the address
// 127.0.0.1), and the authority's certificate is written to a PEM file that
// clients are told to trust. One connection at a time; every path answers with
// what was set for it, "404 Not Found" otherwise.

#include <openssl/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class THttpsTestServer {
 public:
  struct TAnswer {
    int Status = 200;
    std::string StatusText = "OK";
    std::string Body;
    // The body goes out in pieces of this size with a pause after each.
    size_t PieceSize = 64 * 1024;
    std::chrono::milliseconds Pause{0};
  };

  // Writes the authority's certificate to `caFile` and starts listening.
  explicit THttpsTestServer(const std::string& caFile);
  ~THttpsTestServer();
  THttpsTestServer(const THttpsTestServer&) = delete;
  THttpsTestServer& operator=(const THttpsTestServer&) = delete;

  // "https://127.0.0.1:<port>"
  std::string BaseURL() const;
  std::string Host() const;
  void SetAnswer(const std::string& path, TAnswer answer);
  // How many requests came in so far.
  int Requests() const { return FRequests; }

 private:
  void Serve();
  void Answer(SSL* ssl);

  SSL_CTX* FContext = nullptr;
  int FListener = -1;
  uint16_t FPort = 0;
  std::atomic<bool> FStopping{false};
  std::atomic<int> FRequests{0};
  std::mutex FLock;
  std::map<std::string, TAnswer> FAnswers;
  std::thread FThread;
};
