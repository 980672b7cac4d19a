/*
 * Turns an archive into the live chain folder, leaving the old data alone until the new data has
 * passed validation. Unzip starts a job whose thread runs Unpack on a staging folder; Ended then
 * calls Replace, which closes the chain if it is open there, swaps the folders and reopens it.
 * FStagingPath names the folder Abort still has to remove, and FAborted is how Abort reaches the
 * thread.
 */
#include "Net.DataUnzip.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Blockchain.Core.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"

namespace fs = std::filesystem;

namespace {

void RemoveFolder(const std::string& path) {
  // Errors are swallowed because this also runs inside catch blocks, where a new exception would
  // replace the original failure.
  std::error_code error;
  fs::remove_all(path, error);
}

}  // namespace

void TNetDataUnzip::Unzip(const std::string& ZipFile, const std::string& UnzipPath) {
  Abort();
  FAborted = false;
  UncompressedSize = 0;
  UncompressedPosition = 0;
  // With the slash kept, "/data/chain/" would put the staging folder inside the target; trimmed,
  // it becomes the sibling "/data/chain-unzip", which can normally be renamed within one file
  // system.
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
    UnpackArchive(zipFile, stagingPath,
                  [this](int64_t totalSize, const std::string& name, int64_t size, int64_t filePosition) {
                    if (FAborted) throw EAbort("Aborted");
                    UncompressedSize = totalSize;
                    // After a finished 300-byte entry, 50 bytes into the next gives 350; the base
                    // moves on only at an entry's end.
                    const int64_t position = UncompressedPosition + filePosition;
                    if (filePosition == size) UncompressedPosition = position;
                    FJob.Report([this, totalSize, position, name, size, filePosition] {
                      if (OnUnzip) OnUnzip(totalSize, position, name, size, filePosition);
                    });
                  });

    // The database must be whole before it may replace the chain.
    TBlockchain staged;
    const nlohmann::json config = {{"blockchain", {{"discard", sparse}}}};
    // The staged chain is destroyed when the try block is left, before its folder is renamed or,
    // on failure, removed.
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
  // The error_code form yields false for a missing folder instead of throwing.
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
    // The chain is reopened on the old folder before the failure goes on to Ended, which removes
    // the staging folder.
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
    // After the exchange this path holds the old data.
    RemoveFolder(staged);
    return;
  }
  // A missing target gives ENOENT, and then a plain rename is enough.
  if (errno == ENOENT && ::rename(staged.c_str(), target.c_str()) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) RaiseFileError(errno, target);
  // No exchange on this file system: two renames, the old folder kept until the
  // new one is in place.
  const std::string old = target + "-old";
  RemoveFolder(old);
  if (::rename(target.c_str(), old.c_str()) != 0) RaiseFileError(errno, target);
  if (::rename(staged.c_str(), target.c_str()) != 0) {
    // Saved because the rename back may overwrite errno.
    const int reason = errno;
    ::rename(old.c_str(), target.c_str());
    RaiseFileError(reason, target);
  }
  RemoveFolder(old);
}
