#pragma once
// Check of RSA signatures made outside the node against PEM public-key files. A
// valid signature is the PKCS #1 v1.5 private-key encryption (block type 1) of the
// 40 characters of the lower-case hexadecimal SHA-1 digest of the signed data.

#include <openssl/types.h>

#include <memory>
#include <string>

#include "Lib.Exceptions.h"
#include "Lib.Stream.h"

// A failure reported by OpenSSL; `ErrorCode` is the library's error code that was
// pending when it was raised (0 when there was none).
class EOpenSSLError : public Exception {
 public:
  EOpenSSLError(const std::string& message, unsigned long errorCode)
      : Exception(message), FErrorCode(errorCode) {}
  unsigned long ErrorCode() const { return FErrorCode; }
  const char* ClassName() const override { return "EOpenSSLError"; }

 private:
  unsigned long FErrorCode;
};

struct TPemPublicKeyFree {
  void operator()(EVP_PKEY* key) const;
};
using TPemPublicKey = std::unique_ptr<EVP_PKEY, TPemPublicKeyFree>;

// Lower-case hexadecimal SHA-1 digest of `data` (40 characters).
std::string SHA1HexDigest(const TBytes& data);

// The RSA public key of the PEM text `pem` ("PUBLIC KEY"). Raises EOpenSSLError
// "unable read public key" when it holds no such key or the key is not RSA.
TPemPublicKey ReadPublicKey(const TBytes& pem);

// `data` opened with the public key of `pem`, chunk by chunk of the key's size,
// removing PKCS #1 block-type-1 padding; empty when any chunk fails to open.
// Raises as ReadPublicKey.
TBytes RSAPublicDecrypt(const TBytes& data, const TBytes& pem);

// Raises Exception "invalid sign" unless `sign` is one block of the key's size
// (so that a signature has one byte form) and, opened with the key of `pem`, is
// exactly the SHA1HexDigest of `data`; raises as ReadPublicKey.
void CheckSign(const TBytes& data, const TBytes& sign, const TBytes& pem);

// CheckSign with the key read from the file `keyFileName`; a file that cannot be
// read raises EInOutError before any key is looked at.
void VerifySignature(const TBytes& data, const TBytes& sign, const std::string& keyFileName);
