#pragma once
// A file layer that counts its calls and fails a chosen write part-way, and a
// loop that fails each write of an operation in turn.

#include <algorithm>
#include <cerrno>

#include "Lib.Exceptions.h"
#include "Lib.FileIO.h"

// Passes every call to the system, counts opens, closes, reads, writes (both
// kinds in one count), mappings and look-ups by name, and makes the write
// numbered `FailWrite` (from 1) store only `WrittenBeforeFailure` bytes and
// then fail with ENOSPC, as a full disk does; with `KeepFailing` every later
// write fails too. Without `MapFiles` every mapping fails, as on a file system
// that cannot map, and each read is a call.
class TFaultyFileIO : public TFileIO {
 public:
  int Opens = 0;
  int Closes = 0;
  int Reads = 0;
  int Writes = 0;
  int FailWrite = 0;
  size_t WrittenBeforeFailure = 0;
  bool KeepFailing = false;
  bool MapFiles = true;
  int Maps = 0;
  int LookUps = 0;  // of a file's length and identity by its name

  off_t SizeAndIdentityOf(const char* path, TFileIdentity& identity) override {
    ++LookUps;
    return TFileIO::SizeAndIdentityOf(path, identity);
  }

  int Open(const char* path, int flags, mode_t mode) override {
    ++Opens;
    return TFileIO::Open(path, flags, mode);
  }

  int Close(int fd) override {
    ++Closes;
    return TFileIO::Close(fd);
  }

  ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override {
    ++Reads;
    return TFileIO::PRead(fd, buffer, count, offset);
  }

  const void* Map(int fd, size_t length) override {
    if (!MapFiles) {
      errno = ENODEV;
      return nullptr;
    }
    ++Maps;
    return TFileIO::Map(fd, length);
  }

  ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override {
    return Written(count, [&](size_t part) { return TFileIO::PWrite(fd, buffer, part, offset); });
  }

  ssize_t Write(int fd, const void* buffer, size_t count) override {
    return Written(count, [&](size_t part) { return TFileIO::Write(fd, buffer, part); });
  }

 private:
  // Counts a write of `count` bytes that `write(n)` makes of the first n, and
  // fails it when its turn has come.
  template <typename TWrite>
  ssize_t Written(size_t count, const TWrite& write) {
    ++Writes;
    if (FailWrite == 0 || Writes < FailWrite || (Writes > FailWrite && !KeepFailing)) return write(count);
    const size_t part = std::min(count, WrittenBeforeFailure);
    if (part > 0 && write(part) != ssize_t(part)) return -1;
    errno = ENOSPC;
    return -1;
  }
};

// Runs `write` once for each write it makes, failing that write (the k-th after
// k * 7 of its bytes) and calling `check(k)` after the Exception it raises; then
// once more with no failure. Returns the number of writes of that last run.
template <typename TWrite, typename TCheck>
int FailEachWrite(TFaultyFileIO& io, const TWrite& write, const TCheck& check) {
  for (int k = 1;; ++k) {
    io.Writes = 0;
    io.FailWrite = k;
    io.WrittenBeforeFailure = size_t(k) * 7;
    bool failed = false;
    try {
      write();
    } catch (const Exception&) {
      failed = true;
    }
    io.FailWrite = 0;
    if (!failed) return io.Writes;
    check(k);
  }
}
