#pragma once
// Byte streams: the abstract TStream with exact-length reads and writes, a
// growable in-memory stream and a file stream over a descriptor.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.FileIO.h"

using TBytes = std::vector<uint8_t>;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;

  // Reads up to `count` bytes; returns how many were read (0 at the end).
  virtual size_t Read(void* buffer, size_t count) = 0;
  // Writes all `count` bytes or raises EWriteError.
  virtual void Write(const void* buffer, size_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Size() = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  // Bytes between the position and the end.
  int64_t Remaining() { return Size() - Position(); }

  // Reads exactly `count` bytes or raises EReadError ("stream read error").
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count) { Write(buffer, count); }

  template <typename T>
  T ReadValue() {
    T value{};
    ReadBuffer(&value, sizeof value);
    return value;
  }
  template <typename T>
  void WriteValue(const T& value) {
    Write(&value, sizeof value);
  }
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(TBytes bytes) : FData(std::move(bytes)) {}

  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return int64_t(FData.size()); }

  void Clear();
  const TBytes& Bytes() const { return FData; }
  TBytes TakeBytes();
  const uint8_t* Memory() const { return FData.data(); }

 private:
  TBytes FData;
  int64_t FPosition = 0;
};

// fmCreateNew makes a new file and refuses a name that exists already, a
// symbolic link included, so that nothing is written through a name another
// user put there first.
enum class TFileMode { fmOpenRead, fmOpenReadWrite, fmCreate, fmCreateNew };

// A file opened for the stream's lifetime, opened, written and closed through
// `io`, which must outlive the stream. A file it creates gets `permissions`
// (less the process's mask) from its first byte. Failures raise EInOutError
// with the system's reason and the file name.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, TFileMode mode, TFileIO& io = TFileIO::Default(),
              mode_t permissions = 0644);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override;

  const std::string& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }
  // Puts the written bytes on the disk.
  void Flush();

 private:
  std::string FFileName;
  TFileIO& FIO;
  int FHandle = -1;
};
