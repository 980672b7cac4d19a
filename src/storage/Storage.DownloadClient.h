#pragma once
// Fetches a file of the storage block by block (800, answered by 700 or 701)
// from the storages that hold it, strictly in block order, and rebuilds it on
// disk; the result is checked against the file's SHA-256 on chain and, when it
// was stored enciphered, deciphered with the user's password. One file at a
// time; further requests wait in a queue. The user's client reports failures
// through the application's exception handler; the cache client stays silent.
// Main thread only; each block is written, and added to the file's hash, by
// workers of their own while the next block travels. A block that cannot be
// written ends the download once a later block has come, or at its end.
//
// The file is made under a hidden name beside its local name and renamed over
// it only once whole and checked: a download that fails removes what it made
// and never touches a file of that name. A file whose hash is wrong is
// fetched once more, each block from another storage that holds it where
// there is one; the blocks whose copies differ name the storage that sent a
// bad one, in the log and in the error.
//
// A local file of the name is hashed on a worker of its own, and the result
// comes back through the main loop: a valid copy is reported as downloaded,
// any other is downloaded as usual.

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Blockchain.DataTypes.h"
#include "Crypto.Digests.h"
#include "Lib.SerialWorker.h"
#include "Queries.Storage.Types.h"
#include "Storage.LocalName.h"
#include "Storage.Protocol.h"
#include "Storage.Reports.h"
#include "Storage.Requester.h"

class IAppCore;
class TQueriesCore;

class TStorageDownloadClient {
  // Blocks received that may wait for their write or hash beside the running one.
  static constexpr size_t kWaitingBlocks = 4;
  // Local copies waiting to be hashed beside the running one.
  static constexpr size_t kWaitingChecks = 1024;

 public:
  struct TFileQueue {
    int64_t ID = 0;
    std::string Password;
  };

  // `queries` and `core` are borrowed and must outlive the object. The cached
  // client names its files by their FileID.
  TStorageDownloadClient(TQueriesCore& queries, IAppCore& core, TStorageReports reports, bool cached,
                         std::chrono::milliseconds replyTimeout = kStorageReplyTimeout);
  ~TStorageDownloadClient();
  TStorageDownloadClient(const TStorageDownloadClient&) = delete;
  TStorageDownloadClient& operator=(const TStorageDownloadClient&) = delete;

  bool Active() const { return FActive; }
  bool Cached() const { return FCached; }
  const std::vector<TFileQueue>& FilesQueue() const { return FFilesQueue; }
  // Connections started, for the tests.
  uint64_t Connections() const { return FClient.Connections(); }
  // The private folder of the running enciphered download; empty otherwise.
  const std::string& TemporaryFolder() const { return FTemporaryFolder; }

  void Download(int64_t fileID, const std::string& password);
  // Ends the running download of `fileID` and starts the next, or drops its queue entry.
  void Cancel(int64_t fileID);
  // Forgets the end points that failed.
  void Reset() { FBadEndPoints.clear(); }
  std::string GetDownloadPath() const;
  void SetDownloadDirectory(const std::string& directory);
  bool IsDownloading(int64_t fileID) const;

 private:
  void StartNext();
  // Downloads `file` to `local` now, or queues it behind the running one.
  void Fetch(const Queries::TStorageFile& file, const std::string& local, const std::string& password);
  // The hash of `fileID`'s local copy has been compared: `valid` when it matched.
  void LocalCopyChecked(int64_t fileID, bool valid);
  // Moves to the next usable locate of the next block and connects, or finishes.
  void NextLocate();
  // Whether `locate` may be asked: its storage and end point have not failed
  // and the storage is enabled.
  bool Usable(const Queries::TLocate& locate) const;
  // In a second pass: whether `locate` is the copy the first pass took while
  // another usable one exists.
  bool TakenBefore(const Queries::TLocate& locate) const;
  // Starts the second pass after a wrong file hash; false when there is no
  // other copy of any block to take.
  bool RetryFromOtherCopies();
  // The blocks whose two copies differ, with the storage of each: empty when
  // there was no second pass.
  std::string DifferingBlocks();
  void Request();
  void Received(TStoragePackage& package);
  void WriteBlock(TStoragePackage& package);
  // The storage of the current locate failed: it and its end point are not used again.
  void Failed(const std::string& reason);
  // Notes why the current locate gave no block.
  void NoteMissing(const std::string& reason);
  void Finish();
  // The running download ends with `e`, reported as a finish failure is.
  void Abort(const std::exception& e);
  void Report(const std::exception& e);
  void RemoveTemporaryFolder();
  void RemovePartFile();
  // Adds a block being written (`block`: the 700, the block behind its header)
  // to the running hash when it is the next one.
  void HashWritten(int32_t part, std::shared_ptr<TStoragePackage> block);
  // Waits for the blocks being hashed; a hash that failed is given up.
  void FinishHashing();
  // True, with the download aborted, when a block written before failed.
  bool WriteFailed();
  // Waits for the blocks being written; false, with the download aborted, when
  // a write failed.
  bool FinishWriting();
  // For a download that ends anyway: the writes and hashes not started are not
  // made, and a failure is not reported.
  void DropWork();
  int64_t BlocksWritten() const;

  TQueriesCore& QueriesCore;
  IAppCore& Core;
  TStorageReports FReports;
  const bool FCached;
  TStorageRequester FClient;
  std::vector<Queries::TStorage> FStorages;
  int64_t FLocateIndex = -1;
  std::vector<uint8_t> FBlocksDownloaded;
  std::vector<int64_t> FBadStorages;
  std::vector<std::string> FBadEndPoints;
  std::string FDestinationFile;
  std::string FLocalFile;
  // The file being made beside FLocalFile; empty when none.
  std::string FPartFile;
  // The storage each block came from in this pass (0: not yet).
  std::vector<int32_t> FBlockStorages;
  // Why the first block not downloaded was not: each storage asked and its answer.
  std::string FMissing;
  // The blocks of the first pass and their storages, kept during a second pass.
  std::string FFirstPass;
  std::vector<int32_t> FFirstPassStorages;
  std::string FTemporaryFolder;
  bool FActive = false;
  bool FStarting = false;
  uint64_t FRun = 0;  // counts the downloads started
  std::string FDownloadPath;
  Queries::TStorageFile FFile;
  std::string FPassword;
  std::vector<TFileQueue> FFilesQueue;
  // The files whose local copy is being hashed.
  std::vector<TFileQueue> FChecking;
  // The SHA-256 of the blocks written so far, in order (they come in order):
  // a plain download is checked without reading the file back. While FHasher
  // has work, FSha and FWrittenHash are its own.
  std::unique_ptr<TSHA256Hash> FSha;
  TFileHash FWrittenHash;
  int32_t FHashedBlocks = 0;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  // Declared last: their jobs use the members above until they are gone.
  TSerialWorker FWriter{kWaitingBlocks};
  TSerialWorker FHasher{kWaitingBlocks};
  TSerialWorker FChecker{kWaitingChecks};
};
