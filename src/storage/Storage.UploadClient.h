#pragma once
// Sends the user's files to the storages the chain assigned to their blocks.
// A file waits in the upload folder under its identity until its registration
// is on chain, then under its FileID; its blocks go locate by locate with
// package 600, and the positions of the locates a storage confirmed are kept in
// "<FileID>-uploaded" so that an interrupted upload resumes. The copy is
// deleted once two storages hold every block. Main thread only.
//
// Two locates travel at once, each on a connection of its own and to a
// storage of its own: a block's two copies go out together, and a slow
// storage does not hold back the other one. The walk takes the locates in
// chain order; one is left for later while its storage is busy or while the
// copies under way would make two, and taken again should one of them fail.
// Each block is read while the connection for it is made.
//
// A file whose upload failed is not taken again before a pause, which doubles
// with each failure of that file up to a cap; the log says why it failed (the
// storage, the block and the error of the last failure).

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Queries.Storage.Types.h"
#include "Storage.Protocol.h"
#include "Storage.Reports.h"
#include "Storage.Requester.h"

class IAppCore;
class TQueriesCore;

// The progress file of an upload, next to its copy.
inline constexpr char kUploadedSuffix[] = "-uploaded";
// The first pause before a failed upload is tried again, and how often it
// doubles at most (30 s up to 32 min).
inline constexpr std::chrono::milliseconds kUploadRetryPause{30'000};
inline constexpr int kMaxUploadRetryDoublings = 6;

class TStorageUploadClient {
 public:
  // `queries` and `core` are borrowed and must outlive the object.
  TStorageUploadClient(TQueriesCore& queries, IAppCore& core, TStorageReports reports,
                       std::chrono::milliseconds replyTimeout = kStorageReplyTimeout,
                       std::chrono::milliseconds retryPause = kUploadRetryPause);
  ~TStorageUploadClient();
  TStorageUploadClient(const TStorageUploadClient&) = delete;
  TStorageUploadClient& operator=(const TStorageUploadClient&) = delete;

  const std::string& UploadDirectory() const { return FUploadDirectory; }
  bool Active() const { return FActive; }
  // The FileIDs waiting, first in first out.
  const std::vector<int64_t>& FilesQueue() const { return FFilesQueue; }
  // Connections started, for the tests.
  uint64_t Connections() const;
  // The pause set after the last failed upload of `fileID`; 0 when it has not failed.
  std::chrono::milliseconds RetryPause(int64_t fileID) const;

  // Drops the queue and the running upload; the copies stay where they are.
  void SetUploadDirectory(const std::string& directory);
  // Puts the file into the upload folder as `fileName`, enciphered with
  // `password` unless it is empty. An existing copy is never replaced.
  void AddFile(const std::string& fileName, const std::string& sourcePath, const std::string& password);
  // Queues the copies whose registration is on chain and starts the next
  // upload when none runs. Raises "undefined upload directory" before a folder is set.
  void UploadQueue();

 private:
  // A locate under way: its connection and its block.
  struct TSlot {
    explicit TSlot(std::chrono::milliseconds replyTimeout) : Client(replyTimeout) {}
    TStorageRequester Client;
    int64_t Locate = -1;  // the locate sent or being connected; -1: idle
    // The message of the locate PartLocate (-1: none), read while its connection
    // is made; it leaves once sent, and PartLocate stays until the next read.
    TBytes Part;
    int64_t PartLocate = -1;
  };
  // What a locate is to the walk.
  enum TLocateState : uint8_t { kToSend = 0, kStored = 1, kTried = 2 };

  void StartNext();
  void Start(int64_t fileID);
  // Starts the locates the idle slots can take, or finishes when nothing is
  // under way and nothing is left to send.
  void FillSlots();
  // The first locate not settled that may be sent now; -1: none.
  int64_t NextLocate() const;
  // The locate needs no sending in this upload any more.
  bool Settled(int64_t index) const;
  // The idle slot best placed to send `index`: one connected to its end point,
  // else the first idle one; null when none is idle.
  TSlot* SlotFor(int64_t index);
  void Connect(TSlot& slot, int64_t index);
  // Reads the block of the slot's locate into its message.
  void ReadPart(TSlot& slot);
  void SendPart(TSlot& slot);
  void Received(TSlot& slot, TStoragePackage& package);
  void Failed(TSlot& slot, const std::string& reason);
  // The slot's locate is over with `state`; the walk goes on.
  void Ended(TSlot& slot, TLocateState state);
  void Finish();
  void ReportQueue();
  void CloseAll();
  void CloseFiles();
  std::string PathOf(const std::string& name) const;

  static constexpr size_t kSlots = 2;
  static constexpr int32_t kWantedCopies = 2;

  TQueriesCore& QueriesCore;
  IAppCore& Core;
  TStorageReports FReports;
  std::string FUploadDirectory;
  std::vector<std::unique_ptr<TSlot>> FSlots;
  bool FActive = false;
  bool FStarting = false;  // StartNext is running: a finished upload does not start another
  Queries::TStorageFile FFile;
  int64_t FLocateIndex = 0;            // every locate before it is settled
  std::vector<uint8_t> FLocateStates;  // TLocateState of each locate
  std::vector<int32_t> FBlocksUploaded;
  // The copies each block wants: two, or as many storages as the chain
  // placed it on when they are fewer (a network with one storage).
  std::vector<int32_t> FBlocksWanted;
  bool BlockComplete(int32_t block, int32_t copies) const { return copies >= FBlocksWanted[size_t(block)]; }
  std::vector<int64_t> FBadStorages;
  std::vector<int64_t> FFilesQueue;
  std::ifstream FFileStream;
  std::ofstream FBlocksFile;
  uint64_t FRun = 0;  // counts the uploads started
  std::chrono::milliseconds FRetryPause;
  // The files whose upload failed: how often, and when they may go again.
  struct TRetry {
    int Failures = 0;
    std::chrono::milliseconds Pause{0};
    std::chrono::steady_clock::time_point NotBefore;
  };
  std::map<int64_t, TRetry> FRetries;
  std::string FLastFailure;  // of the running upload
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
