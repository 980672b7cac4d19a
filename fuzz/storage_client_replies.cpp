// What the transfer clients read from outside: the packages of a storage's
// answer checked against the request (a 700 for the download and the
// synchronisation, a 900 for the upload), an upload's progress file, and the
// local name made from a file name on chain.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "Storage.DownloadClient.h"
#include "Storage.Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes bytes(data, data + size);
  // The request the answer is checked against comes from the first bytes.
  int32_t fileID = 1, part = 0;
  int64_t blockSize = 1024;
  if (size >= 16) {
    std::memcpy(&fileID, data, 4);
    std::memcpy(&part, data + 4, 4);
    std::memcpy(&blockSize, data + 8, 8);
  }
  size_t dropped = 0;
  for (const TStoragePackage& package : ReadStorageMessage(bytes, dropped)) {
    const std::string fault = BlockReplyFault(package.Payload(), fileID, part, blockSize);
    TDataTransfer header;
    if (fault.empty() &&
        (!ReadTransfer(package.Payload(), header) || header.IDFile != fileID || header.IDPart != part ||
         int64_t(package.Payload().size() - sizeof header) != blockSize))
      std::abort();
    TDataResponse response;
    if (ReadResponse(package.Payload(), response) && package.Payload().size() < sizeof response) std::abort();
  }
  const size_t locates = size % 97;
  const std::vector<int64_t> positions = ReadUploadProgress(bytes, locates);
  if (positions.size() > locates || positions.size() > size / 8) std::abort();
  for (const int64_t position : positions)
    if (position < 0 || uint64_t(position) >= locates) std::abort();
  const std::string name = StorageLocalName(std::string(bytes.begin(), bytes.end()), 7);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    std::abort();
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
  return 0;
}
