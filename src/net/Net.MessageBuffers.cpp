#include "Net.MessageBuffers.h"

#include <array>
#include <bit>
#include <mutex>
#include <vector>

namespace {

constexpr int kMinClass = std::bit_width(kMinKeptBuffer) - 1;
constexpr int kClasses = std::bit_width(kMaxKeptBuffer) - kMinClass;
// Buffers of one class that a take looks at for one with enough room.
constexpr size_t kFitTries = 4;

// Kept buffers by the power of two below their capacity, the last kept last.
struct TKeptBuffers {
  std::mutex Mutex;
  std::array<std::vector<TBytes>, kClasses> Classes;
  size_t Bytes = 0, LargeBytes = 0;
};

TKeptBuffers& Kept() {
  // Never destroyed: the I/O threads may hand buffers back while the process exits.
  static TKeptBuffers* const kept = new TKeptBuffers;
  return *kept;
}

int ClassOf(size_t capacity) { return std::bit_width(capacity) - 1 - kMinClass; }

bool IsLarge(size_t capacity) { return capacity >= kMinKeptLargeBuffer; }

bool IsKept(size_t capacity) {
  return capacity >= kMinKeptBuffer && (capacity <= kMaxKeptSmallBuffer || IsLarge(capacity)) &&
         capacity <= kMaxKeptBuffer;
}

// A kept buffer with room for `size` bytes, or an empty one.
TBytes TakeKept(size_t size) {
  if (size < kMinKeptBuffer || size > kMaxKeptBuffer) return {};
  TKeptBuffers& kept = Kept();
  std::lock_guard lock(kept.Mutex);
  const int first = ClassOf(size);
  // Its own class may hold one smaller than asked; every one of the next is large enough.
  for (int c = first; c < std::min(first + 2, kClasses); ++c) {
    std::vector<TBytes>& buffers = kept.Classes[size_t(c)];
    for (size_t tried = 0; tried < std::min(buffers.size(), kFitTries); ++tried) {
      auto it = buffers.end() - ptrdiff_t(tried) - 1;
      if (it->capacity() < size) continue;
      TBytes buffer = std::move(*it);
      buffers.erase(it);
      (IsLarge(buffer.capacity()) ? kept.LargeBytes : kept.Bytes) -= buffer.capacity();
      return buffer;
    }
  }
  return {};
}

}  // namespace

TBytes TakeMessageBuffer(size_t size) {
  TBytes buffer = TakeKept(size);
  // Shrinking keeps the bytes where they are; only room never used is zeroed.
  buffer.resize(size);
  return buffer;
}

TBytes TakeKeptMessageBuffer(size_t size) {
  TBytes buffer = TakeKept(size);
  if (buffer.capacity() > 0) buffer.resize(size);
  return buffer;
}

void KeepMessageBuffer(TBytes buffer) {
  const size_t capacity = buffer.capacity();
  if (!IsKept(capacity)) return;
  TKeptBuffers& kept = Kept();
  std::lock_guard lock(kept.Mutex);
  size_t& bytes = IsLarge(capacity) ? kept.LargeBytes : kept.Bytes;
  // Otherwise freed on return, after the lock.
  if (bytes + capacity > (IsLarge(capacity) ? kMaxKeptLargeBufferBytes : kMaxKeptBufferBytes)) return;
  bytes += capacity;
  kept.Classes[size_t(ClassOf(capacity))].push_back(std::move(buffer));
}

size_t KeptMessageBufferBytes() {
  TKeptBuffers& kept = Kept();
  std::lock_guard lock(kept.Mutex);
  return kept.Bytes + kept.LargeBytes;
}
