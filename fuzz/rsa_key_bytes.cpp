// RSA key bytes and a signature from outside: the first part is the key, the rest
// the signature.
#include "Crypto.RSA.h"
#include "Crypto.RSAKeyBytes.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  const TBytes key = input.Part();
  const TBytes sign = input.Rest();
  try {
    TRSAPrivateKey privateKey;
    BytesToPrivateKey(key, privateKey);
  } catch (const Exception&) {
  }
  try {
    TRSAPublicKey publicKey;
    BytesToPublicKey(key, publicKey);
  } catch (const Exception&) {
  }
  try {
    RSADecodeSign(key, sign);
  } catch (const Exception&) {
  }
  return 0;
}
