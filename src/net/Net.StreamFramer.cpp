#include "Net.StreamFramer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Lib.FormatString.h"
#include "Net.MessageBuffers.h"

std::span<uint8_t> TStreamFramer::ReadBuffer() {
  if (FInBody) {
    if (FBodyFilled == FBody.size()) GrowBody(NextBodySize());
    return {FBody.data() + FBodyFilled, FBody.size() - FBodyFilled};
  }
  if (FEnd == FStaging.size() && FStaging.size() < kMaxStagingSize) {
    // Reads fill the buffer: the connection is busy, so it gets more room.
    FStaging.resize(FStaging.size() * 2);
  } else if (FBegin > 0 && FStaging.size() - FEnd < FStaging.size() / 2) {
    // The start of a message near the end moves to the front, so that the next
    // read has room for the rest of it and for what follows.
    std::memmove(FStaging.data(), FStaging.data() + FBegin, FEnd - FBegin);
    FEnd -= FBegin;
    FBegin = 0;
  }
  return {FStaging.data() + FEnd, FStaging.size() - FEnd};
}

size_t TStreamFramer::NextBodySize() const {
  // A busy connection reads a body in one buffer up to the size its traffic has
  // earned: its staging buffer's, or its last large body's within that bound.
  const size_t earned = std::max(FStaging.size(), std::min(FLastBodySize, kMaxStagingSize));
  const size_t room = std::clamp(std::max(FBodyFilled, earned), kMinBodyReadSize, kMaxBodyReadSize);
  return FBodyFilled + std::min(room, FBodyLength - FBodyFilled);
}

void TStreamFramer::GrowBody(size_t size) {
  if (size > FBody.capacity()) {
    // A kept buffer that holds the whole body is memory held already: one handed
    // back since the body began (the block its sender wrote from, say) takes the
    // rest at once, instead of fresh memory for the next step.
    TBytes grown = TakeKeptMessageBuffer(FBodyLength);
    // Otherwise the room doubles, so the copies stay linear in the body; the
    // buffers come from the kept ones and go back there, so that a run of large
    // bodies faults in no fresh memory.
    if (grown.empty()) grown = TakeMessageBuffer(std::min(std::max(size, 2 * FBody.capacity()), FBodyLength));
    std::copy_n(FBody.data(), FBodyFilled, grown.data());
    KeepMessageBuffer(std::exchange(FBody, std::move(grown)));
  }
  FBody.resize(size);
}

std::span<uint8_t> TStreamFramer::ReadBufferAfter() {
  // Only the length: a large body behind it is read in place as well, and small
  // messages behind it in bulk by the next read. The staging buffer is empty
  // while a body is read.
  if (!FInBody || FBody.size() != FBodyLength) return {};
  return {FStaging.data() + FEnd, std::min(kLengthSize, FStaging.size() - FEnd)};
}

void TStreamFramer::Commit(size_t count, IReceiveSink& sink) {
  if (sink.Logging()) sink.Log(FormatString("Received %d bytes from %s", {count, sink.RemoteAddress()}));
  if (FInBody) {
    const size_t inBody = std::min(count, FBody.size() - FBodyFilled);
    FBodyFilled += inBody;
    FEnd += count - inBody;
    if (FBodyFilled < FBodyLength) return sink.Hold(FBodyFilled);
    FInBody = false;
    FLastBodySize = FBodyLength;
    sink.Hold(0);
    sink.Deliver(std::move(FBody));
    FBody = {};
    FBodyFilled = FBodyLength = 0;
    if (FEnd == FBegin) return;
  } else {
    FEnd += count;
  }
  Cut(sink);
}

void TStreamFramer::Cut(IReceiveSink& sink) {
  while (FEnd - FBegin >= kLengthSize) {
    const uint8_t* start = FStaging.data() + FBegin;
    uint64_t length = 0;
    for (size_t i = 0; i < kLengthSize; ++i) length |= uint64_t(start[i]) << (8 * i);
    if (length > FMaxMessageSize) {
      const std::string text =
          FormatString("Message of %u bytes is over the limit of %u bytes", {length, FMaxMessageSize});
      sink.Log(text);
      throw ESocketError(text);
    }
    const size_t available = FEnd - FBegin - kLengthSize;
    if (available >= length) {
      TBytes unit = TakeMessageBuffer(size_t(length));
      std::copy_n(start + kLengthSize, length, unit.data());
      sink.Deliver(std::move(unit));
      FBegin += kLengthSize + size_t(length);
      continue;
    }
    if (length >= kDirectBodySize) {
      // Only what arrived is kept: the announced length is the peer's word. A
      // kept buffer that holds the whole body is memory held already, so it
      // serves at once and the body is read without a copy; otherwise the first
      // read's room is there already, so that it moves nothing.
      FBodyFilled = available;
      FBodyLength = size_t(length);
      FBody = TakeKeptMessageBuffer(FBodyLength);
      if (FBody.empty()) FBody = TakeMessageBuffer(NextBodySize());
      std::copy_n(start + kLengthSize, available, FBody.data());
      FInBody = true;
      FBegin = FEnd = 0;
      sink.Hold(FBodyFilled);
    }
    break;
  }
  if (FBegin == FEnd) FBegin = FEnd = 0;
}
