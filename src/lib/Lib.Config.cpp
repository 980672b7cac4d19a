#include "Lib.Config.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Text.h"

namespace {

// Writes the data of a closed file through to the disk, so that a rename that
// survives a crash never points at a file whose bytes did not.
void SyncFile(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno, fileName);
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0) RaiseFileError(error, fileName);
}

}  // namespace

std::string TValuesStorage::FileOf(const std::string& uniqueName) const {
  // A key is a file name of the values folder; it may never reach outside it, and
  // a leading dot is kept free for the store's own temporary files.
  if (uniqueName.empty() || uniqueName[0] == '.' ||
      uniqueName.find_first_of(std::string("/\0", 2)) != std::string::npos)
    throw EArgumentException("invalid value key \"" + uniqueName + "\"");
  return TFolder::Combine(FValuesPath, uniqueName);
}

void TValuesStorage::Save(const std::string& uniqueName, const TBytes& b) {
  const std::string fileName = FileOf(uniqueName);
  ForceDirectories(FValuesPath);
  // Written beside the value and renamed over it: the rename replaces the file whole.
  const std::string tempName = TFolder::Combine(FValuesPath, "." + uniqueName + ".tmp");
  try {
    {
      TFileStream file(tempName, TFileMode::fmCreate);
      file.WriteBuffer(b.data(), b.size());
    }
    SyncFile(tempName);
    if (std::rename(tempName.c_str(), fileName.c_str()) != 0) RaiseFileError(errno, fileName);
  } catch (...) {
    std::remove(tempName.c_str());
    throw;
  }
}

TBytes TValuesStorage::Get(const std::string& uniqueName) const {
  const std::string fileName = FileOf(uniqueName);
  // A store not yet pointed at a network holds no values (and must not read the working folder).
  if (FValuesPath.empty()) return {};
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return {};
  TFileStream file(fileName, TFileMode::fmOpenRead);
  TBytes bytes(size_t(file.Size()));
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

std::string TValuesStorage::DecodeText(const TBytes& bytes) {
  // Stored texts are UTF-8; a malformed sequence in the file reads as U+FFFD.
  return Utf16ToUtf8(
      Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}
