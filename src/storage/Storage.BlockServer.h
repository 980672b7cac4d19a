#pragma once
// Serving the requests addressed to this storage, the same for a white storage
// and a gray one: storing a block the chain assigns to it, and reading a block.

#include <cstdint>
#include <string>

#include "Net.Stream.h"
#include "Storage.Protocol.h"

class TDistributedStorage;
class TQueriesStorage;

class TBlockServer {
 public:
  // Both are borrowed and must outlive the object.
  TBlockServer(TQueriesStorage& queries, TDistributedStorage& store, int32_t storageID)
      : Queries(queries), Store(store), FStorageID(storageID) {}

  int32_t StorageID() const { return FStorageID; }
  // Why the chain does not let this storage keep `size` bytes as the part: the
  // file unknown, the part past its end, the part not assigned to this storage,
  // or not exactly the file's block size. Empty when it does.
  std::string UploadRefusal(const TDataTransfer& header, size_t size);
  // Stores the block of a 600 (the payload behind its header) when the chain
  // allows it; the 900 reply, Code 1 only when the store holds exactly these bytes.
  TBytes Upload(const TDataTransfer& header, std::span<const uint8_t> payload);
  // The message answering an 800: 700 with the block, or 701; `code` tells which.
  TBytes Download(const TDataTransfer& header, int32_t& code);

 private:
  TQueriesStorage& Queries;
  TDistributedStorage& Store;
  int32_t FStorageID;
};
