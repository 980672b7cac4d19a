#pragma once
// The file layer: the system calls through which the code base writes files
// that must survive it, so that tests replace them to inject faults.

#include <sys/types.h>

#include <cstddef>

// The file calls, with the operating system's conventions: -1 and errno on
// failure. The default object calls the system.
class TFileIO {
 public:
  virtual ~TFileIO() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t PRead(int fd, void* buffer, size_t count, off_t offset);
  virtual ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset);
  virtual int FTruncate(int fd, off_t length);
  // The file's size in bytes, or -1.
  virtual off_t FileSize(int fd);
  virtual int Close(int fd);
  // A read-only shared mapping of the file's first `length` bytes (which may
  // reach past its end), or nullptr and errno. Writes through PWrite show in it
  // at once.
  virtual const void* Map(int fd, size_t length);
  virtual void Unmap(const void* address, size_t length);

  static TFileIO& Default();
};
