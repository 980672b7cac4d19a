#pragma once
// The shared HTTPS test server seen without OpenSSL's headers, whose type `UI`
// would clash with the screens' accessor of the same name.

#include <chrono>
#include <memory>
#include <string>

class THttpsTestServer;

class TTickerServer {
 public:
  struct TAnswer {
    int Status = 200;
    std::string StatusText = "OK";
    std::string Body;
    size_t PieceSize = 64 * 1024;
    std::chrono::milliseconds Pause{0};
  };
  // Writes the test authority's certificate to `caFile` and starts listening.
  explicit TTickerServer(const std::string& caFile);
  ~TTickerServer();

  std::string Host() const;
  void SetAnswer(const std::string& path, const TAnswer& answer);
  int Requests() const;
  // The method and the header `name` of the last request.
  std::string LastMethod() const;
  std::string LastHeader(const std::string& name) const;

 private:
  std::unique_ptr<THttpsTestServer> FServer;
};
