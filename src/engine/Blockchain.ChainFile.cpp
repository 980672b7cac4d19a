#include "Blockchain.ChainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "Lib.Exceptions.h"

namespace {

// The longest path the chain files accept, in characters, a limit every node shares.
constexpr size_t kMaxPathLength = 259;

}  // namespace

TChainFile::TChainFile(const std::string& fileName, int32_t sizeT, TFileIO& io)
    : FFileName(fileName), FSizeT(sizeT), FIO(io) {
  if (Utf8CharacterCount(fileName) > kMaxPathLength) RaiseError(ENAMETOOLONG);
}

TChainFile::~TChainFile() {
  Unmap();
  if (FHandle >= 0) FIO.Close(FHandle);
}

// The errors name the file, not its folder: they reach the logs and the
// replies to peers, which are not told where the node keeps its data.
std::string TChainFile::PlainName() const { return FFileName.substr(FFileName.find_last_of('/') + 1); }

void TChainFile::RaiseError(int error) const {
  throw EInOutError(std::string(std::strerror(error)) + ": " + PlainName());
}

void TChainFile::CheckOpen() const {
  if (!FOpen) RaiseError(EBADF);
}

int TChainFile::OpenHandle(int flags, off_t& size, TFileIdentity& identity) {
  const int handle = FIO.Open(FFileName.c_str(), flags | O_CLOEXEC, 0644);
  if (handle < 0) RaiseError(errno);
  size = FIO.SizeAndIdentity(handle, identity);
  if (size < 0) {
    const int error = errno;
    FIO.Close(handle);
    RaiseError(error);
  }
  return handle;
}

void TChainFile::OpenWith(int flags) {
  if (FOpen) Close();
  TFileIdentity identity;
  off_t size = 0;
  const int handle = OpenHandle(flags, size, identity);
  Found(identity, size);
  FOpen = true;
  FHandle = handle;
  FPosition = 0;
  FMapRefused = false;
}

void TChainFile::Rewrite() { OpenWith(O_RDWR | O_CREAT | O_TRUNC); }

void TChainFile::Open() {
  if (FOpen) Close();
  // An exclusive file is as this object left it: there is nothing to look up.
  if (!FExclusive || !FKnown) LookUp();
  FOpen = true;
  FMapRefused = false;
  FPosition = 0;
}

void TChainFile::LookUp() {
  // A look-up of the name is all an open needs: the kept mapping serves the
  // reads while the name still shows its file, and a file opened only to be
  // counted, or not read at all, never needs a descriptor.
  TFileIdentity identity;
  const off_t size = FIO.SizeAndIdentityOf(FFileName.c_str(), identity);
  if (size < 0) RaiseError(errno);
  Found(identity, size);
}

void TChainFile::Found(const TFileIdentity& identity, off_t size) {
  // A mapping of the file that had the name before shows that file, not this one.
  if (identity != FIdentity) {
    Unmap();
    FReadBefore = false;
  }
  FIdentity = identity;
  FKnown = true;
  FSize = size;
}

int TChainFile::Handle() {
  CheckOpen();
  if (FHandle >= 0) return FHandle;
  TFileIdentity identity;
  off_t size = 0;
  const int handle = OpenHandle(O_RDWR, size, identity);
  // Another file took the name since the open: the mapping and the length
  // known are not of the file this descriptor would write.
  if (identity != FIdentity) {
    FIO.Close(handle);
    RaiseError(ESTALE);
  }
  FHandle = handle;
  return handle;
}

void TChainFile::Close() {
  CheckOpen();
  FOpen = false;
  // The mapping stays for the next open of the same file.
  if (FHandle >= 0 && FIO.Close(std::exchange(FHandle, -1)) != 0) RaiseError(errno);
}

void TChainFile::Truncate() {
  CheckOpen();
  const off_t length = off_t(FPosition) * FSizeT;
  if (FIO.FTruncate(Handle(), length) != 0) RaiseError(errno);
  FSize = length;
}

void TChainFile::Seek(int64_t index) {
  CheckOpen();
  // Positions are 32-bit: an index beyond them must not wrap to another record.
  if (index < 0 || index > std::numeric_limits<int32_t>::max()) RaiseError(EINVAL);
  FPosition = index;
}

void TChainFile::Read(void* block, int64_t count) {
  CheckOpen();
  if (count < 0) RaiseError(EINVAL);
  auto* p = static_cast<uint8_t*>(block);
  const off_t offset = off_t(FPosition) * FSizeT;
  const int64_t bytes = count * FSizeT;
  // Only bytes inside the file are read from the mapping; a read past its end
  // takes the system call, which tells how much there is.
  if (bytes > 0 && offset + bytes <= FSize && MapUpTo(offset + bytes)) {
    std::memcpy(p, FMap + offset, size_t(bytes));
    FPosition += count;
    return;
  }
  for (int64_t done = 0; done < bytes;) {
    const ssize_t n = FIO.PRead(Handle(), p + done, size_t(bytes - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseError(errno);
    // The file ends before the last record asked for.
    if (n == 0) throw EInOutError("read beyond end of file: " + PlainName());
    done += n;
  }
  FPosition += count;
}

void TChainFile::Write(const void* blocks, int64_t count) {
  CheckOpen();
  if (count < 0) RaiseError(EINVAL);
  const auto* p = static_cast<const uint8_t*>(blocks);
  const off_t offset = off_t(FPosition) * FSizeT;
  const int64_t bytes = count * FSizeT;
  for (int64_t done = 0; done < bytes;) {
    const ssize_t n = FIO.PWrite(Handle(), p + done, size_t(bytes - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      // Cut away whatever the failed write appended, so that a record written
      // only in part, or a batch written only in part, never counts. The size is
      // asked for, since a failing call may have stored bytes it did not report.
      if (FIO.FileSize(FHandle) != FSize) FIO.FTruncate(FHandle, FSize);
      RaiseError(error);
    }
    done += n;
  }
  FPosition += count;
  if (offset + bytes > FSize) FSize = offset + bytes;
}

// Whether the mapping covers the file's bytes up to `end`, mapping the file anew
// when it has grown past the mapping.
bool TChainFile::MapUpTo(int64_t end) {
  if (end <= FMapLength) return true;
  // A file read only once is not worth a mapping: the first read of a file
  // goes without. The mapping, once made, serves every later open of the file.
  if (FMapRefused || !FReadBefore) {
    FReadBefore = true;
    return false;
  }
  const int handle = Handle();
  Unmap();
  // Half as much again as the file holds, so that appends between reads do not
  // remap each time. Pages past the file's end are mapped but never touched.
  const int64_t length = FSize + FSize / 2;
  FMap = static_cast<const uint8_t*>(FIO.Map(handle, size_t(length)));
  if (FMap == nullptr) {
    FMapRefused = true;
    return false;
  }
  FMapLength = length;
  return true;
}

void TChainFile::Unmap() {
  if (FMap != nullptr) FIO.Unmap(FMap, size_t(FMapLength));
  FMap = nullptr;
  FMapLength = 0;
}

int64_t TChainFile::Count() {
  CheckOpen();
  return FSize / FSizeT;
}

int64_t TChainFile::Size() {
  CheckOpen();
  return FSize;
}

bool TChainFile::Exists() const {
  struct stat st {};
  return ::stat(FFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
