#pragma once
// Form posts and downloads from the platform's web services, behind an
// interface so that tests can stand the service in; the real client is libcurl.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Lib.Stream.h"

// What a web service answered.
struct THttpAnswer {
  int32_t Status = 0;  // the HTTP status code
  std::string Body;
  std::string StatusText;  // the reason phrase of the status line; empty when none was sent
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // POSTs `body` as "application/x-www-form-urlencoded" to `url` and returns the
  // answer, whatever its status. Raises Exception when no answer comes.
  virtual THttpAnswer PostForm(const std::string& url, const std::string& body) = 0;
};

// Called on the transfer's thread for every piece of the body written: the
// announced content length (0 when unknown) and the bytes read so far.
using THttpProgress = std::function<void(int64_t contentLength, int64_t readCount)>;
// Asked on the transfer's thread, at least once a second and for every piece of
// the body; true stops the transfer.
using THttpStopCheck = std::function<bool()>;

constexpr long kHttpTimeoutSeconds = 30;
constexpr size_t kMaxHttpAnswerSize = 1024 * 1024;

// The protocols named by Protocols only (HTTP and HTTPS unless set otherwise),
// the server certificate always checked, no redirects followed. PostForm and Get
// give up after TimeoutSeconds and refuse answers over MaxAnswerSize.
class TCurlHttpClient : public IHttpClient {
 public:
  THttpAnswer PostForm(const std::string& url, const std::string& body) override;
  // POSTs `body` as `contentType` and returns the answer, whatever its status;
  // `stop` as for Get.
  THttpAnswer Post(const std::string& url, const std::string& body, const std::string& contentType,
                   const THttpStopCheck& stop = {});
  // GETs `url` and returns the answer, whatever its status. When `stop` says so,
  // the transfer ends and EAbort "Aborted" is raised.
  THttpAnswer Get(const std::string& url, const THttpStopCheck& stop = {});
  // GETs `url` and writes the body, of any size, to `target`; the answer's Body
  // stays empty. Gives up when no byte arrives for `stallTimeoutMs`. When `stop`
  // says so, the transfer ends and EAbort "Aborted" is raised; a write failure
  // of `target` passes on.
  THttpAnswer Download(const std::string& url, TStream& target, int64_t stallTimeoutMs,
                       const THttpProgress& progress, const THttpStopCheck& stop);

  // The protocols allowed, as libcurl names them ("http,https").
  std::string Protocols = "http,https";
  // A PEM file of the certificate authorities to trust instead of the system's;
  // empty: the system's.
  std::string CAFile;
  // Request headers sent with every request, "Name: value" each.
  std::vector<std::string> Headers;
  long TimeoutSeconds = kHttpTimeoutSeconds;
  size_t MaxAnswerSize = kMaxHttpAnswerSize;
  // Download refuses a body over MaxDownloadSize ("answer too large") and, when
  // DownloadTimeoutSeconds is not 0, gives up after that many seconds in all.
  int64_t MaxDownloadSize = INT64_MAX;
  long DownloadTimeoutSeconds = 0;
  // Asked during PostForm as `stop` is during Get; empty: never stops.
  THttpStopCheck PostStop;
};

// `text` with every byte but letters, digits and "-._~" written as "%XX", ready
// to be a value of a form body.
std::string UrlEncode(const std::string& text);
