// A signed transaction from a peer: decoded, its signature checked with the key
// it carries, and its request bytes read.
#include "Lib.Exceptions.h"
#include "Transaction.Request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const TRequestSign sign = TRequestSign::FromBytes(TBytes(data, data + size));
    sign.Verify(sign.PublicKey);
    TRequest::FromBytes(sign.Request);
  } catch (const EReadError&) {
  } catch (const EConvertError&) {
  }
  try {
    TRequest::FromBytes(TBytes(data, data + size));
  } catch (const EConvertError&) {
  }
  return 0;
}
