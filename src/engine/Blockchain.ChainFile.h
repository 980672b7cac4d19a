#pragma once
// The chain file: one flat file of fixed-size records, read and written by record
// position with positioned system calls, so that a range or a batch of records
// moves in one call. Reads of a file that is read more than once while open are
// served from a read-only shared mapping of it, which saves a system call per
// read. The mapping outlives a close: opening the same file again keeps it, so
// a file opened for a few reads at a time pays neither for mapping it nor for
// bringing its pages in again. An open only looks the name up (the file there
// now and its length) and takes no descriptor: counting and reads from the
// mapping need none, and a descriptor is opened only when a write, a cut or a
// read outside the mapping needs one. A descriptor is held only while the file is
// open: a node holds its chains' files by the dozen, and its descriptors are
// for its connections. The system calls go through TFileIO, which tests replace to
// inject faults. Also TStaticArray<T>, the growable record array the engine collects
// records in.

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.FileIO.h"

// A record file of records of `SizeT` bytes. Positions and counts are in records;
// positions are signed 32-bit numbers. Every failure raises EInOutError naming the
// reason and the file. `io` must outlive the object. Destroying the object closes
// an open file and drops its mapping. While the file is open, only this object
// changes its length or replaces the file under its name: a read from the
// mapping of bytes that another writer cut away would end the process, and a
// descriptor opened then for a file that another took the name of is refused.
// Reads never go past the length the file had when it was opened, or that this
// object gave it since.
class TChainFile {
 public:
  TChainFile(const std::string& fileName, int32_t sizeT, TFileIO& io = TFileIO::Default());
  ~TChainFile();
  TChainFile(const TChainFile&) = delete;
  TChainFile& operator=(const TChainFile&) = delete;

  // Creates the file anew, empty, and opens it for reading and writing.
  void Rewrite();
  // Opens the existing file for reading and writing at record 0. A file that
  // cannot be opened so is refused at the first call that needs its descriptor.
  void Open();
  // Closes the file; its mapping is kept for the next open, and dropped by
  // then if another file took the name.
  void Close();
  bool IsOpen() const { return FOpen; }
  // Cuts the file at the current position.
  void Truncate();
  // Makes record `Index` the current position; an index outside 0 .. 2^31 − 1 is
  // refused. Seeking past the end is allowed.
  void Seek(int64_t index);
  // Reads `Count` whole records into `Block`; fewer is an error.
  void Read(void* block, int64_t count);
  // Writes `Count` records at the current position, overwriting and extending.
  // A write that fails leaves the file's length as it was, so no record that was
  // appended only in part is ever counted.
  void Write(const void* blocks, int64_t count);
  // The number of whole records in the file.
  int64_t Count();
  // The file's length in bytes, a last record cut short included.
  int64_t Size();
  // Whether a regular file (a symbolic link followed) of the name exists.
  bool Exists() const;
  // Promises that no other object or process changes or replaces the file
  // while this object lives (a database holds the lock of its folder). An open
  // then looks the name up only the first time: after that the file and its
  // length are as this object left them.
  void SetExclusive() { FExclusive = true; }
  // Tells the file that its owner put another file under its name: the next
  // open looks the name up again, exclusive or not.
  void Replaced() { FKnown = false; }

  const std::string& FileName() const { return FFileName; }
  int32_t SizeT() const { return FSizeT; }

 private:
  [[noreturn]] void RaiseError(int error) const;
  // The file's name without its folder.
  std::string PlainName() const;
  void CheckOpen() const;
  // A descriptor of the file the name shows, its length and its identity.
  int OpenHandle(int flags, off_t& size, TFileIdentity& identity);
  void OpenWith(int flags);
  // Takes the file the name shows now and its length.
  void LookUp();
  // Makes `identity`, of `size` bytes, the file this object reads.
  void Found(const TFileIdentity& identity, off_t size);
  // The open file's descriptor, opened now when the file was opened on its mapping.
  int Handle();
  bool MapUpTo(int64_t end);
  void Unmap();

  std::string FFileName;
  int32_t FSizeT;
  TFileIO& FIO;
  bool FOpen = false;
  int FHandle = -1;       // while open, once a call needed a descriptor
  int64_t FPosition = 0;  // current position, in records
  int64_t FSize = 0;      // the file's length in bytes while it is open
  const uint8_t* FMap = nullptr;
  int64_t FMapLength = 0;    // bytes mapped, past the file's end as room to grow
  TFileIdentity FIdentity;   // the file opened last, which the mapping shows
  bool FReadBefore = false;  // the file was read without the mapping already
  bool FMapRefused = false;  // the file system cannot map this file: read it
  bool FExclusive = false;   // see SetExclusive
  bool FKnown = false;       // an open found the file, and FIdentity and FSize are its
};

// An array that grows in steps of its capacity. `Capacity` must be at least 1.
// Records are copied as byte images; other items (query results) by assignment.
template <typename T>
struct TStaticArray {
  int64_t FLength = 0;
  int64_t FCapacity = 0;
  std::vector<T> Data;

  static TStaticArray Create(int64_t capacity) {
    // The capacity is also the growth step: with none, Add would store past the end.
    if (capacity < 1) throw EArgumentException("static array capacity below 1");
    TStaticArray result;
    result.FCapacity = capacity;
    result.Clear();
    return result;
  }

  // Empties the array, with fresh storage of `FCapacity` elements.
  void Clear() {
    FLength = 0;
    Data.assign(size_t(FCapacity), T{});
    Data.shrink_to_fit();
  }

  void Add(const T& value) {
    if (int64_t(Data.size()) == FLength) Data.resize(Data.size() + size_t(FCapacity));
    if constexpr (std::is_trivially_copyable_v<T>)
      std::memcpy(static_cast<void*>(&Data[size_t(FLength)]), &value, sizeof(T));
    else
      Data[size_t(FLength)] = value;
    ++FLength;
  }

  int64_t Length() const { return FLength; }
  std::vector<T> ToArray() const { return {Data.begin(), Data.begin() + FLength}; }
  std::vector<T> ToInverseArray() const {
    return {Data.rbegin() + (int64_t(Data.size()) - FLength), Data.rend()};
  }
};
