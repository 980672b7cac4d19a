/*
 * Steps through a body by offset, checking that each package's header and payload fit before
 * handing it out; the first that fails records a stop, after which Next keeps returning false.
 */
#include "Net.PackageReader.h"

#include <algorithm>
#include <cstring>

#include "Net.Stream.h"

namespace {

// Copied bytewise, as a package may start at an unaligned offset.
int32_t ReadInt32(const uint8_t* bytes) {
  int32_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

TPackageReader::TPackageReader(std::span<const uint8_t> body) : FBody(body) {
  if (body.size() < size_t(TNetStream::kHeaderSize)) {
    FAt = body.size();
    return;
  }
  FCount = std::max(ReadInt32(body.data()), 0);
  FAt = size_t(TNetStream::kHeaderSize);
}

bool TPackageReader::Next(TSpan& package) {
  if (FTaken >= FCount || FStop != TStop::None) return false;
  // The sizes are only the peer's word: nothing is read past the body.
  if (FBody.size() - FAt < size_t(TNetStream::kPackageHeaderSize)) {
    FStop = TStop::CutHeader;
    FAt = FBody.size();
    return false;
  }
  const int32_t size = ReadInt32(FBody.data() + FAt);
  const int32_t code = ReadInt32(FBody.data() + FAt + 4);
  const size_t at = FAt + size_t(TNetStream::kPackageHeaderSize);
  if (size < 0) {
    FStop = TStop::NegativeSize;
    FStopSize = size;
    FAt = at;
    return false;
  }
  // Compared with the bytes left, so no sum can overflow: with 10 left, a size of 11 stops and 10
  // passes.
  if (size_t(size) > FBody.size() - at) {
    FStop = TStop::ShortPayload;
    FAt = FBody.size();
    return false;
  }
  package = {code, at, size_t(size)};
  FAt = at + size_t(size);
  ++FTaken;
  return true;
}
