#include "Crypto.Encrypt.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Crypto.Cipher.h"
#include "Lib.Exceptions.h"
#include "Lib.Types.h"

namespace {

using TStreamTransform = void (*)(std::string_view, TStream&, TStream&);

[[noreturn]] void RaiseFileError(const std::string& fileName) {
  throw EInOutError(std::string(std::strerror(errno)) + ": " + fileName);
}

// A name beside `fileName` that no other writer in this or another process uses.
std::string TemporaryNameFor(const std::string& fileName) {
  static std::atomic<uint64_t> counter{0};
  return fileName + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Flushes the file's data to the disk, so that the rename that follows can never
// expose a file whose content was lost in a crash.
void SyncFile(const std::string& fileName) {
  const int handle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) RaiseFileError(fileName);
  const int result = ::fsync(handle);
  ::close(handle);
  if (result != 0) RaiseFileError(fileName);
}

// Transforms `sourceName` into a temporary file and renames it over
// `destinationName`, so the destination is either the complete result or untouched.
void TransformFile(TStreamTransform transform, const std::string& sourceName,
                   const std::string& destinationName, std::string_view password) {
  TFileStream source(sourceName, TFileMode::fmOpenRead);
  const std::string temporaryName = TemporaryNameFor(destinationName);
  bool renamed = false;
  const TDefer removeTemporary = Defer([&] {
    if (!renamed) ::unlink(temporaryName.c_str());
  });
  {
    TFileStream destination(temporaryName, TFileMode::fmCreate);
    transform(password, source, destination);
  }
  SyncFile(temporaryName);
  if (::rename(temporaryName.c_str(), destinationName.c_str()) != 0) RaiseFileError(destinationName);
  renamed = true;
}

TBytes TransformBytes(TStreamTransform transform, const TBytes& data, std::string_view password) {
  TMemoryStream source(data);
  TMemoryStream destination;
  transform(password, source, destination);
  return destination.TakeBytes();
}

}  // namespace

void EncryptFile(const std::string& destinationName, const std::string& sourceName,
                 std::string_view password) {
  TransformFile(EncryptStream, sourceName, destinationName, password);
}

void DecryptFile(const std::string& sourceName, const std::string& destinationName,
                 std::string_view password) {
  TransformFile(DecryptStream, sourceName, destinationName, password);
}

TBytes EncryptBytes(const TBytes& data, std::string_view password) {
  return TransformBytes(EncryptStream, data, password);
}

TBytes DecryptBytes(const TBytes& data, std::string_view password) {
  return TransformBytes(DecryptStream, data, password);
}
