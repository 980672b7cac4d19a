#include "Lib.HTTPContent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Lib.Folders.h"
#include "Lib.HTTPHead.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Text.h"

namespace {

std::string_view AsText(const TBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string SizeText(const TBytes& bytes) { return std::to_string(bytes.size()) + " bytes"; }

void AppendChunk(TBytes& out, std::string_view data) {
  if (data.empty()) return;
  char size[24];
  const int length = std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  out.reserve(out.size() + size_t(length) + data.size() + 2);
  out.insert(out.end(), size, size + length);
  out.insert(out.end(), data.begin(), data.end());
  out.push_back('\r');
  out.push_back('\n');
}

Http::TContent::TContent() { Reset(); }

Http::TContent::~TContent() {
  if (FOnDestroy) FOnDestroy(*this);
}

void Http::TContent::Reset() {
  FState = TState::stNone;
  FHeaderLength = 0;
  FContentReaded = 0;
  FContentLength = 0;
  FRefusal = 0;
  FChunkStep = TChunkStep::Size;
  FChunkScan = FChunkDecoded = FChunkLeft = FTrailerLength = 0;
  FHeadScan = 0;
  FContentType.clear();
  FComposes.clear();
  ResourceName.clear();
  LocalResource.clear();
  Description.clear();
  FHeaders.Clear();
  Content.clear();
}

void Http::TContent::Assign(const Http::TContent& source) {
  FHeaders.Assign(source.FHeaders);
  FContentType = source.FContentType;
  Content = source.Content;
  Protocol = source.Protocol;
  ResourceName = source.ResourceName;
  LocalResource = source.LocalResource;
  Description = source.Description;
}

void Http::TContent::AddContentText(const std::string& text) { AddContentText(text, GetMIMEType(".txt")); }

void Http::TContent::AddContentText(const std::string& text, const std::string& contentType) {
  Content.assign(text.begin(), text.end());
  FContentType = contentType + "; charset=utf-8";
  Description = text;
}

void Http::TContent::AddContentJson(const std::string& text) { AddContentText(text, "application/json"); }

void Http::TContent::AddContentFile(const std::string& fileName) {
  AddContentFile(fileName, GetMIMEType(FileExtension(fileName)));
}

void Http::TContent::AddContentFile(const std::string& fileName, const std::string& contentType) {
  AddContentFile(fileName, contentType, ReadFileBytes(fileName));
}

void Http::TContent::AddContentFile(const std::string& fileName, const TBytes& bytes) {
  AddContentFile(fileName, GetMIMEType(FileExtension(fileName)), bytes);
}

void Http::TContent::AddContentFile(const std::string& fileName, const std::string& contentType,
                                    const TBytes& bytes) {
  Content = bytes;
  FContentType = contentType;
  Description = fileName + " (" + SizeText(bytes) + ")";
}

void Http::TContent::DoHeader() {
  if (FOnHeader) FOnHeader(*this);
}

void Http::TContent::DoContent() {
  if (FOnContent) FOnContent(*this);
}

void Http::TContent::DoComplete() {
  if (FOnComplete) FOnComplete(*this);
}

int32_t Http::TContent::DoRead(const uint8_t* data, size_t count) {
  TBytes surplus;
  const int32_t result = Feed(data, count, surplus);
  // The surplus of each complete message is fed after its completion event; a
  // loop rather than recursion, so a long pipelined feed cannot exhaust the stack.
  // An empty feed still completes a message of unknown length.
  while (!surplus.empty() || FState == TState::stUnknownLength) {
    TBytes next = std::move(surplus);
    surplus.clear();
    Feed(next.data(), next.size(), surplus);
  }
  return result;
}

void Http::TContent::Refuse(int32_t status) {
  FRefusal = status;
  Content.clear();
  FContentReaded = 0;
  FState = TState::stNone;
}

int32_t Http::TContent::Feed(const uint8_t* data, size_t count, TBytes& surplus) {
  int32_t result = static_cast<int32_t>(count);
  if (FState != TState::stUnknownLength) {
    if (count == 0) return 0;
    if (FState == TState::stNone) {
      Reset();
      FState = TState::stHeader;
    }
  }
  Content.insert(Content.end(), data, data + count);
  FContentReaded += static_cast<int32_t>(count);
  int32_t fresh = static_cast<int32_t>(count);

  if (FState == TState::stHeader) {
    // Empty lines before a request line are passed over (RFC 9112 2.2).
    size_t empty = 0;
    while (FHeadScan == 0 && AsText(Content).substr(empty, 2) == "\r\n") empty += 2;
    if (empty != 0) {
      Content.erase(Content.begin(), Content.begin() + ptrdiff_t(empty));
      FContentReaded = static_cast<int32_t>(Content.size());
    }
    bool bare = false;
    const size_t found = FindHeadEnd(AsText(Content), FHeadScan, bare);
    FHeaderLength = found == std::string_view::npos ? -1 : static_cast<int32_t>(found);
    if (bare) {
      Refuse(400);
    } else if ((FHeaderLength < 0 ? FHeadScan : found) > kMaxHeaderLength) {
      // The cap counts the head's bytes, whatever reads brought them: a head
      // not yet ended may still end within it where a CR waits for the rest
      // of its blank line (where the scan stopped).
      Refuse(431);
      result = 0;
    } else if (FHeaderLength > 0) {
      const std::string_view head = AsText(Content).substr(0, found);
      const THeadFraming framing = ReadHeadFraming(head, !BodyRunsToClose(), kMaxContentLength);
      // A plain ASCII head, the usual one, is valid as it stands.
      if (std::all_of(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        FHeaders.SetData(head);
      else
        FHeaders.SetData(ValidUtf8(head));
      DoHeader();
      fresh = FContentReaded - FHeaderLength - 4;
      Content.erase(Content.begin(), Content.begin() + FHeaderLength + 4);
      FContentReaded = fresh;
      if (framing.Refusal != 0 || framing.HasLength) {
        FContentLength = framing.Length;
        FState = TState::stContentLength;
        // Refused before a byte of the body is kept.
        if (framing.Refusal != 0) Refuse(framing.Refusal);
      } else if (framing.Chunked) {
        FState = TState::stChunked;
      } else if (framing.RunsToClose || BodyRunsToClose()) {
        FState = TState::stUnknownLength;
      } else {
        // A request that announces no body has none: what follows it is the
        // next request of the connection, not its body.
        FContentLength = 0;
        FState = TState::stContentLength;
      }
    }
  }

  if (FState == TState::stContentLength && FContentReaded >= FContentLength) {
    surplus.assign(Content.begin() + FContentLength, Content.end());
    Content.resize(static_cast<size_t>(FContentLength));
    FContentReaded = FContentLength;
    DoContent();
    FState = TState::stNone;
  } else if (FState == TState::stChunked) {
    if (ReadChunks(surplus)) {
      DoContent();
      FState = TState::stNone;
    }
  } else if (FState == TState::stUnknownLength && fresh == 0) {
    DoContent();
    FState = TState::stNone;
  }

  if (FState == TState::stNone) DoComplete();
  return result;
}

bool Http::TContent::ReadChunks(TBytes& surplus) {
  const std::string_view text = AsText(Content);
  for (;;) {
    if (FChunkStep == TChunkStep::Data) {
      if (text.size() - FChunkScan < FChunkLeft + 2) return false;
      if (text.substr(FChunkScan + FChunkLeft, 2) != "\r\n") return Refuse(400), false;
      // The data only ever moves down, over framing already read.
      std::memmove(Content.data() + FChunkDecoded, Content.data() + FChunkScan, FChunkLeft);
      FChunkDecoded += FChunkLeft;
      FChunkScan += FChunkLeft + 2;
      FChunkStep = TChunkStep::Size;
      continue;
    }
    const size_t lineEnd = text.find("\r\n", FChunkScan);
    const size_t length = (lineEnd == std::string_view::npos ? text.size() : lineEnd) - FChunkScan;
    if (FChunkStep == TChunkStep::Trailer) {
      // Trailers are read past, never kept: they may not change the head. Each
      // must still be a field line, as a bare CR or LF in one could end it for
      // a front end and not here.
      if (FTrailerLength + length > kMaxTrailerLength) return Refuse(400), false;
      if (lineEnd == std::string_view::npos) return false;
      if (length != 0 && !IsFieldLine(text.substr(FChunkScan, length))) return Refuse(400), false;
      FTrailerLength += length + 2;
      FChunkScan = lineEnd + 2;
      if (length != 0) continue;
      surplus.assign(Content.begin() + ptrdiff_t(FChunkScan), Content.end());
      Content.resize(FChunkDecoded);
      return true;
    }
    if (length > kMaxChunkLineLength) return Refuse(400), false;
    if (lineEnd == std::string_view::npos) return false;
    // A hexadecimal size, then extensions, which are ignored.
    const std::string_view line = text.substr(FChunkScan, length);
    std::string_view size =
        line.substr(0, std::min(line.find_first_not_of("0123456789abcdefABCDEF"), line.size()));
    if (size.empty() || !IsChunkExtensions(line.substr(size.size()))) return Refuse(400), false;
    size.remove_prefix(std::min(size.find_first_not_of('0'), size.size()));
    if (size.size() > 8) return Refuse(413), false;
    uint64_t value = 0;
    for (const char c : size) value = value * 16 + uint64_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    FChunkScan = lineEnd + 2;
    if (value == 0) {
      FChunkStep = TChunkStep::Trailer;
      continue;
    }
    // Refused before the chunk's data is buffered.
    if (FChunkDecoded + value > uint64_t(kMaxContentLength)) return Refuse(413), false;
    FChunkLeft = size_t(value);
    FChunkStep = TChunkStep::Data;
  }
}

void Http::TRequest::Reset() {
  Http::TContent::Reset();
  Host.clear();
  Scheme.clear();
  Method.clear();
  Resource.clear();
  Query.clear();
  Fragment.clear();
}

void Http::TRequest::Assign(const Http::TContent& source) {
  Http::TContent::Assign(source);
  if (const auto* request = dynamic_cast<const Http::TRequest*>(&source)) {
    Host = request->Host;
    Scheme = request->Scheme;
    Method = request->Method;
    Resource = request->Resource;
    Query = request->Query;
    Fragment = request->Fragment;
  }
}

void Http::TRequest::DecomposeURL(const std::string& url) { SplitURL(url, Scheme, Host, Resource); }

void Http::TRequest::DoHeader() {
  FComposes = Headers().Data();
  if (ParseRequestLine(Headers().FirstLine(), Method, Resource, Protocol)) Headers().DeleteFirstLine();
  Http::TContent::DoHeader();
}

namespace {

// The head of a message: content headers set, then the first line, the header
// lines and the blank line; the body is sent after it.
std::string ComposeHead(THeaders& headers, const TBytes& content, const std::string& contentType,
                        const std::string& firstLine, std::string& composes) {
  if (!content.empty() && !contentType.empty()) headers.SetValue("Content-Type", contentType);
  headers.SetValue("Content-Length", std::to_string(content.size()));
  composes.clear();
  composes.append(firstLine).append("\r\n").append(headers.Data());
  std::string head;
  head.reserve(composes.size() + 2);
  head.append(composes).append("\r\n");
  return head;
}

}  // namespace

std::string Http::TRequest::Compose() {
  return ComposeHead(Headers(), Content, FContentType, Method + " " + URLEncode(Resource) + " " + Protocol,
                     FComposes);
}

void Http::TRequest::Merge() {
  ResourceName = ResourcePath(URLDecode(Resource));
  Description = Headers().ContentType() + " (" + SizeText(Content) + ")";
}

Http::TResponse::TResponse(TSendMethod sendMethod) : FSendMethod(std::move(sendMethod)) { Reset(); }

void Http::TResponse::Reset() {
  Http::TContent::Reset();
  FStreaming = false;
  Protocol.clear();
  ResultCode = 0;
  ResultText.clear();
}

void Http::TResponse::Assign(const Http::TContent& source) {
  Http::TContent::Assign(source);
  if (const auto* response = dynamic_cast<const Http::TResponse*>(&source)) {
    Protocol = response->Protocol;
    ResultCode = response->ResultCode;
    ResultText = response->ResultText;
  }
}

void Http::TResponse::SetResult(int32_t code, const std::string& text) {
  ResultCode = code;
  ResultText = text;
}

std::string Http::TResponse::Compose() {
  return ComposeHead(Headers(), Content, FContentType,
                     Protocol + " " + std::to_string(ResultCode) + " " + ResultText, FComposes);
}

void Http::TResponse::Send() {
  if (FSendMethod) FSendMethod(*this);
}

std::string Http::TResponse::ComposeStreamed() {
  if (!FContentType.empty()) Headers().SetValue("Content-Type", FContentType);
  Headers().SetValue("Transfer-Encoding", "chunked");
  FComposes = Protocol + " " + std::to_string(ResultCode) + " " + ResultText + "\r\n" + Headers().Data();
  return FComposes + "\r\n";
}

void Http::TResponse::SendPart(std::string part, std::function<void()> onReady) {
  if (FStreamMethod) FStreamMethod(*this, std::move(part), TStreamStep::Part, std::move(onReady));
}

void Http::TResponse::SendLastPart(std::string part) {
  FSuspended = false;
  if (FStreamMethod) FStreamMethod(*this, std::move(part), TStreamStep::Last, nullptr);
}

void Http::TResponse::AbortParts() {
  FSuspended = false;
  if (FStreamMethod) FStreamMethod(*this, {}, TStreamStep::Abort, nullptr);
}

void Http::TResponse::DoHeader() {
  FComposes = Headers().Data();
  if (ParseStatusLine(Headers().FirstLine(), Protocol, ResultCode, ResultText)) Headers().DeleteFirstLine();
  Http::TContent::DoHeader();
}

void Http::TResponse::Merge(const Http::TRequest& request) {
  ResourceName = ResourcePath(URLDecode(request.Resource));
  LocalResource = ResourceName;
  const std::string fileName =
      GetParamValue(GetHeaderParam(Headers().GetValue("Content-Disposition"), "filename"));
  if (ResultCode != 200)
    LocalResource = "error" + std::to_string(ResultCode);
  else if (LocalResource.empty())
    LocalResource = "file";
  else if (LocalResource == "/")
    LocalResource = "page";
  LocalResource = LocalPath(AdjustFileExtension(LocalResource, Headers().ContentType()));
  // The name a server proposes is reduced to a plain file name: it must not lead
  // the file out of the folder it is saved to.
  if (!fileName.empty()) {
    const std::string plain = fileName.substr(fileName.find_last_of("/\\") + 1);
    if (!plain.empty() && plain != "." && plain != "..") LocalResource = plain;
  }
  Description = ResourceName + " (" + SizeText(Content) + ")";
}
