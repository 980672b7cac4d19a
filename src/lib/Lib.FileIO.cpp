/*
 * Forwards file calls to the system in one place that subclasses can override. Results and errno
 * pass through as they are: a short read or write, or a call interrupted by a signal, is not
 * retried here, so callers must handle it.
 */
#include "Lib.FileIO.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

int TFileIO::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t TFileIO::PRead(int fd, void* buffer, size_t count, off_t offset) {
  return ::pread(fd, buffer, count, offset);
}

ssize_t TFileIO::PWrite(int fd, const void* buffer, size_t count, off_t offset) {
  return ::pwrite(fd, buffer, count, offset);
}

ssize_t TFileIO::Write(int fd, const void* buffer, size_t count) { return ::write(fd, buffer, count); }

int TFileIO::FTruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

// Mode 0 also extends the file size when the range passes the end.
int TFileIO::FAllocate(int fd, off_t offset, off_t length) { return ::fallocate(fd, 0, offset, length); }

off_t TFileIO::FileSize(int fd) {
  TFileIdentity identity;
  // Goes through the virtual call, so an override of SizeAndIdentity changes FileSize too.
  return SizeAndIdentity(fd, identity);
}

namespace {

off_t SizeOf(const struct stat& st, TFileIdentity& identity) {
  identity = {st.st_dev, st.st_ino};
  return st.st_size;
}

}  // namespace

off_t TFileIO::SizeAndIdentity(int fd, TFileIdentity& identity) {
  struct stat st {};
  // On failure the identity keeps the caller's earlier value.
  if (::fstat(fd, &st) != 0) return -1;
  return SizeOf(st, identity);
}

off_t TFileIO::SizeAndIdentityOf(const char* path, TFileIdentity& identity) {
  struct stat st {};
  if (::stat(path, &st) != 0) return -1;
  return SizeOf(st, identity);
}

int TFileIO::FSync(int fd) { return ::fsync(fd); }

int TFileIO::Close(int fd) { return ::close(fd); }

const void* TFileIO::Map(int fd, size_t length) {
  void* address = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  // mmap reports failure as MAP_FAILED, which is not null. A zero length fails too and so gives
  // nullptr.
  return address == MAP_FAILED ? nullptr : address;
}

void TFileIO::Unmap(const void* address, size_t length) { ::munmap(const_cast<void*>(address), length); }

// Both names must lie on one mounted file system, or rename fails with EXDEV.
int TFileIO::Rename(const char* from, const char* to) { return ::rename(from, to); }

int TFileIO::Link(const char* from, const char* to) { return ::link(from, to); }

int TFileIO::Unlink(const char* path) { return ::unlink(path); }

TFileIO& TFileIO::Default() {
  // Created on first use, which C++ makes thread-safe, and shared by its users in the process.
  static TFileIO io;
  return io;
}
