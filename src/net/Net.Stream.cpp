/*
 * Writes and reads the package layout of a message body. A writer calls WriteHeader first, then
 * WritePackage once for each package counted there. ReadPackages lets TPackageReader walk the
 * bytes, copies the payloads out and leaves the position where the reader stopped.
 */
#include "Net.Stream.h"

#include <array>

#include "Lib.FormatString.h"
#include "Net.PackageReader.h"

void TNetStream::WriteHeader(int32_t packagesCount) {
  SetPosition(0);
  WriteValue(packagesCount);
  const std::array<uint8_t, 9> reserved{};
  Write(reserved.data(), reserved.size());
}

void TNetStream::WritePackage(int32_t size, int32_t typ, const void* obj) {
  WriteValue(size);
  WriteValue(typ);
  if (size > 0) Write(obj, size_t(size));
}

void TNetStream::ReadPackages(std::vector<TPackage>& packages) {
  const std::span<const uint8_t> body(Memory(), size_t(Size()));
  TPackageReader reader(body);
  const int32_t qt = reader.Count();
  SetPosition(int64_t(reader.Offset()));
  if (qt == 0) return;
  // A peer may announce up to 2^31 - 1 packages in a few bytes.
  const int64_t room = Size() - kHeaderSize;
  // A 29-byte body has 16 bytes after its header, so a count of 2 passes and 3 raises. The product
  // is taken in 64 bits, where it cannot overflow.
  if (int64_t(qt) * kPackageHeaderSize > room)
    throw ERangeError(FormatString("%d packages cannot fit in %d bytes", {qt, room}));
  packages.reserve(packages.size() + size_t(qt));
  TPackageReader::TSpan package;
  while (reader.Next(package)) {
    const auto payload = body.subspan(package.At, package.Size);
    packages.push_back({package.Code, TBytes(payload.begin(), payload.end())});
  }
  SetPosition(int64_t(reader.Offset()));
  // The packages read before the negative size stay in `packages` when this raises.
  if (reader.Stop() == TPackageReader::TStop::NegativeSize)
    throw ERangeError(FormatString("package size %d is negative", {reader.StopSize()}));
  // A package cut short, and every one after it, comes back empty, of code 0.
  packages.resize(packages.size() + size_t(qt - reader.Taken()));
}
