/*
 * Drives a hash computation whose state lives in the caller's memory, and supplies the error texts
 * and the wiping of buffers. Init comes first: it records the digest address, clears the byte
 * count and has the derived class set its starting state. HashBuf then splits data into whole
 * blocks for ProcessBlocks and a tail for ProcessLast. HashFile feeds HashBuf from a file but does
 * not call Init itself.
 */
#include "Crypto.Hash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <openssl/crypto.h>

#include "Lib.Assert.h"
#include "Lib.Types.h"

namespace {

// Indexed by error code, so the order of the entries matters; code 0 has the empty text.
const char* const kErrorMessages[] = {"",
                                      "Internal error",
                                      "Invalid hash type",
                                      "Invalid buffer",
                                      "Invalid buffer size",
                                      "Invalid digest",
                                      "Invalid key",
                                      "Invalid file name",
                                      "File open error",
                                      "File seek error",
                                      "File read error",
                                      "Not a keyed hash type",
                                      "Too many open handles",
                                      "Invalid handle"};

std::string CodeMessage(uint32_t code) {
  return code < std::size(kErrorMessages) ? kErrorMessages[code] : "";
}

// Reads errno, so nothing that may change it can stand between the failed call and this one.
[[noreturn]] void RaiseOSError(uint32_t code) {
  const char* text = std::strerror(errno);
  throw EHashError(code, text ? text : "");
}

// A multiple of both 64 and 128, so a full chunk is a valid non-final buffer for HashBuf.
const int32_t kFileChunk = 8192;

}  // namespace

EHashError::EHashError(uint32_t errorCode, const std::string& msg)
    : Exception(msg.empty() ? CodeMessage(errorCode) : msg), FErrorCode(errorCode) {}

void AHash::Init(void* digest, const void* key, int32_t keySize) {
  Assert(digest != nullptr);
  FDigest = digest;
  FTotalSize = 0;
  InitState(digest, key, keySize);
}

void AHash::Init(void* digest, const std::string& key) { Init(digest, key.data(), int32_t(key.size())); }

void AHash::HashBuf(const void* buf, int32_t bufSize, bool finalBuf) {
  Assert(bufSize >= 0);
  FTotalSize += bufSize;
  const int32_t block = BlockSize() < 0 ? 64 : BlockSize();
  // With 64-byte blocks, 150 final bytes split into 128 for ProcessBlocks and 22 for ProcessLast;
  // in a non-final call the 128 are added before the exception is thrown.
  const int32_t whole = block * (bufSize / block);
  if (whole > 0) ProcessBlocks(buf, whole);
  const int32_t rest = bufSize % block;
  const auto* restStart = static_cast<const uint8_t*>(buf) + whole;
  if (finalBuf) {
    ProcessLast(restStart, rest, FTotalSize);
  } else if (rest > 0) {
    throw EHashError(4, "Non final buffer must be multiple of block size");
  }
}

void AHash::HashFile(const std::string& fileName, int64_t offset, int64_t maxCount) {
  if (fileName.empty()) throw EHashError(7);
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseOSError(8);
  const TDefer closeFile([fd] { ::close(fd); });
  if (offset != 0 && ::lseek(fd, offset, offset > 0 ? SEEK_SET : SEEK_END) < 0) RaiseOSError(9);
  int64_t remaining = maxCount < 0 ? std::numeric_limits<int64_t>::max() : maxCount;
  std::vector<uint8_t> buffer(kFileChunk);
  for (;;) {
    const int32_t wanted = int32_t(std::min<int64_t>(remaining, kFileChunk));
    // Reached only when maxCount is 0, since later rounds end at `last`; the empty final call
    // still finishes the digest.
    if (wanted == 0) {
      HashBuf(buffer.data(), 0, true);
      return;
    }
    ssize_t got;
    do {
      got = ::read(fd, buffer.data(), size_t(wanted));
    } while (got < 0 && errno == EINTR);
    if (got < 0) RaiseOSError(10);
    remaining -= got;
    // Without a limit, a file of exactly 8192 bytes fills the first read, which is not last; the
    // next read gives 0 bytes and finishes the digest.
    const bool last = got < wanted || remaining <= 0;
    HashBuf(buffer.data(), int32_t(got), last);
    if (last) return;
  }
}

void WipeBuffer(void* buf, int32_t bufSize) {
  if (bufSize > 0) OPENSSL_cleanse(buf, size_t(bufSize));
}

void WipeBlock64(void* buf) { WipeBuffer(buf, 64); }
void WipeBlock128(void* buf) { WipeBuffer(buf, 128); }
