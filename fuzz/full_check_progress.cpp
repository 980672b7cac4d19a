// The background check's progress file: whatever it holds is progress that
// writes back to the same bytes, or none.
#include <cstdlib>

#include "Blockchain.FullCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes bytes(data, data + size);
  const std::optional<TFullCheckProgress> progress = DecodeFullCheckProgress(bytes);
  if (progress && EncodeFullCheckProgress(*progress) != bytes) std::abort();
  return 0;
}
