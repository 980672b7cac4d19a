/*
 * Ties one node's storage together: its identity on disk, the block store, the white or gray
 * server with its synchronisation, and the transfer clients. DoSwitchNetwork comes first, since it
 * sets the folders, loads the identity and creates the cache client. After that, ChangeStorage
 * looks up the record registered under the identity, and ApplyRecord starts, stops or deletes the
 * server side to match its flags. The servers and the synchronisation work on the one block store
 * owned here, so they are torn down before it.
 */
#include "Storage.Core.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "App.Intf.h"
#include "Crypto.Address.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"
#include "Net.Protocol.h"
#include "Queries.Core.h"
#include "Storage.DistributedStorage.h"
#include "Storage.DownloadClient.h"
#include "Storage.GrayStorage.h"
#include "Storage.Log.h"
#include "Storage.UploadClient.h"
#include "Storage.WhiteStorage.h"

namespace fs = std::filesystem;

namespace {

// An identity file is read no further: identities are 32 characters.
constexpr size_t kMaxIdentityBytes = 256;

// Values of a storage record's Flags that ApplyRecord acts on.
enum : int32_t { kStorageActive = 0, kStorageDisabled = 1, kStorageDeleted = 2 };

// Success is judged by whether the folder exists afterwards, so one that is already there passes
// even when ForcePrivateDirectories raised. The error_code overload turns a failing check into
// false instead of an exception.
void CreateFolder(const std::string& path, const std::string& failure) {
  try {
    ForcePrivateDirectories(path);
  } catch (const EInOutError&) {
    // Told below, in the words the user gets for a folder that is not there.
  }
  std::error_code error;
  Panic(!fs::is_directory(path, error), failure + path, kPanicEnvironment);
}

}  // namespace

// The clients are built from FReports and FSettings, not from the moved-from parameters, so those
// two members must stay declared before the clients.
TStorageCore::TStorageCore(TQueriesCore& queries, IAppCore& core, TStorageReports reports,
                           TStorageCoreSettings settings)
    : FSettings(std::move(settings)),
      FReports(std::move(reports)),
      QueriesCore(queries),
      Core(core),
      FUploadClient(std::make_unique<TStorageUploadClient>(queries, core, FReports, FSettings.ReplyTimeout)),
      FDownloadClient(
          std::make_unique<TStorageDownloadClient>(queries, core, FReports, false, FSettings.ReplyTimeout)) {}

TStorageCore::~TStorageCore() {
  // The servers and SyncStorage were given references to DistributedStorage, so it goes after
  // them.
  WhiteStorage.reset();
  FUploadClient.reset();
  FDownloadClient.reset();
  GrayStorage.reset();
  SyncStorage.reset();
  DistributedStorage.reset();
  FDownloadCacheClient.reset();
}

std::string TStorageCore::IdentityFile() const {
  return TFolder::Combine(FDataDirectory, kStorageIdentityName);
}

