// The chain-snapshot descriptor read for a network.
#include "Lib.Exceptions.h"
#include "Net.SourceDownload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string dataURL;
  int64_t masterCount = 0;
  try {
    // The parity of the length picks the flag without using up input: 10 bytes pass true, 11 pass
    // false.
    ReadSnapshotDescriptor(body, "mainnet", size % 2 == 0, dataURL, masterCount);
  } catch (const EConvertError&) {
  }
  return 0;
}
