/*
 * Wraps the RSA core in byte-string calls. Key bytes are parsed into a key structure local to the
 * call, so calls share no key, and empty key bytes return early, before any parsing.
 */
#include "Crypto.RSA.h"

#include "Crypto.RSACore.h"
#include "Crypto.RSAKeyBytes.h"

namespace {
const int32_t kAccountKeyBits = 512;
}  // namespace

TBytes NewRSAKey() {
  TRSAPrivateKey key;
  GenerateRSAKeyPair(kAccountKeyBits, key);
  return PrivateKeyToBytes(key);
}

TBytes RSAPublicKeyOf(const TBytes& privateKey) {
  if (privateKey.empty()) return {};
  TRSAPrivateKey key;
  TRSAPublicKey publicKey;
  BytesToPrivateKey(privateKey, key);
  PublicKeyOfPrivateKey(key, publicKey);
  return PublicKeyToBytes(publicKey);
}

// The padding is random, so signing the same data twice gives different signatures; only the
// opened bytes can be compared.
TBytes RSASignData(const TBytes& privateKey, const TBytes& data) {
  if (privateKey.empty()) return {};
  TRSAPrivateKey key;
  BytesToPrivateKey(privateKey, key);
  return EncryptWithKey(key, data);
}

TBytes RSADecodeSign(const TBytes& publicKey, const TBytes& sign) {
  if (publicKey.empty()) return {};
  TRSAPublicKey key;
  BytesToPublicKey(publicKey, key);
  return DecryptWithKey(key, sign);
}
