/*
 * Stores and returns single file parts for one storage and builds the reply message for each
 * request. Upload tests the header against the registered file through UploadRefusal before it
 * writes, while Download consults only the local store. Refusals and any `Exception` from the
 * store are logged and turned into a failure reply instead of reaching the caller.
 */
#include "Storage.BlockServer.h"

#include <algorithm>
#include <cstring>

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
  // Parts count from 0, so a file of 4 blocks accepts 0 to 3.
  if (header.IDPart < 0 || header.IDPart >= file.BlocksCount()) return "part past the end of the file";
  const bool assigned = std::any_of(file.Locates.begin(), file.Locates.end(), [&](const Queries::TLocate& l) {
    return l.BlockIndex == header.IDPart && l.StorageID == FStorageID;
  });
  if (!assigned) return "part not assigned to this storage";
  // The last part must be a full block too: with block size 4, a 10-byte file still needs 4 bytes
  // for its tail, not 2.
  if (int64_t(size) != file.BlockSize)
    return "data of " + std::to_string(size) + " bytes, block size " + std::to_string(file.BlockSize);
  return {};
}

TBytes TBlockServer::Upload(const TDataTransfer& header, std::span<const uint8_t> payload) {
  // The payload still starts with the header, so it must hold at least sizeof(TDataTransfer) bytes
  // for this unsigned difference to be right.
  const size_t size = payload.size() - sizeof(TDataTransfer);
  uint8_t code = 0;
  StorageLog("Save data: " + BlockText(header));
  if (const std::string refusal = UploadRefusal(header, size); !refusal.empty()) {
    StorageLog("Refused data: " + BlockText(header) + ": " + refusal);
  } else {
    try {
      Store.Put(header.IDFile, header.IDPart, std::span(payload).subspan(sizeof(TDataTransfer)));
      // Set only once Put has returned, so a raise leaves the reply at 0.
      code = 1;
    } catch (const Exception& e) {
      StorageLog("Exception: " + e.Message());
    }
  }
  StorageLog("Send response (900) Code=" + std::to_string(code));
  return ResponseBytes(header.Reply(), code);
}

TBytes TBlockServer::Download(const TDataTransfer& header, int32_t& code) {
  StorageLog("Read data: " + BlockText(header));
  // Size 0 counts as not stored.
  if (const size_t size = Store.StoredSize(header.IDFile, header.IDPart); size > 0) {
    try {
      // The block is read straight into the message that carries it.
      TBytes body = PackageBody(int32_t(sizeof(TDataTransfer) + size), kPackageData);
      const TDataTransfer reply = header.Reply();
      std::memcpy(body.data() + kPackagePayloadOffset, &reply, sizeof reply);
      Store.Read(header.IDFile, header.IDPart,
                 std::span(body).subspan(kPackagePayloadOffset + sizeof(TDataTransfer)));
      // Set after Read, so a failed read drops the partly filled body and falls through to the
      // not-found reply.
      code = kPackageData;
      return body;
    } catch (const Exception& e) {
      StorageLog("Exception: " + e.Message());
    }
  }
  code = kPackageNotFound;
  return CreatePackageStream(ResponseBytes(header.Reply(), 0), code)->TakeBytes();
}
