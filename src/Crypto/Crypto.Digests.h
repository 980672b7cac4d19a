#pragma once
// Message digests (MD5, SHA-1, SHA-256, SHA-512, RIPEMD-160) and keyed digests
// (HMAC, RFC 2104) of the hash family, computed by OpenSSL. The classes keep
// their state in an OpenSSL context; the key of a keyed digest is wiped when
// the object goes.

#include <string>

#include <openssl/types.h>

#include "Crypto.Hash.h"

// One-shot digests of a buffer (bufSize >= 0).
T128BitDigest MD5OfBuffer(const void* buf, int32_t bufSize);
T160BitDigest SHA1OfBuffer(const void* buf, int32_t bufSize);
T256BitDigest SHA256OfBuffer(const void* buf, int32_t bufSize);
T512BitDigest SHA512OfBuffer(const void* buf, int32_t bufSize);
T160BitDigest SHA1OfBytes(const std::string& bytes);

// A member computed by OpenSSL, named by its OpenSSL digest name.
class AOpenSSLHash : public AHash {
 public:
  int32_t DigestSize() const override { return FDigestSize; }
  int32_t BlockSize() const override { return FBlockSize; }

 protected:
  AOpenSSLHash(const char* name, int32_t digestSize, int32_t blockSize)
      : FName(name), FDigestSize(digestSize), FBlockSize(blockSize) {}

  const char* FName;
  int32_t FDigestSize;
  int32_t FBlockSize;
};

class TDigestHash : public AOpenSSLHash {
 public:
  ~TDigestHash() override;

 protected:
  TDigestHash(const char* name, int32_t digestSize, int32_t blockSize);
  void InitState(void* digest, const void* key, int32_t keySize) override;
  void ProcessBlocks(const void* buf, int32_t bufSize) override;
  void ProcessLast(const void* buf, int32_t bufSize, int64_t totalSize) override;

 private:
  EVP_MD_CTX* FContext = nullptr;
};

// HMAC over the named digest.
class THMACHash : public AOpenSSLHash {
 public:
  ~THMACHash() override;

 protected:
  THMACHash(const char* name, int32_t digestSize, int32_t blockSize);
  void InitState(void* digest, const void* key, int32_t keySize) override;
  void ProcessBlocks(const void* buf, int32_t bufSize) override;
  void ProcessLast(const void* buf, int32_t bufSize, int64_t totalSize) override;

 private:
  EVP_MAC_CTX* FContext = nullptr;
};

class TMD5Hash : public TDigestHash {
 public:
  TMD5Hash() : TDigestHash("MD5", 16, 64) {}
};
class TSHA1Hash : public TDigestHash {
 public:
  TSHA1Hash() : TDigestHash("SHA1", 20, 64) {}
};
class TSHA256Hash : public TDigestHash {
 public:
  TSHA256Hash() : TDigestHash("SHA256", 32, 64) {}
};
class TSHA512Hash : public TDigestHash {
 public:
  TSHA512Hash() : TDigestHash("SHA512", 64, 128) {}
};
class TRipeMD160Hash : public TDigestHash {
 public:
  TRipeMD160Hash() : TDigestHash("RIPEMD160", 20, 64) {}
};
class THMAC_MD5Hash : public THMACHash {
 public:
  THMAC_MD5Hash() : THMACHash("MD5", 16, 64) {}
};
class THMAC_SHA1Hash : public THMACHash {
 public:
  THMAC_SHA1Hash() : THMACHash("SHA1", 20, 64) {}
};
class THMAC_SHA256Hash : public THMACHash {
 public:
  THMAC_SHA256Hash() : THMACHash("SHA256", 32, 64) {}
};
class THMAC_SHA512Hash : public THMACHash {
 public:
  THMAC_SHA512Hash() : THMACHash("SHA512", 64, 128) {}
};
