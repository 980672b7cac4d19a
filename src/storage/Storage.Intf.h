#pragma once
// What the application core calls of the distributed storage.

#include <string>

class IStorageCore {
 public:
  virtual ~IStorageCore() = default;
  virtual void DoSwitchNetwork(const std::string& networkName, const std::string& storagePath,
                               const std::string& uploadPath, const std::string& cachePath) = 0;
  // Applies the node's storage record from the chain.
  virtual void ChangeStorage() = 0;
  // Starts uploading the queued files.
  virtual void Upload() = 0;
  // The folder downloaded files land in.
  virtual std::string GetDownloadPath() = 0;
};
