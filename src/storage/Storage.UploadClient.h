#pragma once
// Sends the user's files to the storages the chain assigned to their blocks.
// A file waits in the upload folder under its identity until its registration
// is on chain, then under its FileID; its blocks go one locate at a time with
// package 600, and the positions of the locates a storage confirmed are kept in
// "<FileID>-uploaded" so that an interrupted upload resumes. A block is read
// while the connection for it is made. The copy is deleted once two storages
// hold every block. Main thread only.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Queries.Storage.Types.h"
#include "Storage.Protocol.h"
#include "Storage.Requester.h"

class IAppCore;
class TQueriesCore;

// The progress file of an upload, next to its copy.
inline constexpr char kUploadedSuffix[] = "-uploaded";

class TStorageUploadClient {
 public:
  // Both are borrowed and must outlive the object.
  TStorageUploadClient(TQueriesCore& queries, IAppCore& core,
                       std::chrono::milliseconds replyTimeout = kStorageReplyTimeout);
  ~TStorageUploadClient();
  TStorageUploadClient(const TStorageUploadClient&) = delete;
  TStorageUploadClient& operator=(const TStorageUploadClient&) = delete;

  const std::string& UploadDirectory() const { return FUploadDirectory; }
  bool Active() const { return FActive; }
  // The FileIDs waiting, first in first out.
  const std::vector<int64_t>& FilesQueue() const { return FFilesQueue; }
  // Connections started, for the tests.
  uint64_t Connections() const { return FClient.Connections(); }

  // Drops the queue and the running upload; the copies stay where they are.
  void SetUploadDirectory(const std::string& directory);
  // Puts the file into the upload folder as `fileName`, enciphered with
  // `password` unless it is empty. An existing copy is never replaced.
  void AddFile(const std::string& fileName, const std::string& sourcePath, const std::string& password);
  // Queues the copies whose registration is on chain and starts the next
  // upload when none runs. Raises "undefined upload directory" before a folder is set.
  void UploadQueue();

 private:
  void StartNext();
  void Start(int64_t fileID);
  // Moves to the next locate that still needs its block sent and connects to
  // its storage, or finishes.
  void NextLocate();
  // Reads the current locate's block into its message.
  void ReadPart();
  void SendPart();
  void Received(TStoragePackage& package);
  void Failed(const std::string& reason);
  void Finish();
  void ReportQueue();
  void CloseFiles();
  std::string PathOf(const std::string& name) const;

  TQueriesCore& QueriesCore;
  IAppCore& Core;
  std::string FUploadDirectory;
  TStorageRequester FClient;
  bool FActive = false;
  bool FStarting = false;  // StartNext is running: a finished upload does not start another
  Queries::TStorageFile FFile;
  int64_t FLocateIndex = -1;
  std::vector<uint8_t> FLocateStates;  // 1: this locate's block is on its storage
  std::vector<int32_t> FBlocksUploaded;
  std::vector<int64_t> FBadStorages;
  std::vector<int64_t> FFilesQueue;
  std::ifstream FFileStream;
  std::ofstream FBlocksFile;
  // The message of the locate FPartLocate (-1: none), read while its connection
  // is made; it leaves once sent, and FPartLocate stays until the next read.
  TBytes FPart;
  int64_t FPartLocate = -1;
  uint64_t FRun = 0;  // counts the uploads started
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
