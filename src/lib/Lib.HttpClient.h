#pragma once
// Form posts to the platform's web services, behind an interface so that tests
// can stand the service in; the real client is libcurl.

#include <cstdint>
#include <string>

// What a web service answered.
struct THttpAnswer {
  int32_t Status = 0;  // the HTTP status code
  std::string Body;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // POSTs `body` as "application/x-www-form-urlencoded" to `url` and returns the
  // answer, whatever its status. Raises Exception when no answer comes.
  virtual THttpAnswer PostForm(const std::string& url, const std::string& body) = 0;
};

// HTTP and HTTPS only, the server certificate checked, no redirects followed;
// gives up after kHttpTimeoutSeconds and refuses answers over kMaxHttpAnswerSize.
class TCurlHttpClient : public IHttpClient {
 public:
  THttpAnswer PostForm(const std::string& url, const std::string& body) override;
};

constexpr long kHttpTimeoutSeconds = 30;
constexpr size_t kMaxHttpAnswerSize = 1024 * 1024;

// `text` with every byte but letters, digits and "-._~" written as "%XX", ready
// to be a value of a form body.
std::string UrlEncode(const std::string& text);
