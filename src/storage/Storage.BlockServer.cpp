#include "Storage.BlockServer.h"

#include <algorithm>

#include "Queries.Storage.h"
#include "Storage.DistributedStorage.h"
#include "Storage.Log.h"

namespace {

std::string BlockText(const TDataTransfer& header) {
  return "FileID=" + std::to_string(header.IDFile) + " PartID=" + std::to_string(header.IDPart);
}

}  // namespace

std::string TBlockServer::UploadRefusal(const TDataTransfer& header, size_t size) {
  if (header.IDFile <= 0) return "unknown file";
  Queries::TStorageFile file;
  try {
    file = Queries.GetStorageFile(header.IDFile);
  } catch (const Exception&) {
    // Past the chain's files: not registered, or not yet seen by this node.
    return "unknown file";
  }
  if (file.FileSize <= 0 || file.BlockSize <= 0) return "unknown file";
  if (header.IDPart < 0 || header.IDPart >= file.BlocksCount()) return "part past the end of the file";
  const bool assigned = std::any_of(file.Locates.begin(), file.Locates.end(), [&](const Queries::TLocate& l) {
    return l.BlockIndex == header.IDPart && l.StorageID == FStorageID;
  });
  if (!assigned) return "part not assigned to this storage";
  if (int64_t(size) != file.BlockSize)
    return "data of " + std::to_string(size) + " bytes, block size " + std::to_string(file.BlockSize);
  return {};
}

TBytes TBlockServer::Upload(const TDataTransfer& header, const TBytes& payload) {
  const size_t size = payload.size() - sizeof(TDataTransfer);
  uint8_t code = 0;
  StorageLog("Save data: " + BlockText(header));
  if (const std::string refusal = UploadRefusal(header, size); !refusal.empty()) {
    StorageLog("Refused data: " + BlockText(header) + ": " + refusal);
  } else {
    try {
      Store.Put(header.IDFile, header.IDPart, TBytes(payload.begin() + sizeof(TDataTransfer), payload.end()));
      code = 1;
    } catch (const Exception& e) {
      StorageLog("Exception: " + e.Message());
    }
  }
  StorageLog("Send response (900) Code=" + std::to_string(code));
  return ResponseBytes(header.Reply(), code);
}

TPackage TBlockServer::Download(const TDataTransfer& header) {
  StorageLog("Read data: " + BlockText(header));
  TBytes block;
  try {
    block = Store.Get(header.IDFile, header.IDPart);
  } catch (const Exception& e) {
    StorageLog("Exception: " + e.Message());
  }
  if (block.empty()) return {kPackageNotFound, ResponseBytes(header.Reply(), 0)};
  return {kPackageData, TransferBytes(header.Reply(), block.data(), block.size())};
}
