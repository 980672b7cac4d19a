#pragma once
// Cuts a connection's byte stream into messages: an unsigned 64-bit little-endian
// body length, then the body. A length over kMaxMessageSize is logged and raises
// ESocketError, so a peer can make a connection hold at most one capped message.
// Small messages are read in bulk and cut out; a large body is read straight into
// its own buffer.

#include "Net.Socket.h"

class TStreamFramer final : public TReceiveFilter {
 public:
  std::span<uint8_t> ReadBuffer() override;
  // Logs "Received <count> bytes from <address>", then delivers every message
  // completed by the bytes, in order (a zero-length body too).
  void Commit(size_t count, IReceiveSink& sink) override;

 private:
  static constexpr size_t kStagingSize = 64 * 1024;

  void Cut(IReceiveSink& sink);

  // Bytes [FBegin, FEnd) of the staging buffer are read and not yet cut.
  TBytes FStaging = TBytes(kStagingSize);
  size_t FBegin = 0, FEnd = 0;
  // The body too large for the staging buffer, filled in place while FInBody.
  TBytes FBody;
  size_t FBodyFilled = 0;
  bool FInBody = false;
};
