// A storage server's reading of a received message: the packages of the body,
// then each package's fixed part as the white and the gray storage read it.
#include <cstdlib>

#include "FuzzSupport.h"
#include "Storage.Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes body(data, data + size);
  size_t dropped = 0;
  const std::vector<TStoragePackage> packages = ReadStorageMessage(body, dropped);
  if (packages.size() > kMaxPackagesPerMessage) std::abort();
  size_t payloads = 0;
  for (const TStoragePackage& package : packages) {
    payloads += package.Payload().size() + size_t(TNetStream::kPackageHeaderSize);
    TDataTransfer header;
    TDataResponse response;
    int32_t storageID = 0;
    const bool transfer = ReadTransfer(package.Payload(), header);
    const bool result = ReadResponse(package.Payload(), response);
    const bool id = ReadStorageID(package.Payload(), storageID);
    if (transfer != (package.Payload().size() >= 16) || result != (package.Payload().size() >= 20) ||
        id != (package.Payload().size() >= 4))
      std::abort();
    if (transfer) {
      TBytes relayed(package.Payload().begin(), package.Payload().end());
      SetFromWhom(relayed, header.Whom);
      SetWhom(relayed, header.FromWhom);
      TDataTransfer swapped;
      if (!ReadTransfer(relayed, swapped) || swapped.Whom != header.FromWhom ||
          swapped.FromWhom != header.Whom)
        std::abort();
    }
  }
  // Every package came out of the body's bytes.
  if (!packages.empty() && payloads + size_t(TNetStream::kHeaderSize) > size) std::abort();
  return 0;
}
