#pragma once
// HTTP/1.1 messages of the node's server: TContent is an incremental parser fed
// the bytes of one connection as they arrive, reporting the header, the body and
// the end of each message through events; it also holds a body to send.
// TRequest and TResponse read and write the first line and compose the head.
// A message object is not shared between threads.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Lib.HTTPHeaders.h"
#include "Lib.Stream.h"

// The largest body the parser buffers; a larger declared or chunked body ends
// the message as refused (413) before it is buffered.
constexpr int32_t kMaxContentLength = 16 * 1024 * 1024;
// A head that grows beyond this without its blank line ends the message.
constexpr size_t kMaxHeaderLength = 10000;

std::string SizeText(const TBytes& bytes);

// The concatenated data of the chunks of a chunked body, up to the first chunk
// whose size line is not a plain hexadecimal size or that does not fit.
TBytes DecodeChunked(const TBytes& in);

// The contract request of the transaction layer is also named TRequest; the
// messages live in their own namespace so that the two never share a symbol in
// one program (the HTTP one is reached unqualified through the declarations at
// the end; a unit that needs both names the HTTP one Http::TRequest).
namespace Http {

class TContent {
 public:
  enum class TState { stNone, stHeader, stContentLength, stChunked, stUnknownLength };
  using TEvent = std::function<void(TContent& message)>;

  TContent();
  virtual ~TContent();
  TContent(const TContent&) = delete;
  TContent& operator=(const TContent&) = delete;

  virtual void Reset();
  virtual void Assign(const TContent& source);

  void AddContentText(const std::string& text);
  void AddContentText(const std::string& text, const std::string& contentType);
  void AddContentJson(const std::string& text);
  void AddContentFile(const std::string& fileName);
  void AddContentFile(const std::string& fileName, const std::string& contentType);
  void AddContentFile(const std::string& fileName, const TBytes& bytes);
  void AddContentFile(const std::string& fileName, const std::string& contentType, const TBytes& bytes);

  // Feeds received bytes; the events fire inside. Returns the count fed, or 0 when
  // the head overflowed. Bytes after a complete message start the next one only
  // after the completion event has returned.
  int32_t DoRead(const uint8_t* data, size_t count);
  int32_t DoRead(const TBytes& bytes) { return DoRead(bytes.data(), bytes.size()); }

  TState State() const { return FState; }
  THeaders& Headers() { return FHeaders; }
  const THeaders& Headers() const { return FHeaders; }
  const std::string& Composes() const { return FComposes; }
  const std::string& ContentType() const { return FContentType; }
  // 400 (negative length) or 413 (body over kMaxContentLength) when the last
  // message was refused instead of read; 0 otherwise.
  int32_t Refusal() const { return FRefusal; }

  TEvent FOnHeader, FOnContent, FOnComplete, FOnDestroy;

  std::string Protocol;
  TBytes Content;
  std::string ResourceName;
  std::string LocalResource;
  std::string Description;

 protected:
  virtual void DoHeader();
  virtual void DoContent();
  virtual void DoComplete();

  std::string FComposes;
  std::string FContentType;

 private:
  // One feed without the surplus that follows a complete message.
  int32_t Feed(const uint8_t* data, size_t count, TBytes& surplus);
  void Refuse(int32_t status);

  TState FState = TState::stNone;
  int32_t FHeaderLength = 0;
  int32_t FContentLength = 0;
  int32_t FContentReaded = 0;
  int32_t FRefusal = 0;
  THeaders FHeaders;
};

class TRequest : public TContent {
 public:
  TRequest() { Reset(); }
  void Reset() override;
  void Assign(const TContent& source) override;
  void DecomposeURL(const std::string& url);
  std::string Compose();
  void Merge();

  std::string Host, Scheme, Method, Resource, Query, Fragment;

 protected:
  void DoHeader() override;
};

class TResponse : public TContent {
 public:
  using TSendMethod = std::function<void(TResponse& response)>;

  explicit TResponse(TSendMethod sendMethod = nullptr);
  void Reset() override;
  void Assign(const TContent& source) override;
  void SetResult(int32_t code, const std::string& text);
  void SetResultOK() { SetResult(200, "OK"); }
  std::string Compose();
  void Send();
  void Merge(const TRequest& request);

  bool FSuspended = false;
  int32_t ResultCode = 0;
  std::string ResultText;

 protected:
  void DoHeader() override;

 private:
  TSendMethod FSendMethod;
};

}  // namespace Http

using Http::TContent;
using Http::TRequest;
using Http::TResponse;
