#include "Net.Stream.h"

#include <array>

#include "Lib.FormatString.h"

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
  SetPosition(0);
  int32_t qt = 0;
  std::array<uint8_t, 9> id{};
  if (Read(&qt, sizeof qt) != sizeof qt || Read(id.data(), id.size()) != id.size()) qt = 0;
  if (qt <= 0) return;
  // A peer may announce up to 2^31 - 1 packages in a few bytes.
  if (int64_t(qt) * kPackageHeaderSize > Remaining())
    throw ERangeError(FormatString("%d packages cannot fit in %d bytes", {qt, Remaining()}));
  packages.reserve(packages.size() + size_t(qt));
  for (int32_t i = 0; i < qt; ++i) {
    TPackage package;
    int32_t size = 0;
    bool whole = Read(&size, sizeof size) == sizeof size &&
                 Read(&package.typ, sizeof package.typ) == sizeof package.typ;
    if (whole && size < 0) throw ERangeError(FormatString("package size %d is negative", {size}));
    if (whole && size > Remaining()) {
      // Short payload: the rest of the body is consumed, as a short read would.
      Seek(0, TSeekOrigin::soEnd);
      whole = false;
    }
    if (whole && size > 0) {
      package.obj.resize(size_t(size));
      ReadBuffer(package.obj.data(), package.obj.size());
    }
    if (!whole) package = TPackage{};
    packages.push_back(std::move(package));
  }
}
