#include "Net.DataUnzip.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "Blockchain.Core.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kPieceSize = 64 * 1024;

struct TEntry {
  zip_uint64_t Index = 0;
  std::string Name;
  int64_t Size = 0;
  bool Folder = false;
};

using TArchive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using TArchiveFile = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

TArchive OpenArchive(const std::string& fileName) {
  int code = 0;
  zip_t* archive = zip_open(fileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw EZipException(text + ": " + fileName);
  }
  return TArchive(archive, zip_discard);
}

// A name that stays inside the folder: relative, without "." or ".." steps and
// without control characters. Both "/" and "\" count as delimiters.
bool SafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find_first_of("/\\", start);
    const std::string step = name.substr(start, end == std::string::npos ? end : end - start);
    if (step == "." || step == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// True when the entry was made on a Unix system from anything but a plain file
// or a folder (a link above all).
bool SpecialEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return true;
  if (system != ZIP_OPSYS_UNIX) return false;
  const mode_t type = (attributes >> 16) & S_IFMT;
  return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Every entry of the archive, checked; `total` gets the sum of their sizes.
std::vector<TEntry> ReadEntries(zip_t* archive, int64_t& total) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<TEntry> entries;
  total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
      throw EZipException(zip_strerror(archive));
    const zip_uint64_t wanted = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
    if ((stat.valid & wanted) != wanted) throw EZipException("incomplete entry in the archive");
    TEntry entry{zip_uint64_t(i), stat.name, 0, false};
    if (stat.comp_method != ZIP_CM_DEFLATE)
      throw EZipException("Unsupported compression method " + std::to_string(stat.comp_method) +
                          " of entry \"" + entry.Name + "\"");
    if (!SafeEntryName(entry.Name)) throw EZipException("unsafe entry name \"" + entry.Name + "\"");
    if (SpecialEntry(archive, entry.Index))
      throw EZipException("entry \"" + entry.Name + "\" is not a plain file");
    if (stat.size > zip_uint64_t(INT64_MAX - total)) throw EZipException("archive too large");
    entry.Size = int64_t(stat.size);
    entry.Folder = entry.Name.back() == '/' || entry.Name.back() == '\\';
    if (entry.Folder && entry.Size != 0) throw EZipException("unsafe entry name \"" + entry.Name + "\"");
    total += entry.Size;
    entries.push_back(std::move(entry));
  }
  return entries;
}

void RemoveFolder(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
}

}  // namespace

void TNetDataUnzip::Unzip(const std::string& ZipFile, const std::string& UnzipPath) {
  Abort();
  FAborted = false;
  UncompressedSize = 0;
  UncompressedPosition = 0;
  std::string target = UnzipPath;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  const std::string staging = target + "-unzip";
  FStagingPath = staging;
  const std::string network = FBlockchain.Opened() ? FBlockchain.Network() : std::string();
  const bool sparse = FBlockchain.Opened() && FBlockchain.Sparse();
  FJob.Start([this, ZipFile, staging, network, sparse] { Unpack(ZipFile, staging, network, sparse); },
             [this, staging, target](std::exception_ptr failure) { Ended(staging, target, failure); });
}

