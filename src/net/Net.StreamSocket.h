#pragma once
// A TCP connection that carries whole messages: each is an unsigned 64-bit
// little-endian body length and the body (a TNetStream). OnReceived runs once per
// complete message with DataStream holding its body.

#include <memory>
#include <string>

#include "Net.Socket.h"
#include "Net.Stream.h"

// A one-package body: count 1, then `data` under `dataType`.
std::unique_ptr<TNetStream> CreatePackageStream(const void* data, int32_t dataSize, int32_t dataType);
std::unique_ptr<TNetStream> CreatePackageStream(const TBytes& data, int32_t dataType);
// The text is sent in the ANSI code page.
std::unique_ptr<TNetStream> CreatePackageStream(const std::string& data, int32_t dataType);
// Where the payload of a one-package body starts.
inline constexpr size_t kPackagePayloadOffset =
    size_t(TNetStream::kHeaderSize + TNetStream::kPackageHeaderSize);
// A one-package body with room for `dataSize` bytes of payload at
// kPackagePayloadOffset, for a large payload to be put there in place. The
// payload holds whatever the buffer held before: the caller writes every byte.
TBytes PackageBody(int32_t dataSize, int32_t dataType);

class TStreamSocket : public TTCPSocket {
 public:
  using TTCPSocket::TTCPSocket;

  // Sends the whole content of `stream` (from offset 0) as one message; true
  // when the connection took all of it.
  bool SendStream(const TMemoryStream& stream);
  void SendPackage(const void* data, int32_t dataSize, int32_t dataType);
  void SendPackage(const TBytes& data, int32_t dataType);
  void SendPackage(const std::string& data, int32_t dataType);
  // Sends `body` as one message; true when the connection took all of it.
  bool SendBody(TBytes body);

  // True once a complete message has arrived on the current connection.
  bool Validated = false;
  // The body of the most recent message; null before the first.
  std::unique_ptr<TNetStream> DataStream;

 protected:
  void DoOpen() override;
  void DoReceived(TBytes unit) override;
  void DoDisconnected() override;
  std::unique_ptr<TReceiveFilter> CreateReceiveFilter() const override;
};
