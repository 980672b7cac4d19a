#include "Net.StreamSocket.h"

#include "Lib.Text.h"
#include "Net.MessageBuffers.h"
#include "Net.StreamFramer.h"

std::unique_ptr<TNetStream> CreatePackageStream(const void* data, int32_t dataSize, int32_t dataType) {
  // Sized once: a growing stream would reallocate and zero-fill the payload's room.
  auto stream = std::make_unique<TNetStream>(TakeMessageBuffer(
      size_t(TNetStream::kHeaderSize + TNetStream::kPackageHeaderSize + std::max(dataSize, 0))));
  stream->WriteHeader(1);
  stream->WritePackage(dataSize, dataType, data);
  return stream;
}

std::unique_ptr<TNetStream> CreatePackageStream(const TBytes& data, int32_t dataType) {
  return CreatePackageStream(data.data(), int32_t(data.size()), dataType);
}

std::unique_ptr<TNetStream> CreatePackageStream(const std::string& data, int32_t dataType) {
  // Texts travel in the ANSI code page, which is UTF-8 on every node.
  return CreatePackageStream(data.data(), int32_t(data.size()), dataType);
}

TBytes PackageBody(int32_t dataSize, int32_t dataType) {
  // A kept buffer, as the connection keeps it once written: a run of large
  // bodies faults in no fresh memory. The payload is the caller's to write, so
  // it is not cleared here.
  TBytes body = TakeMessageBuffer(kPackagePayloadOffset + size_t(std::max(dataSize, 0)));
  TNetStream stream(std::move(body));
  stream.WriteHeader(1);
  stream.WriteValue(dataSize);
  stream.WriteValue(dataType);
  return stream.TakeBytes();
}

bool TStreamSocket::SendStream(const TMemoryStream& stream) { return SendBody(stream.Bytes()); }

void TStreamSocket::SendPackage(const void* data, int32_t dataSize, int32_t dataType) {
  SendBody(CreatePackageStream(data, dataSize, dataType)->TakeBytes());
}

void TStreamSocket::SendPackage(const TBytes& data, int32_t dataType) {
  SendBody(CreatePackageStream(data, dataType)->TakeBytes());
}

void TStreamSocket::SendPackage(const std::string& data, int32_t dataType) {
  SendBody(CreatePackageStream(data, dataType)->TakeBytes());
}

// The length and the body go as two sends, so a failed first one leaves the
// second to find the connection closed.
bool TStreamSocket::SendBody(TBytes body) {
  const uint64_t size = body.size();
  Log("Send " + std::to_string(size) + " bytes to " + RemoteAddress());
  TBytes length(sizeof size);
  for (size_t i = 0; i < sizeof size; ++i) length[i] = uint8_t(size >> (8 * i));
  const bool sent = Send(std::move(length)) > 0;
  // An empty body is sent by its length alone.
  const bool bodySent = Send(std::move(body)) > 0 || size == 0;
  Log("End Send");
  return sent && bodySent;
}

void TStreamSocket::DoOpen() {
  Validated = false;
  TTCPSocket::DoOpen();
}

void TStreamSocket::DoReceived(TBytes unit) {
  Validated = true;
  // The body before is done with: its memory serves a later message.
  if (DataStream) KeepMessageBuffer(DataStream->TakeBytes());
  DataStream = std::make_unique<TNetStream>(std::move(unit));
  if (OnReceived) OnReceived(*this);
}

void TStreamSocket::DoDisconnected() {
  Validated = false;
  TTCPSocket::DoDisconnected();
}

std::unique_ptr<TReceiveFilter> TStreamSocket::CreateReceiveFilter() const {
  return std::make_unique<TStreamFramer>();
}
