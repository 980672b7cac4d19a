#pragma once
// What the application core calls of the distributed storage.

#include <cstdint>
#include <functional>
#include <string>

#include "Queries.Storage.Types.h"

class IStorageCore {
 public:
  virtual ~IStorageCore() = default;

  // The node's storage record, handed on at every ChangeStorage (the empty
  // record when there is none or it was deleted).
  std::function<void(const Queries::TStorage&)> OnStorageScope;

  // `hostAddress` is the address the node announces for itself on the network
  // (empty when the network's configuration names none): a white storage
  // listens there.
  virtual void DoSwitchNetwork(const std::string& networkName, const std::string& storagePath,
                               const std::string& uploadPath, const std::string& cachePath,
                               const std::string& hostAddress) = 0;
  // Applies the node's storage record from the chain.
  virtual void ChangeStorage() = 0;
  // Starts uploading the queued files.
  virtual void Upload() = 0;
  // The folder downloaded files land in.
  virtual std::string GetDownloadPath() = 0;

  // The node's storage and the transfers of files.
  // The identity under which this node registers its storage.
  virtual std::string StorageIdentity() = 0;
  // Raises "storage already exists" when the node has registered a storage
  // before; otherwise records the identity as registered.
  virtual void StorageCreating() = 0;
  // Queues the local file for upload under `identity`, encrypted with
  // `password` unless it is empty.
  virtual void AddFile(const std::string& identity, const std::string& localFileName,
                       const std::string& password) = 0;
  // Downloads into the download folder, or into the cache.
  virtual void Download(int64_t fileID, const std::string& password) = 0;
  virtual void DownloadCache(int64_t fileID, const std::string& password) = 0;
  virtual void CancelDownload(int64_t fileID) = 0;
  virtual void CancelDownloadCache(int64_t fileID) = 0;
  virtual bool IsDownloadingCache(int64_t fileID) = 0;
  // The folder of queued and uploaded files, and the cache of downloaded ones.
  virtual std::string GetUploadPath() = 0;
  virtual std::string GetCachePath() = 0;
};
