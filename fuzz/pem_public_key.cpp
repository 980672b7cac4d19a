// A PEM public-key file and a signature opened with it: the first part is the
// signature, the rest the PEM text.
#include "Crypto.Sign.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  const TBytes sign = input.Part();
  const TBytes pem = input.Rest();
  try {
    ReadPublicKey(pem);
    RSAPublicDecrypt(sign, pem);
    CheckSign(TBytes{'d'}, sign, pem);
  } catch (const Exception&) {
  }
  return 0;
}
