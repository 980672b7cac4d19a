#include "Lib.HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "Lib.Types.h"

namespace {

struct TAnswerSink {
  std::string Body;
  bool TooLarge = false;
};

size_t WriteAnswer(char* data, size_t size, size_t count, void* userData) {
  auto& sink = *static_cast<TAnswerSink*>(userData);
  const size_t length = size * count;
  if (length > kMaxHttpAnswerSize - sink.Body.size()) {
    sink.TooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  sink.Body.append(data, length);
  return length;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) RaiseError("HTTP client cannot start");
  });
}

}  // namespace

THttpAnswer TCurlHttpClient::PostForm(const std::string& url, const std::string& body) {
  InitCurlOnce();
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) RaiseError("HTTP client cannot start");
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"), curl_slist_free_all);
  TAnswerSink sink;
  char error[CURL_ERROR_SIZE] = {};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteAnswer);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  // Signals would be taken from the application; time-outs keep working without them.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kHttpTimeoutSeconds);
  const CURLcode result = curl_easy_perform(handle);
  if (sink.TooLarge) RaiseError("answer too large");
  if (result != CURLE_OK) RaiseError(error[0] != '\0' ? error : curl_easy_strerror(result));
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return THttpAnswer{int32_t(status), std::move(sink.Body)};
}

std::string UrlEncode(const std::string& text) {
  InitCurlOnce();
  const std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(nullptr, text.data(), int(text.size())), curl_free);
  if (!escaped) RaiseError("out of memory");
  return escaped.get();
}
