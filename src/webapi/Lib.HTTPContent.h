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
#include <string_view>

#include "Lib.HTTPHeaders.h"
#include "Lib.Stream.h"

// The largest body the parser buffers; a larger declared or chunked body ends
// the message as refused (413) before it is buffered.
constexpr int32_t kMaxContentLength = 16 * 1024 * 1024;
// A head of more bytes than this before its blank line ends the message as
// refused (431).
constexpr size_t kMaxHeaderLength = 10000;

std::string SizeText(const TBytes& bytes);

// The longest size line of a chunk (its extensions included), and the most
// bytes of trailers after the last chunk; past either the body is refused (400).
constexpr size_t kMaxChunkLineLength = 1024;
constexpr size_t kMaxTrailerLength = kMaxHeaderLength;
// Appends `data` to `out` as one chunk of chunked transfer coding; nothing for
// empty data, whose chunk would end the body.
void AppendChunk(TBytes& out, std::string_view data);
// The chunk that ends a chunked body, without trailers.
constexpr std::string_view kLastChunk = "0\r\n\r\n";

// The contract request of the transaction layer is also named TRequest; the
// messages live in their own namespace, named with it wherever the two may meet
// in one unit (headers, tests).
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
  // The status the last message was refused with instead of read: 400 (a head
  // or a framing that breaks the rules of Lib.HTTPHead), 413 (a body over
  // kMaxContentLength), 431 (a head over kMaxHeaderLength) or 501 (a transfer
  // coding other than chunked); 0 when it was read.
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
  // Whether a message with neither a length nor a transfer coding has a body
  // that runs to the end of the connection, as a response's does.
  virtual bool BodyRunsToClose() const { return true; }

  std::string FComposes;
  std::string FContentType;

 private:
  // One feed without the surplus that follows a complete message.
  int32_t Feed(const uint8_t* data, size_t count, TBytes& surplus);
  void Refuse(int32_t status);
  // Reads the chunk framing of the bytes buffered so far, moving each chunk's
  // data down over the framing before it; true once the last chunk and its
  // trailers are read, the bytes after them put in `surplus`. Refuses the
  // message on a malformed size, a missing line end or framing past its bounds.
  bool ReadChunks(TBytes& surplus);

  TState FState = TState::stNone;
  int32_t FHeaderLength = 0;
  int32_t FContentLength = 0;
  int32_t FContentReaded = 0;
  int32_t FRefusal = 0;
  THeaders FHeaders;
  // A chunked body: where the framing not yet read starts in Content, the end
  // of the data decoded before it, and the data still due of the chunk read.
  enum class TChunkStep { Size, Data, Trailer };
  TChunkStep FChunkStep = TChunkStep::Size;
  size_t FChunkScan = 0;
  size_t FChunkDecoded = 0;
  size_t FChunkLeft = 0;
  size_t FTrailerLength = 0;
  size_t FHeadScan = 0;  // how far the head was searched for its end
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
  bool BodyRunsToClose() const override { return false; }
};

class TResponse : public TContent {
 public:
  using TSendMethod = std::function<void(TResponse& response)>;
  // A body sent as it is written: the steps the connection is handed.
  enum class TStreamStep { Part, Last, Abort };
  using TStreamMethod = std::function<void(TResponse& response, std::string part, TStreamStep step,
                                           std::function<void()> onReady)>;

  explicit TResponse(TSendMethod sendMethod = nullptr);
  void Reset() override;
  void Assign(const TContent& source) override;
  void SetResult(int32_t code, const std::string& text);
  void SetResultOK() { SetResult(200, "OK"); }
  std::string Compose();
  void Send();
  void Merge(const TRequest& request);

  // A body whose length is not known before it is written is sent part by
  // part: the head goes with the first part, announcing chunked transfer
  // coding, and each part as a chunk. Only a response of a connection of the
  // server streams.
  bool Streams() const { return static_cast<bool>(FStreamMethod); }
  // The head of a body sent in parts: chunked transfer coding, no length.
  std::string ComposeStreamed();
  // Hands `part` to the connection; `onReady` runs on the main thread once the
  // connection holds little enough of it to take the next part. It is dropped
  // if the connection goes first.
  void SendPart(std::string part, std::function<void()> onReady);
  // Hands the last part and the end of the body to the connection; the
  // response is no longer held.
  void SendLastPart(std::string part);
  // Ends a body that cannot be finished: the connection is closed, so that its
  // peer sees the reply break off rather than take a part of it for the whole.
  void AbortParts();

  bool FSuspended = false;
  bool FStreaming = false;  // the head of a body sent in parts went out
  // The address of the peer of the connection that answers with this
  // response; empty outside a connection. Kept across Reset.
  std::string PeerAddress;
  TStreamMethod FStreamMethod;
  int32_t ResultCode = 0;
  std::string ResultText;

 protected:
  void DoHeader() override;

 private:
  TSendMethod FSendMethod;
};

}  // namespace Http
