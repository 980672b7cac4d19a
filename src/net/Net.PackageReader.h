#pragma once
// Walks the packages of a message body (layout in Net.Stream.h) in place: each
// package's code and where its payload lies, never past the body's end. What
// a reader makes of a body that does not hold what it announces is its own.

#include <cstddef>
#include <cstdint>
#include <span>

class TPackageReader {
 public:
  // Where the walk stopped before the announced count.
  enum class TStop {
    None,          // every announced package was read, or none was announced
    CutHeader,     // fewer than 8 bytes left for a package's header
    NegativeSize,  // a package's size is negative
    ShortPayload,  // a package's size passes the body's end
  };
  struct TSpan {
    int32_t Code = 0;
    size_t At = 0;  // of the payload in the body
    size_t Size = 0;
  };

  // `body` must outlive the reader. A body shorter than its header announces none.
  explicit TPackageReader(std::span<const uint8_t> body);

  // The count the body announces; 0 when it announces none or fewer.
  int32_t Count() const { return FCount; }
  // The next package, whole within the body; false once the announced ones are
  // read or the walk stopped.
  bool Next(TSpan& package);
  // The packages given so far.
  int32_t Taken() const { return FTaken; }
  TStop Stop() const { return FStop; }
  // The size a NegativeSize stop read.
  int32_t StopSize() const { return FStopSize; }
  // Where the bytes read so far end: the body's end once the walk stopped.
  size_t Offset() const { return FAt; }

 private:
  std::span<const uint8_t> FBody;
  int32_t FCount = 0;
  int32_t FTaken = 0;
  size_t FAt = 0;
  TStop FStop = TStop::None;
  int32_t FStopSize = 0;
};
