// The body of a peer message read into its packages.
#include "Net.Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TNetStream stream(TBytes(data, data + size));
  std::vector<TPackage> packages;
  try {
    stream.ReadPackages(packages);
  } catch (const ERangeError&) {
  }
  return 0;
}
