#pragma once
// A small HTTPS server on 127.0.0.1 standing in for the platform's web hosts: a
// certificate authority made for the test signs the server's certificate (for
// the address 127.0.0.1), and the authority's certificate is written to a PEM
// file that clients are told to trust. One connection at a time; every path
// answers with what its handler or its set answer says, "404 Not Found"
// otherwise. Every request is kept, with its headers and body.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ssl_st;
struct ssl_ctx_st;

// The answer of a webhook endpoint that took a delivery.
inline constexpr char kConfirm[] = R"({"success":true,"status":200})";

class THttpsTestServer {
 public:
  struct TAnswer {
    TAnswer() = default;
    TAnswer(int status, std::string statusText, std::string body, size_t pieceSize = 64 * 1024,
            std::chrono::milliseconds pause = {})
        : Status(status),
          StatusText(std::move(statusText)),
          Body(std::move(body)),
          PieceSize(pieceSize),
          Pause(pause) {}

    int Status = 200;
    std::string StatusText = "OK";
    std::string Body;
    // The body goes out in pieces of this size with a pause after each.
    size_t PieceSize = 64 * 1024;
    std::chrono::milliseconds Pause{0};
    // When not 0 the body is this many bytes of PatternBytes instead of Body,
    // made piece by piece (large answers without holding them).
    int64_t PatternSize = 0;
    // Extra header lines, "Name: value" each.
    std::vector<std::string> Headers;
  };
  struct TRequest {
    std::string Method, Path, Body;
    std::vector<std::string> HeaderLines;
    // The value of the header `name` (case-insensitive); empty when absent.
    std::string Header(const std::string& name) const;
  };
  using THandler = std::function<TAnswer(const TRequest&)>;

  // `size` bytes of the pattern from `offset` on.
  static std::string PatternBytes(int64_t offset, size_t size);
  static void FillPattern(int64_t offset, char* bytes, size_t size);

  // Writes the authority's certificate to `caFile` and starts listening.
  explicit THttpsTestServer(const std::string& caFile);
  ~THttpsTestServer();
  THttpsTestServer(const THttpsTestServer&) = delete;
  THttpsTestServer& operator=(const THttpsTestServer&) = delete;

  // "https://127.0.0.1:<port>"
  std::string BaseURL() const;
  std::string Host() const;
  void SetAnswer(const std::string& path, TAnswer answer);
  void SetHandler(const std::string& path, THandler handler);
  // How many requests came in so far.
  int Requests() const { return FRequests; }
  // The requests so far, oldest first.
  std::vector<TRequest> Seen() const;

 private:
  void Serve();
  void Answer(ssl_st* ssl);

  ssl_ctx_st* FContext = nullptr;
  int FListener = -1;
  uint16_t FPort = 0;
  std::atomic<bool> FStopping{false};
  std::atomic<int> FRequests{0};
  mutable std::mutex FLock;
  std::map<std::string, TAnswer> FAnswers;
  std::map<std::string, THandler> FHandlers;
  std::vector<TRequest> FSeen;
  std::thread FThread;
};
