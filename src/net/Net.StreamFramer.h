#pragma once
// Cuts a connection's byte stream into messages: an unsigned 64-bit little-endian
// body length, then the body. A length over the framer's cap (kMaxMessageSize
// unless given) is logged and raises ESocketError, so a peer can make a connection hold at most one capped
// message. Messages are read in bulk and cut out; the rest of a large body that a read left incomplete is
// read straight into its own buffer, together with the length of the message after it, so that a run of large
// messages is read without a copy. Every buffer grows with the bytes that arrive (a body's first buffer is at
// most what the connection's staging buffer has grown to, unless a kept buffer holds the whole body), never
// with a length that was only announced; the bytes of an incomplete body are told to the sink as held.

#include "Net.Socket.h"

class TStreamFramer final : public TReceiveFilter {
 public:
  explicit TStreamFramer(uint64_t maxMessageSize = kMaxMessageSize) : FMaxMessageSize(maxMessageSize) {}

  std::span<uint8_t> ReadBuffer() override;
  // Once a body's buffer reaches its end: room for the next message's length.
  std::span<uint8_t> ReadBufferAfter() override;
  // Logs "Received <count> bytes from <address>", then delivers every message
  // completed by the bytes, in order (a zero-length body too).
  void Commit(size_t count, IReceiveSink& sink) override;

  // A silent connection holds a buffer of kInitialReadSize; each read that
  // fills the buffer doubles it, up to this.
  static constexpr size_t kMaxStagingSize = 256 * 1024;
  // An incomplete body from this size on is finished in its own buffer; smaller
  // ones are finished in the staging buffer, read in bulk with their neighbours.
  static constexpr size_t kDirectBodySize = 16 * 1024;
  // The room a large body's buffer offers to the next read: as much as arrived
  // so far, within these.
  static constexpr size_t kMinBodyReadSize = 16 * 1024;
  static constexpr size_t kMaxBodyReadSize = 1024 * 1024;

 private:
  static constexpr size_t kLengthSize = sizeof(uint64_t);

  void Cut(IReceiveSink& sink);
  // The size a large body's buffer takes for its next read.
  size_t NextBodySize() const;
  // Makes the large body's buffer `size` bytes long, keeping what it holds.
  void GrowBody(size_t size);

  uint64_t FMaxMessageSize;

  // Bytes [FBegin, FEnd) of the staging buffer are read and not yet cut.
  TBytes FStaging = TBytes(kInitialReadSize);
  size_t FBegin = 0, FEnd = 0;
  // The large body being finished in place while FInBody: FBodyFilled of its
  // FBodyLength bytes have arrived.
  TBytes FBody;
  size_t FBodyFilled = 0, FBodyLength = 0;
  // The length of the last body finished in its own buffer.
  size_t FLastBodySize = 0;
  bool FInBody = false;
};
