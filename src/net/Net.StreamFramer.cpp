#include "Net.StreamFramer.h"

#include <algorithm>
#include <cstring>

#include "Lib.FormatString.h"

std::span<uint8_t> TStreamFramer::ReadBuffer() {
  if (FInBody) {
    if (FBodyFilled == FBody.size()) {
      // The vector's capacity doubles underneath, so the copies stay linear in the body.
      const size_t room = std::clamp(FBodyFilled, kMinBodyReadSize, kMaxBodyReadSize);
      FBody.resize(FBodyFilled + std::min(room, FBodyLength - FBodyFilled));
    }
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

void TStreamFramer::Commit(size_t count, IReceiveSink& sink) {
  sink.Log(FormatString("Received %d bytes from %s", {count, sink.RemoteAddress()}));
  if (FInBody) {
    FBodyFilled += count;
    if (FBodyFilled < FBodyLength) return sink.Hold(FBodyFilled);
    FInBody = false;
    sink.Hold(0);
    sink.Deliver(std::move(FBody));
    FBody = {};
    FBodyFilled = FBodyLength = 0;
    return;
  }
  FEnd += count;
  Cut(sink);
}

void TStreamFramer::Cut(IReceiveSink& sink) {
  constexpr size_t kLengthSize = sizeof(uint64_t);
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
      sink.Deliver(TBytes(start + kLengthSize, start + kLengthSize + length));
      FBegin += kLengthSize + size_t(length);
      continue;
    }
    if (length >= kDirectBodySize) {
      // Only what arrived is kept: the announced length is the peer's word.
      FBody.assign(start + kLengthSize, start + kLengthSize + available);
      FBodyFilled = available;
      FBodyLength = size_t(length);
      FInBody = true;
      FBegin = FEnd = 0;
      sink.Hold(FBodyFilled);
    }
    break;
  }
  if (FBegin == FEnd) FBegin = FEnd = 0;
}
