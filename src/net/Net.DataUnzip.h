#pragma once
// The unpacking of a chain-snapshot archive on a thread of its own. The archive
// is checked whole before anything is written: Deflate entries only, names that
// stay inside the folder, no links, and room for what it declares. It is then
// unpacked into a folder beside the chain data, where the database is opened,
// discarded when the node discards history, and validated; only then does that
// folder take the place of the chain data folder, by rename, on the main thread.
// Any failure, and an abort, leaves the old chain as it was.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "Net.BackgroundJob.h"
#include "Net.SnapshotArchive.h"

class TBlockchain;

class TNetDataUnzip {
 public:
  // `blockchain` (borrowed) is closed around the replacement of its folder and
  // opened again.
  explicit TNetDataUnzip(TBlockchain& blockchain) : FBlockchain(blockchain) {}
  // Aborts a running unpacking.
  ~TNetDataUnzip() { Abort(); }
  TNetDataUnzip(const TNetDataUnzip&) = delete;
  TNetDataUnzip& operator=(const TNetDataUnzip&) = delete;

  // Unpacks `ZipFile` for the chain data folder `UnzipPath`, with the network
  // and discard option of the chain database as they are now (an unpacking that
  // runs is aborted first). Progress goes to OnUnzip; at the end the folder
  // holds the archive's database and OnUnziped is called, or OnException (the
  // exception hook without one) gets the failure.
  void Unzip(const std::string& ZipFile, const std::string& UnzipPath);
  // Stops a running unpacking within one piece, without a report, removes what
  // it unpacked and waits for its thread.
  void Abort();

  std::function<void(int64_t TotalSize, int64_t Position, const std::string& FileName, int64_t FileSize,
                     int64_t FilePosition)>
      OnUnzip;
  std::function<void()> OnUnziped;
  std::function<void(std::exception_ptr)> OnException;

 private:
  // The unpacking thread's work: check, unpack into `stagingPath`, validate.
  void Unpack(const std::string& zipFile, const std::string& stagingPath, const std::string& network,
              bool sparse);
  void Ended(const std::string& stagingPath, const std::string& unzipPath, std::exception_ptr failure);
  // Puts the staged database in the place of `unzipPath`, the chain database
  // closed meanwhile when it is open there.
  void Replace(const std::string& stagingPath, const std::string& unzipPath);

  TBlockchain& FBlockchain;
  std::string FStagingPath;          // the folder of the last unpacking, until its end
  int64_t UncompressedSize = 0;      // the unpacking thread's
  int64_t UncompressedPosition = 0;  // the unpacking thread's
  std::atomic<bool> FAborted{true};
  TBackgroundJob FJob;
};

// Puts the folder `staged` in the place of the folder `target` by rename (an
// atomic exchange where the file system has one) and removes the old content;
// `target` may be missing. On a failure `target` is left as it was and raises
// EInOutError.
void ReplaceFolder(const std::string& staged, const std::string& target);
