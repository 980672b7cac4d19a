#pragma once
// The body of every peer message: a 13-byte header (signed 32-bit package count
// and nine reserved bytes) followed by that many packages, each a signed 32-bit
// payload size, a signed 32-bit code and the payload. Little-endian, unpadded.

#include <cstdint>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.Stream.h"

// A package size or count that the body cannot hold.
ZT_DECLARE_EXCEPTION(ERangeError, Exception);

struct TPackage {
  int32_t typ = 0;
  TBytes obj;
};

class TNetStream : public TMemoryStream {
 public:
  static constexpr int64_t kHeaderSize = 13;
  static constexpr int64_t kPackageHeaderSize = 8;

  using TMemoryStream::TMemoryStream;

  // Moves to position 0 and writes the count and nine zero bytes; does not truncate.
  void WriteHeader(int32_t packagesCount);
  // Writes at the position one package of `size` bytes taken from `obj`.
  void WritePackage(int32_t size, int32_t typ, const void* obj);
  // Reads the whole body from position 0 and appends one package per announced one.
  // A body shorter than its header gives none; a package cut short, and every one
  // after it, comes back as code 0 with no payload; bytes after the last one are
  // ignored. A negative size, or a count that the body's bytes cannot hold (each
  // package needs 8), raises ERangeError, the latter before anything is appended.
  void ReadPackages(std::vector<TPackage>& packages);
};
