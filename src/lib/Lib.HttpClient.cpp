#include "Lib.HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>

#include "Lib.Types.h"

namespace {

// libcurl is loaded with the first request rather than with the program: it
// and the two dozen libraries it needs would otherwise be mapped and bound at
// every start, before the first window shows. The name is the library's ABI,
// which has not changed since 2006.
constexpr char kCurlLibrary[] = "libcurl.so.4";

struct TCurl {
  decltype(&curl_global_init) GlobalInit;
  decltype(&curl_easy_init) EasyInit;
  decltype(&curl_easy_cleanup) EasyCleanup;
  decltype(&curl_easy_setopt) EasySetopt;
  decltype(&curl_easy_perform) EasyPerform;
  decltype(&curl_easy_getinfo) EasyGetinfo;
  decltype(&curl_easy_strerror) EasyStrerror;
  decltype(&curl_easy_escape) EasyEscape;
  decltype(&curl_free) Free;
  decltype(&curl_slist_append) SlistAppend;
  decltype(&curl_slist_free_all) SlistFreeAll;
};

template <typename T>
void BindCurl(void* library, const char* name, T& function) {
  function = reinterpret_cast<T>(::dlsym(library, name));
  if (function == nullptr) RaiseError(std::string("HTTP client cannot start (") + name + " missing)");
}

// The library's functions, loaded and initialised once; raises when it cannot be.
const TCurl& Curl() {
  static TCurl curl;
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept loaded for the rest of the process.
    void* library = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) RaiseError(std::string("HTTP client cannot start (") + ::dlerror() + ")");
    BindCurl(library, "curl_global_init", curl.GlobalInit);
    BindCurl(library, "curl_easy_init", curl.EasyInit);
    BindCurl(library, "curl_easy_cleanup", curl.EasyCleanup);
    BindCurl(library, "curl_easy_setopt", curl.EasySetopt);
    BindCurl(library, "curl_easy_perform", curl.EasyPerform);
    BindCurl(library, "curl_easy_getinfo", curl.EasyGetinfo);
    BindCurl(library, "curl_easy_strerror", curl.EasyStrerror);
    BindCurl(library, "curl_easy_escape", curl.EasyEscape);
    BindCurl(library, "curl_free", curl.Free);
    BindCurl(library, "curl_slist_append", curl.SlistAppend);
    BindCurl(library, "curl_slist_free_all", curl.SlistFreeAll);
    if (curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) RaiseError("HTTP client cannot start");
  });
  return curl;
}

void FreeCurlHandle(CURL* handle) { Curl().EasyCleanup(handle); }
void FreeCurlHeaders(curl_slist* list) { Curl().SlistFreeAll(list); }
void FreeCurlText(char* text) { Curl().Free(text); }

using TCurlHandle = std::unique_ptr<CURL, decltype(&FreeCurlHandle)>;

// One transfer's state, seen by libcurl's callbacks on the transfer's thread.
struct TTransfer {
  CURL* Handle = nullptr;
  std::string Body;
  size_t MaxAnswerSize = kMaxHttpAnswerSize;
  int64_t MaxDownloadSize = INT64_MAX;
  bool TooLarge = false;
  std::string StatusText;
  // Set for a download: the body goes to Target instead of Body.
  TStream* Target = nullptr;
  const THttpProgress* Progress = nullptr;
  const THttpStopCheck* Stop = nullptr;
  int64_t ReadCount = 0;
  bool Stopped = false;
  // An exception cannot cross libcurl: it waits here until the transfer ends.
  std::exception_ptr Failure;
};

bool StopAsked(TTransfer& transfer) {
  if (transfer.Stop != nullptr && *transfer.Stop && (*transfer.Stop)()) transfer.Stopped = true;
  return transfer.Stopped;
}

