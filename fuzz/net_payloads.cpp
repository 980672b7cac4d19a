// The payloads of peer packages read as texts, numbers, address lists and
// master-chain indexes.
#include "Net.Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes payload(data, data + size);
  for (const std::string& part : SplitAtSpaces(PayloadText(payload))) {
    DecimalOr0(part);
    Decimal32Or0(part);
    IsLoopbackAddress(part);
  }
  int64_t index = 0;
  ReadMasterIndex(payload, index);
  return 0;
}
