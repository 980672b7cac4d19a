#pragma once
// The HTTPS client of the chain-snapshot workers.

#include <string>

#include "Lib.HttpClient.h"

// The platform's HTTP client limited to HTTPS; the server certificate is always
// checked, against the authorities in `caFile` (PEM) when it is not empty.
class THTTPSClient : public TCurlHttpClient {
 public:
  explicit THTTPSClient(const std::string& caFile = {}) {
    Protocols = "https";
    CAFile = caFile;
  }
};