void TNetDataUnzip::Unpack(const std::string& zipFile, const std::string& stagingPath,
                           const std::string& network, bool sparse) {
  try {
    // What a crash left behind is not ours to keep.
    RemoveFolder(stagingPath);
    const TArchive archive = OpenArchive(zipFile);
    const std::vector<TEntry> entries = ReadEntries(archive.get(), UncompressedSize);
    ForceDirectories(stagingPath);
    if (UncompressedSize > GetDiskFreeKB(stagingPath) * 1024)
      throw EInOutError("not enough disk space to unpack " + std::to_string(UncompressedSize) + " bytes");

    std::vector<char> piece(kPieceSize);
    for (const TEntry& entry : entries) {
      const std::string path = TFolder::Combine(stagingPath, entry.Name);
      if (entry.Folder) {
        ForceDirectories(path);
        continue;
      }
      ForceDirectories(fs::path(path).parent_path().string());
      TFileStream file(path, TFileMode::fmCreate);
      const TArchiveFile source(zip_fopen_index(archive.get(), entry.Index, 0), zip_fclose);
      if (!source) throw EZipException(std::string(zip_strerror(archive.get())) + ": " + entry.Name);
      int64_t filePosition = 0;
      for (;;) {
        if (FAborted) throw EAbort("Aborted");
        const zip_int64_t read = zip_fread(source.get(), piece.data(), piece.size());
        if (read < 0) throw EZipException(std::string(zip_file_strerror(source.get())) + ": " + entry.Name);
        if (read == 0) break;
        // The declared size was checked against the free space: no entry may exceed it.
        if (read > entry.Size - filePosition) throw EZipException("entry \"" + entry.Name + "\" exceeds its size");
        file.Write(piece.data(), size_t(read));
        filePosition += read;
        const int64_t position = UncompressedPosition + filePosition;
        if (filePosition == entry.Size) UncompressedPosition = position;
        FJob.Report([this, total = UncompressedSize, position, name = entry.Name, size = entry.Size,
                     filePosition] {
          if (OnUnzip) OnUnzip(total, position, name, size, filePosition);
        });
      }
      if (filePosition != entry.Size) throw EZipException("entry \"" + entry.Name + "\" is cut short");
      file.Flush();
    }

    // The database must be whole before it may replace the chain.
    TBlockchain staged;
    const nlohmann::json config = {{"blockchain", {{"discard", sparse}}}};
    staged.Open(network, stagingPath, &config);
    staged.Discard();
    staged.Validate();
  } catch (...) {
    RemoveFolder(stagingPath);
    throw;
  }
}

void TNetDataUnzip::Ended(const std::string& stagingPath, const std::string& unzipPath,
                          std::exception_ptr failure) {
  FStagingPath.clear();
  if (!failure) {
    try {
      Replace(stagingPath, unzipPath);
    } catch (...) {
      failure = std::current_exception();
      RemoveFolder(stagingPath);
    }
  }
  ReportJobEnd(failure, OnException, OnUnziped);
}

void TNetDataUnzip::Replace(const std::string& stagingPath, const std::string& unzipPath) {
  // Waits for a part-block import, which holds the monitor.
  const std::lock_guard<TMonitor> hold(FBlockchain.Monitor());
  std::error_code error;
  const bool reopen = FBlockchain.Opened() && fs::equivalent(FBlockchain.DataPath(), unzipPath, error);
  if (!reopen) {
    ReplaceFolder(stagingPath, unzipPath);
    return;
  }
  const std::string network = FBlockchain.Network();
  const std::string dataPath = FBlockchain.DataPath();
  const nlohmann::json config = {{"blockchain", {{"discard", FBlockchain.Sparse()}}}};
  FBlockchain.Close();
  try {
    ReplaceFolder(stagingPath, unzipPath);
  } catch (...) {
    FBlockchain.Open(network, dataPath, &config);
    throw;
  }
  FBlockchain.Open(network, dataPath, &config);
}

void TNetDataUnzip::Abort() {
  FAborted = true;
  FJob.Cancel();
  // A thread that ended before the abort left its unpacked database behind.
  if (!FStagingPath.empty()) RemoveFolder(FStagingPath);
  FStagingPath.clear();
}

void ReplaceFolder(const std::string& staged, const std::string& target) {
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    RemoveFolder(staged);
    return;
  }
  if (errno == ENOENT && ::rename(staged.c_str(), target.c_str()) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) RaiseFileError(errno, target);
  // No exchange on this file system: two renames, the old folder kept until the
  // new one is in place.
  const std::string old = target + "-old";
  RemoveFolder(old);
  if (::rename(target.c_str(), old.c_str()) != 0) RaiseFileError(errno, target);
  if (::rename(staged.c_str(), target.c_str()) != 0) {
    const int reason = errno;
    ::rename(old.c_str(), target.c_str());
    RaiseFileError(reason, target);
  }
  RemoveFolder(old);
}
