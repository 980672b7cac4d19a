#pragma once
// The hash family's common parts: digest records, the error type, the base
// class AHash with buffer splitting and file hashing, and the zero-fill of key
// material. The members are in Crypto.Digests (MD5, SHA-1, SHA-256, SHA-512,
// RIPEMD-160 and their HMACs) and Crypto.Checksums.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Lib.Exceptions.h"

// Digest records: the same bytes seen as words of several sizes. MD5 and
// RIPEMD-160 digests are little-endian state words, the SHA digests big-endian,
// as their standards fix.
union T128BitDigest {
  uint64_t Int64s[2];
  uint32_t Longs[4];
  uint16_t Words[8];
  uint8_t Bytes[16];
};
union T160BitDigest {
  uint32_t Longs[5];
  uint16_t Words[10];
  uint8_t Bytes[20];
};
union T224BitDigest {
  uint32_t Longs[7];
  uint16_t Words[14];
  uint8_t Bytes[28];
};
union T256BitDigest {
  uint32_t Longs[8];
  uint16_t Words[16];
  uint8_t Bytes[32];
};
union T384BitDigest {
  uint64_t Word64s[6];
  uint32_t Longs[12];
  uint16_t Words[24];
  uint8_t Bytes[48];
};
union T512BitDigest {
  uint64_t Word64s[8];
  uint32_t Longs[16];
  uint16_t Words[32];
  uint8_t Bytes[64];
};
static_assert(sizeof(T128BitDigest) == 16 && sizeof(T160BitDigest) == 20 && sizeof(T224BitDigest) == 28 &&
              sizeof(T256BitDigest) == 32 && sizeof(T384BitDigest) == 48 && sizeof(T512BitDigest) == 64);
using P128BitDigest = T128BitDigest*;
using P160BitDigest = T160BitDigest*;
using P224BitDigest = T224BitDigest*;
using P256BitDigest = T256BitDigest*;
using P384BitDigest = T384BitDigest*;
using P512BitDigest = T512BitDigest*;

// A 64-bit value seen in pieces; LongWords[0] is the low word on the
// little-endian machines we build for.
union Word64 {
  uint64_t Value;
  uint8_t Bytes[8];
  uint16_t Words[4];
  uint32_t LongWords[2];
};
static_assert(sizeof(Word64) == 8);

// One block of the 64-byte-block digests, and one of SHA-512.
using T512BitBuf = std::array<uint8_t, 64>;
using T1024BitBuf = std::array<uint8_t, 128>;

enum THashType {
  hashChecksum32,
  hashXOR8,
  hashXOR16,
  hashXOR32,
  hashCRC16,
  hashCRC32,
  hashAdler32,
  hashELF,
  hashMD5,
  hashSHA1,
  hashSHA256,
  hashSHA512,
  hashRipeMD160,
  hashHMAC_MD5,
  hashHMAC_SHA1,
  hashHMAC_SHA256,
  hashHMAC_SHA512
};

// The family's failure. Without a message, the message is that of the code:
// 1 "Internal error", 2 "Invalid hash type", 3 "Invalid buffer", 4 "Invalid
// buffer size", 5 "Invalid digest", 6 "Invalid key", 7 "Invalid file name",
// 8 "File open error", 9 "File seek error", 10 "File read error", 11 "Not a
// keyed hash type", 12 "Too many open handles", 13 "Invalid handle"; other
// codes have none.
class EHashError : public Exception {
 public:
  explicit EHashError(uint32_t errorCode, const std::string& msg = {});
  uint32_t ErrorCode() const { return FErrorCode; }
  const char* ClassName() const override { return "EHashError"; }

 private:
  uint32_t FErrorCode;
};

// A hash computation writing into the caller's digest memory, which must stay
// alive until the final step; after it, Init starts a new computation.
class AHash {
 public:
  AHash() = default;
  AHash(const AHash&) = delete;
  AHash& operator=(const AHash&) = delete;
  virtual ~AHash() = default;

  // Starts a computation; only the keyed digests read the key.
  void Init(void* digest, const void* key = nullptr, int32_t keySize = 0);
  // The key is the text's bytes.
  void Init(void* digest, const std::string& key);
  // Adds bytes. Every call but the final one must hand whole blocks (64 bytes
  // for the checksums), else EHashError 4 "Non final buffer must be multiple of
  // block size"; the final call finishes the digest.
  void HashBuf(const void* buf, int32_t bufSize, bool finalBuf);
  // Hashes up to maxCount bytes (all when negative) of a file from `offset`
  // (bytes from the end when negative) and finishes the digest. Raises
  // EHashError 7 for an empty name, 8, 9 or 10 when opening, seeking or
  // reading fails, with the operating system's text.
  void HashFile(const std::string& fileName, int64_t offset = 0, int64_t maxCount = -1);

  virtual int32_t DigestSize() const = 0;
  // Bytes per block, or -1 for the checksums, which have no block structure.
  virtual int32_t BlockSize() const { return -1; }

 protected:
  virtual void InitState(void* digest, const void* key, int32_t keySize) = 0;
  virtual void ProcessBlocks(const void* buf, int32_t bufSize) = 0;
  // Adds the last bytes and finishes; by default they are simply added.
  virtual void ProcessLast(const void* buf, int32_t bufSize, int64_t totalSize) {
    ProcessBlocks(buf, bufSize);
  }

  void* FDigest = nullptr;
  int64_t FTotalSize = 0;
};

// A member class of the family, standing for the class itself: it makes a
// new object of that class (NewHash<TSHA256Hash> and so on).
using THashClass = std::unique_ptr<AHash> (*)();
template <typename THash>
std::unique_ptr<AHash> NewHash() {
  return std::make_unique<THash>();
}

// Overwrites bufSize bytes with zeros (nothing for bufSize <= 0), in a way the
// compiler cannot drop.
void WipeBuffer(void* buf, int32_t bufSize);
void WipeBlock64(void* buf);
void WipeBlock128(void* buf);
