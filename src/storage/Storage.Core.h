#pragma once
// The distributed storage as the rest of the program sees it: the node's
// storage identity, the block store, the white or gray server and the
// synchronisation its storage record on chain asks for, and the upload and
// download clients. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Queries.Storage.Types.h"
#include "Storage.Intf.h"
#include "Storage.Protocol.h"
#include "Storage.Reports.h"
#include "Storage.SyncStorageSystem.h"

class IAppCore;
class TQueriesCore;
class TDistributedStorage;
class TWhiteStorage;
class TGrayStorage;
class TStorageUploadClient;
class TStorageDownloadClient;

struct TStorageCoreSettings {
  // Where a white server listens; when empty, the address the node announces
  // for itself, and every address only when the network names none.
  std::string ListenAddress;
  uint16_t Port = kStoragePort;
  std::chrono::milliseconds ReplyTimeout = kStorageReplyTimeout;
  uint32_t GrayReconnectMs = 5000;
  TSyncSettings Sync;
};

class TStorageCore : public IStorageCore {
 public:
  // `queries` and `core` are borrowed and must outlive the object; the
  // transfers report their progress through `reports`.
  TStorageCore(TQueriesCore& queries, IAppCore& core, TStorageReports reports,
               TStorageCoreSettings settings = {});
  ~TStorageCore() override;
  TStorageCore(const TStorageCore&) = delete;
  TStorageCore& operator=(const TStorageCore&) = delete;

  void DoSwitchNetwork(const std::string& networkName, const std::string& storagePath,
                       const std::string& uploadPath, const std::string& cachePath,
                       const std::string& hostAddress) override;
  void ChangeStorage() override;
  void Upload() override;
  std::string GetDownloadPath() override;
  std::string StorageIdentity() override { return FStorageIdentity; }
  void StorageCreating() override;
  void AddFile(const std::string& identity, const std::string& localFileName,
               const std::string& password) override;
  void Download(int64_t fileID, const std::string& password) override;
  void DownloadCache(int64_t fileID, const std::string& password) override;
  void CancelDownload(int64_t fileID) override;
  void CancelDownloadCache(int64_t fileID) override;
  bool IsDownloadingCache(int64_t fileID) override;
  std::string GetUploadPath() override;
  std::string GetCachePath() override;

  // What runs now, for the tests.
  TDistributedStorage* Store() const { return DistributedStorage.get(); }
  TWhiteStorage* White() const { return WhiteStorage.get(); }
  TGrayStorage* Gray() const { return GrayStorage.get(); }
  TSyncStorageSystem* Sync() const { return SyncStorage.get(); }
  TStorageUploadClient& UploadClient() { return *FUploadClient; }
  TStorageDownloadClient& DownloadClient() { return *FDownloadClient; }
  TStorageDownloadClient* DownloadCacheClient() { return FDownloadCacheClient.get(); }

 private:
  std::string IdentityFile() const;
  void LoadIdentity();
  void ApplyRecord(const Queries::TStorage& record);
  void StopServer();
  std::unique_ptr<TWhiteStorage> StartWhite();

  TStorageCoreSettings FSettings;
  TStorageReports FReports;
  std::string FDataDirectory;
  std::string FHostAddress;
  std::string FStorageIdentity;
  TQueriesCore& QueriesCore;
  IAppCore& Core;
  std::unique_ptr<TDistributedStorage> DistributedStorage;
  std::unique_ptr<TWhiteStorage> WhiteStorage;
  std::unique_ptr<TGrayStorage> GrayStorage;
  std::unique_ptr<TStorageUploadClient> FUploadClient;
  std::unique_ptr<TStorageDownloadClient> FDownloadClient;
  std::unique_ptr<TStorageDownloadClient> FDownloadCacheClient;
  std::unique_ptr<TSyncStorageSystem> SyncStorage;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The application core's factory of the real storage service.
std::function<std::unique_ptr<IStorageCore>(TQueriesCore&, IAppCore&)> StorageCoreFactory(
    TStorageCoreSettings settings = {}, TStorageReports reports = {});