// The file's bytes are taken as they are, without trimming: a file of 32 characters gives gcount
// 32, and the buffer of 256 shrinks to that.
void TStorageCore::LoadIdentity() {
  std::ifstream in(IdentityFile(), std::ios::binary);
  if (in) {
    std::string text(kMaxIdentityBytes, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    FStorageIdentity = text;
    return;
  }
  // Persisted only when a storage is registered under it.
  FStorageIdentity = RandomIdString(kIdentityLength);
}

void TStorageCore::StopServer() {
  WhiteStorage.reset();
  GrayStorage.reset();
  SyncStorage.reset();
}

void TStorageCore::DoSwitchNetwork(const std::string& networkName, const std::string& storagePath,
                                   const std::string& uploadPath, const std::string& cachePath,
                                   const std::string& hostAddress) {
  (void)networkName;
  // Set before LoadIdentity, which finds the identity file through it.
  FDataDirectory = storagePath;
  FHostAddress = hostAddress;
  CreateFolder(storagePath, "can't create storage directory ");
  LoadIdentity();
  // Must precede the reset of the store, which the servers refer to. The new store is opened
  // later, by ApplyRecord.
  StopServer();
  DistributedStorage.reset();
  FDownloadCacheClient.reset();
  CreateFolder(uploadPath, "can't create upload directory ");
  FUploadClient->SetUploadDirectory(uploadPath);
  FDownloadCacheClient =
      std::make_unique<TStorageDownloadClient>(QueriesCore, Core, FReports, true, FSettings.ReplyTimeout);
  FDownloadCacheClient->SetDownloadDirectory(cachePath);
  FDownloadClient->Reset();
}

// Makes the identity in memory permanent; until then a restart would draw another one. An existing
// file is refused, so a registered identity is not overwritten.
void TStorageCore::StorageCreating() {
  Require(!fs::exists(IdentityFile()), "storage already exists");
  std::ofstream out(IdentityFile(), std::ios::binary | std::ios::trunc);
  out << FStorageIdentity;
  // Flushed so that a failed write shows in the stream state tested next, which a failed open sets
  // too.
  out.flush();
  if (!out) RaiseFileError(EIO, IdentityFile());
}

void TStorageCore::ChangeStorage() {
  Queries::TStorage record = QueriesCore.Storage().GetStorage(FStorageIdentity);
  // Read before ApplyRecord, which drops the store of a deleted storage.
  if (DistributedStorage) record.EngagedKb = DistributedStorage->EngagedKb();
  ApplyRecord(record);
  // Listeners get an empty record for a deleted storage.
  if (record.Flags == kStorageDeleted) record = {};
  if (OnStorageScope) OnStorageScope(record);
}

void TStorageCore::ApplyRecord(const Queries::TStorage& record) {
  // StorageID 0 means there is no registered storage to act on, and without a data folder the
  // store has no place.
  if (record.StorageID == 0 || FDataDirectory.empty()) return;
  if (!DistributedStorage) DistributedStorage = std::make_unique<TDistributedStorage>(FDataDirectory);
  switch (record.Flags) {
    case kStorageActive:
      // SyncStorage is set only after a server has started, so it marks a running server: later
      // calls skip the start, and after a failed one they try again.
      if (!SyncStorage) {
        try {
          if (!record.EndPoint.empty())
            WhiteStorage = StartWhite();
          else
            GrayStorage = std::make_unique<TGrayStorage>(FStorageIdentity, QueriesCore, *DistributedStorage,
                                                         FSettings.GrayReconnectMs);
        } catch (const std::exception& e) {
          // Logged by the server; the next batch of blocks tries again.
          StorageLog("Storage server not started: " + std::string(e.what()));
          // The space is reserved even without a server. Repeating this on later calls costs
          // nothing, as Allocate ignores an unchanged size.
          DistributedStorage->Allocate(record.SizeKb);
          return;
        }
        // The storage-wide reply timeout replaces the one in the copied sync settings.
        TSyncSettings sync = FSettings.Sync;
        sync.ReplyTimeout = FSettings.ReplyTimeout;
        SyncStorage = std::make_unique<TSyncStorageSystem>(record, QueriesCore, *DistributedStorage, sync);
        // Runs ChangeStorage again so that listeners learn the space engaged by the blocks just
        // fetched.
        SyncStorage->OnEndSynchronization = [this] { ChangeStorage(); };
      }
      DistributedStorage->Allocate(record.SizeKb);
      break;
    case kStorageDisabled:
      DistributedStorage->Allocate(record.SizeKb);
      // The store stays open with its blocks, so a return to active starts a server on the same
      // data.
      StopServer();
      break;
    case kStorageDeleted: {
      StopServer();
      DistributedStorage->Delete();
      std::error_code error;
      fs::remove(IdentityFile(), error);
      // With the identity file gone, this draws a fresh random identity for the next registration.
      LoadIdentity();
      DistributedStorage.reset();
      break;
    }
    default: break;
  }
}

std::unique_ptr<TWhiteStorage> TStorageCore::StartWhite() {
  const auto start = [this](const std::string& address) {
    return std::make_unique<TWhiteStorage>(FStorageIdentity, QueriesCore, *DistributedStorage, address,
                                           FSettings.Port, FSettings.ReplyTimeout);
  };
  // A configured address is the only one tried; its failure goes up to ApplyRecord, which logs it.
  if (!FSettings.ListenAddress.empty()) return start(FSettings.ListenAddress);
  // Where the node announces itself, as its own server listens: a network on
  // one machine stays out of reach of other machines.
  try {
    return start(FHostAddress);
  } catch (const EAddressNotAvailable&) {
    // A node behind a router that translates addresses announces one that is
    // not this machine's; only such a node takes every address instead. Any
    // other failure (the port taken, no right to it) is reported as it is.
    if (FHostAddress.empty() || IsLoopbackAddress(FHostAddress)) throw;
    StorageLog(FHostAddress + " is not an address of this machine: the storage listens on every address");
    return start("");
  }
}

void TStorageCore::Upload() { FUploadClient->UploadQueue(); }

void TStorageCore::AddFile(const std::string& identity, const std::string& localFileName,
                           const std::string& password) {
  FUploadClient->AddFile(identity, localFileName, password);
}

void TStorageCore::Download(int64_t fileID, const std::string& password) {
  // The answer may come after this object is gone. FAlive dies with it, so the weak pointer no
  // longer locks and `this` is not touched.
  RequestStoragePermission([this, alive = std::weak_ptr<bool>(FAlive), fileID, password](bool granted) {
    if (granted && alive.lock()) FDownloadClient->Download(fileID, password);
  });
}

void TStorageCore::DownloadCache(int64_t fileID, const std::string& password) {
  // No permission is asked for the cache. The client is null until the first DoSwitchNetwork, and
  // requests before that are dropped.
  if (FDownloadCacheClient) FDownloadCacheClient->Download(fileID, password);
}

void TStorageCore::CancelDownload(int64_t fileID) { FDownloadClient->Cancel(fileID); }

void TStorageCore::CancelDownloadCache(int64_t fileID) {
  if (FDownloadCacheClient) FDownloadCacheClient->Cancel(fileID);
}

bool TStorageCore::IsDownloadingCache(int64_t fileID) {
  return FDownloadCacheClient && FDownloadCacheClient->IsDownloading(fileID);
}

std::string TStorageCore::GetUploadPath() { return FUploadClient->UploadDirectory(); }
std::string TStorageCore::GetDownloadPath() { return FDownloadClient->GetDownloadPath(); }
std::string TStorageCore::GetCachePath() {
  return FDownloadCacheClient ? FDownloadCacheClient->GetDownloadPath() : std::string();
}

std::function<std::unique_ptr<IStorageCore>(TQueriesCore&, IAppCore&)> StorageCoreFactory(
    TStorageCoreSettings settings, TStorageReports reports) {
  // Settings and reports are captured by value, so the factory can outlive the arguments and build
  // more than one core.
  return [settings, reports](TQueriesCore& queries, IAppCore& core) -> std::unique_ptr<IStorageCore> {
    return std::make_unique<TStorageCore>(queries, core, reports, settings);
  };
}
