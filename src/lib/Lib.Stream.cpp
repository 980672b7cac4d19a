/*
 * Reads, writes and seeks over a growable byte buffer or a file descriptor. Read may return fewer
 * bytes than asked, and 0 at the end; ReadBuffer builds on it to deliver the full count or throw.
 * In TFileStream, open, write, size, sync and close go through the TFileIO it was given, while
 * read and seek call the system directly.
 */
#include "Lib.Stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Lib.Exceptions.h"

void TStream::ReadBuffer(void* buffer, size_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const size_t n = Read(p, count);
    // Bytes read before the end was met stay in the buffer, and the position has moved past them.
    if (n == 0) throw EReadError("stream read error");
    p += n;
    count -= n;
  }
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  if (FPosition >= int64_t(FData.size())) return 0;
  const size_t n = std::min(count, FData.size() - size_t(FPosition));
  if (n > 0) std::memcpy(buffer, FData.data() + FPosition, n);
  FPosition += int64_t(n);
  return n;
}

void TMemoryStream::Write(const void* buffer, size_t count) {
  // Returning here also keeps an empty write past the end from growing the data.
  if (count == 0) return;
  const size_t end = size_t(FPosition) + count;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (size_t(FPosition) == FData.size()) {
    // Appending: copied once, with no zero-filling of the room first.
    FData.insert(FData.end(), bytes, bytes + count);
  } else {
    // After a Seek past the end the gap is zero-filled: with 4 bytes held, writing 3 at position
    // 10 resizes to 13 and leaves bytes 4 to 9 zero.
    if (end > FData.size()) FData.resize(end);
    std::memcpy(FData.data() + FPosition, buffer, count);
  }
  FPosition = int64_t(end);
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0
                 : origin == TSeekOrigin::soCurrent ? FPosition
                                                    : int64_t(FData.size());
  const int64_t position = base + offset;
  // Only a negative position is refused; one past the end is kept, and Read returns 0 there.
  if (position < 0) throw EStreamError("stream seek error");
  FPosition = position;
  return FPosition;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

TBytes TMemoryStream::TakeBytes() {
  FPosition = 0;
  return std::move(FData);
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode, TFileIO& io, mode_t permissions)
    : FFileName(fileName), FIO(io) {
  // fmCreate empties an existing file; the last case fails if the name exists, even as a symbolic
  // link.
  const int flags = mode == TFileMode::fmOpenRead        ? O_RDONLY
                    : mode == TFileMode::fmOpenReadWrite ? O_RDWR
                    : mode == TFileMode::fmCreate        ? O_RDWR | O_CREAT | O_TRUNC
                                                         : O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
  FHandle = FIO.Open(fileName.c_str(), flags | O_CLOEXEC, permissions);
  if (FHandle < 0) RaiseFileError(errno, fileName);
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) FIO.Close(FHandle);
}

size_t TFileStream::Read(void* buffer, size_t count) {
  for (;;) {
    const ssize_t n = ::read(FHandle, buffer, count);
    if (n >= 0) return size_t(n);
    if (errno != EINTR) RaiseFileError(errno, FFileName);
  }
}

void TFileStream::Write(const void* buffer, size_t count) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const ssize_t n = FIO.Write(FHandle, p, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EWriteError(std::string(std::strerror(errno)) + ": " + FFileName);
    }
    // The system may take only part: if 10 bytes are offered and 6 taken, the loop goes on with
    // the last 4.
    p += n;
    count -= size_t(n);
  }
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  const off_t position = ::lseek(FHandle, offset, whence);
  if (position < 0) RaiseFileError(errno, FFileName);
  return position;
}

int64_t TFileStream::Size() {
  const off_t size = FIO.FileSize(FHandle);
  if (size < 0) RaiseFileError(errno, FFileName);
  return size;
}

void TFileStream::Flush() {
  if (FIO.FSync(FHandle) != 0) RaiseFileError(errno, FFileName);
}
