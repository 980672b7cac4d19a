#pragma once
// Cuts a connection's byte stream into messages: an unsigned 64-bit little-endian
// body length, then the body. A length over the framer's cap (kMaxMessageSize
// unless given) is logged and raises ESocketError, so a peer can make a connection hold at most one capped message.
// Messages are read in bulk and cut out; the rest of a large body that a read
// left incomplete is read straight into its own buffer. Every buffer grows with
// the bytes that arrive, never with a length that was only announced; the bytes
// of an incomplete body are told to the sink as held.

#include "Net.Socket.h"

class TStreamFramer final : public TReceiveFilter {
 public:
  explicit TStreamFramer(uint64_t maxMessageSize = kMaxMessageSize) : FMaxMessageSize(maxMessageSize) {}

  std::span<uint8_t> ReadBuffer() override;
  // Logs "Received <count> bytes from <address>", then delivers every message
  // completed by the bytes, in order (a zero-length body too).
  void Commit(size_t count, IReceiveSink& sink) override;

  // A silent connection holds a buffer of kInitialReadSize; each read that
  // fills the buffer doubles it, up to this.
  static constexpr size_t kMaxStagingSize = 256 * 1024;
  // An incomplete body from this size on is finished in its own buffer; smaller
  // ones are finished in the staging buffer, read in bulk with their neighbours.
  static constexpr size_t kDirectBodySize = kMaxStagingSize / 2;
  // The room a large body's buffer offers to the next read: as much as arrived
  // so far, within these.
  static constexpr size_t kMinBodyReadSize = 16 * 1024;
  static constexpr size_t kMaxBodyReadSize = 1024 * 1024;

 private:
  void Cut(IReceiveSink& sink);

  uint64_t FMaxMessageSize;

  // Bytes [FBegin, FEnd) of the staging buffer are read and not yet cut.
  TBytes FStaging = TBytes(kInitialReadSize);
  size_t FBegin = 0, FEnd = 0;
  // The large body being finished in place while FInBody: FBodyFilled of its
  // FBodyLength bytes have arrived.
  TBytes FBody;
  size_t FBodyFilled = 0, FBodyLength = 0;
  bool FInBody = false;
};
