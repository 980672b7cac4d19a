// The compressed block payloads (503, 506) inflated under a limit.
#include "Net.Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Inflate(TBytes(data, data + size), 1024 * 1024);
  } catch (const EStreamError&) {
  }
  return 0;
}