size_t WriteAnswer(char* data, size_t size, size_t count, void* userData) {
  auto& transfer = *static_cast<TTransfer*>(userData);
  const size_t length = size * count;
  if (transfer.Target == nullptr) {
    if (length > transfer.MaxAnswerSize - std::min(transfer.MaxAnswerSize, transfer.Body.size())) {
      transfer.TooLarge = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    transfer.Body.append(data, length);
    return length;
  }
  if (StopAsked(transfer)) return 0;
  if (int64_t(length) > transfer.MaxDownloadSize - transfer.ReadCount) {
    transfer.TooLarge = true;
    return 0;
  }
  try {
    transfer.Target->Write(data, length);
    transfer.ReadCount += int64_t(length);
    if (transfer.Progress != nullptr && *transfer.Progress) {
      curl_off_t contentLength = 0;
      Curl().EasyGetinfo(transfer.Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
      (*transfer.Progress)(contentLength > 0 ? int64_t(contentLength) : 0, transfer.ReadCount);
    }
  } catch (...) {
    transfer.Failure = std::current_exception();
    return 0;
  }
  return length;
}

// Keeps the reason phrase of the status line; a later status line (after an
// interim answer) replaces an earlier one.
size_t ReadHeader(char* data, size_t size, size_t count, void* userData) {
  auto& transfer = *static_cast<TTransfer*>(userData);
  const std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    const size_t code = line.find(' ');
    const size_t text = code == std::string::npos ? code : line.find(' ', code + 1);
    transfer.StatusText = text == std::string::npos ? "" : line.substr(text + 1);
    while (!transfer.StatusText.empty() &&
           (transfer.StatusText.back() == '\r' || transfer.StatusText.back() == '\n'))
      transfer.StatusText.pop_back();
  }
  return size * count;
}

int CheckStop(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return StopAsked(*static_cast<TTransfer*>(userData)) ? 1 : 0;
}

TCurlHandle NewHandle() {
  TCurlHandle curl(Curl().EasyInit(), FreeCurlHandle);
  if (!curl) RaiseError("HTTP client cannot start");
  return curl;
}

using THeaderList = std::unique_ptr<curl_slist, decltype(&FreeCurlHeaders)>;

// The client's request headers; none gives an empty list.
THeaderList HeaderList(const TCurlHttpClient& client) {
  THeaderList list(nullptr, FreeCurlHeaders);
  auto add = [&](const char* header) {
    curl_slist* longer = Curl().SlistAppend(list.get(), header);
    if (longer == nullptr) RaiseError("out of memory");
    list.release();
    list.reset(longer);
  };
  for (const std::string& header : client.Headers) {
    // A line break would start a header of the caller's choosing.
    if (header.find_first_of("\r\n") != std::string::npos) RaiseError("invalid request header");
    add(header.c_str());
  }
  return list;
}

// Sets what every request shares, runs it and returns the answer; failures raise.
THttpAnswer Perform(CURL* handle, const std::string& url, TTransfer& transfer,
                    const TCurlHttpClient& client) {
  char error[CURL_ERROR_SIZE] = {};
  transfer.Handle = handle;
  transfer.MaxAnswerSize = client.MaxAnswerSize;
  transfer.MaxDownloadSize = client.MaxDownloadSize;
  const THeaderList headers = HeaderList(client);
  if (headers) Curl().EasySetopt(handle, CURLOPT_HTTPHEADER, headers.get());
  Curl().EasySetopt(handle, CURLOPT_URL, url.c_str());
  Curl().EasySetopt(handle, CURLOPT_PROTOCOLS_STR, client.Protocols.c_str());
  if (!client.CAFile.empty()) Curl().EasySetopt(handle, CURLOPT_CAINFO, client.CAFile.c_str());
  Curl().EasySetopt(handle, CURLOPT_WRITEFUNCTION, WriteAnswer);
  Curl().EasySetopt(handle, CURLOPT_WRITEDATA, &transfer);
  Curl().EasySetopt(handle, CURLOPT_HEADERFUNCTION, ReadHeader);
  Curl().EasySetopt(handle, CURLOPT_HEADERDATA, &transfer);
  Curl().EasySetopt(handle, CURLOPT_ERRORBUFFER, error);
  // Signals would be taken from the application; time-outs keep working without them.
  Curl().EasySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  Curl().EasySetopt(handle, CURLOPT_CONNECTTIMEOUT, kHttpTimeoutSeconds);
  if (transfer.Stop != nullptr && *transfer.Stop) {
    Curl().EasySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    Curl().EasySetopt(handle, CURLOPT_XFERINFOFUNCTION, CheckStop);
    Curl().EasySetopt(handle, CURLOPT_XFERINFODATA, &transfer);
  }
  const CURLcode result = Curl().EasyPerform(handle);
  if (transfer.Failure) std::rethrow_exception(transfer.Failure);
  if (transfer.Stopped) throw EAbort("Aborted");
  if (transfer.TooLarge) RaiseError("answer too large");
  if (result != CURLE_OK) RaiseError(error[0] != '\0' ? error : Curl().EasyStrerror(result));
  long status = 0;
  Curl().EasyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return THttpAnswer{int32_t(status), std::move(transfer.Body), std::move(transfer.StatusText)};
}

}  // namespace

THttpAnswer TCurlHttpClient::PostForm(const std::string& url, const std::string& body) {
  return Post(url, body, "application/x-www-form-urlencoded", PostStop);
}

THttpAnswer TCurlHttpClient::Post(const std::string& url, const std::string& body,
                                  const std::string& contentType, const THttpStopCheck& stop) {
  const TCurlHandle curl = NewHandle();
  CURL* handle = curl.get();
  Curl().EasySetopt(handle, CURLOPT_POST, 1L);
  Curl().EasySetopt(handle, CURLOPT_POSTFIELDS, body.data());
  Curl().EasySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  Curl().EasySetopt(handle, CURLOPT_TIMEOUT, TimeoutSeconds);
  TTransfer transfer;
  transfer.Stop = &stop;
  TCurlHttpClient typed = *this;
  typed.Headers.insert(typed.Headers.begin(), "Content-Type: " + contentType);
  return Perform(handle, url, transfer, typed);
}

THttpAnswer TCurlHttpClient::Get(const std::string& url, const THttpStopCheck& stop) {
  const TCurlHandle curl = NewHandle();
  Curl().EasySetopt(curl.get(), CURLOPT_TIMEOUT, TimeoutSeconds);
  TTransfer transfer;
  transfer.Stop = &stop;
  return Perform(curl.get(), url, transfer, *this);
}

THttpAnswer TCurlHttpClient::Download(const std::string& url, TStream& target, int64_t stallTimeoutMs,
                                      const THttpProgress& progress, const THttpStopCheck& stop) {
  const TCurlHandle curl = NewHandle();
  CURL* handle = curl.get();
  // A download may take hours: only a transfer that stands still gives up.
  Curl().EasySetopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  Curl().EasySetopt(handle, CURLOPT_LOW_SPEED_TIME, long((stallTimeoutMs + 999) / 1000));
  if (DownloadTimeoutSeconds > 0) Curl().EasySetopt(handle, CURLOPT_TIMEOUT, DownloadTimeoutSeconds);
  TTransfer transfer;
  transfer.Target = &target;
  transfer.Progress = &progress;
  transfer.Stop = &stop;
  return Perform(handle, url, transfer, *this);
}

std::string UrlEncode(const std::string& text) {
  const std::unique_ptr<char, decltype(&FreeCurlText)> escaped(
      Curl().EasyEscape(nullptr, text.data(), int(text.size())), FreeCurlText);
  if (!escaped) RaiseError("out of memory");
  return escaped.get();
}
