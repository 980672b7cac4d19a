#pragma once
// Message digests (MD5, SHA-1, SHA-256, SHA-512, RIPEMD-160) and keyed digests
// (HMAC, RFC 2104) of the hash family, each offered twice: as plain routines
// over the caller's digest record, which holds the running state words until
// the finish turns them into the digest, and as a class derived from AHash
// built on those routines. The compression steps are OpenSSL's.

#include <cstring>
#include <string>

#include "Crypto.Hash.h"

// Start sets the initial state. AddBlocks adds whole blocks (bufSize a multiple
// of the block size, nothing for bufSize <= 0). Finish adds the last bufSize
// bytes (under one block) of a message of totalSize bytes and leaves the digest.
void MD5Start(T128BitDigest& digest);
void MD5AddBlocks(T128BitDigest& digest, const void* buf, int32_t bufSize);
void MD5Finish(T128BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize);
void SHA1Start(T160BitDigest& digest);
void SHA1AddBlocks(T160BitDigest& digest, const void* buf, int32_t bufSize);
void SHA1Finish(T160BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize);
void SHA256Start(T256BitDigest& digest);
void SHA256AddBlocks(T256BitDigest& digest, const void* buf, int32_t bufSize);
void SHA256Finish(T256BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize);
void SHA512Start(T512BitDigest& digest);
void SHA512AddBlocks(T512BitDigest& digest, const void* buf, int32_t bufSize);
void SHA512Finish(T512BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize);
void RipeMD160Start(T160BitDigest& digest);
void RipeMD160AddBlocks(T160BitDigest& digest, const void* buf, int32_t bufSize);
void RipeMD160Finish(T160BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize);

// One-shot digests of a buffer.
T128BitDigest MD5OfBuffer(const void* buf, int32_t bufSize);
T160BitDigest SHA1OfBuffer(const void* buf, int32_t bufSize);
T256BitDigest SHA256OfBuffer(const void* buf, int32_t bufSize);
T512BitDigest SHA512OfBuffer(const void* buf, int32_t bufSize);
T160BitDigest SHA1OfBytes(const std::string& bytes);

// The keyed digests. Start keeps the key block (the key, or the digest of a key
// longer than a block, padded with zeros) in keyBlock, which Finish needs
// again; whole blocks are added with the plain digest's AddBlocks.
void HMAC_MD5Start(const void* key, int32_t keySize, T128BitDigest& digest, T512BitBuf& keyBlock);
void HMAC_MD5Finish(const T512BitBuf& keyBlock, T128BitDigest& digest, const void* buf, int32_t bufSize,
                    int64_t totalSize);
void HMAC_SHA1Start(const void* key, int32_t keySize, T160BitDigest& digest, T512BitBuf& keyBlock);
void HMAC_SHA1Finish(const T512BitBuf& keyBlock, T160BitDigest& digest, const void* buf, int32_t bufSize,
                     int64_t totalSize);
void HMAC_SHA256Start(const void* key, int32_t keySize, T256BitDigest& digest, T512BitBuf& keyBlock);
void HMAC_SHA256Finish(const T512BitBuf& keyBlock, T256BitDigest& digest, const void* buf, int32_t bufSize,
                       int64_t totalSize);
void HMAC_SHA512Start(const void* key, int32_t keySize, T512BitDigest& digest, T1024BitBuf& keyBlock);
void HMAC_SHA512Finish(const T1024BitBuf& keyBlock, T512BitDigest& digest, const void* buf, int32_t bufSize,
                       int64_t totalSize);

// The padded last block or two of a message of totalSize bytes whose last
// bufSize bytes are `buf`: the bytes, 0x80, zeros and the bit length in the
// last 8 bytes (big-endian or little-endian); blockCount is 1 or 2.
void FinishBlock64(const void* buf, int32_t bufSize, int64_t totalSize, T512BitBuf& block1,
                   T512BitBuf& block2, int32_t& blockCount, bool bigEndianLength);
// The same for 128-byte blocks, whose 128-bit length has its upper half zero.
void FinishBlock128(const void* buf, int32_t bufSize, int64_t totalSize, T1024BitBuf& block1,
                    T1024BitBuf& block2, int32_t& blockCount);

// A class over a digest's add routine. The state is kept in the caller's
// digest memory, which needs no particular alignment.
template <typename TDigest, int32_t kBlockSize, void (*AddBlocks)(TDigest&, const void*, int32_t)>
class ARoutineHash : public AHash {
 public:
  int32_t DigestSize() const override { return int32_t(sizeof(TDigest)); }
  int32_t BlockSize() const override { return kBlockSize; }

 protected:
  void ProcessBlocks(const void* buf, int32_t bufSize) override {
    TDigest state = Load();
    AddBlocks(state, buf, bufSize);
    Store(state);
  }

  TDigest Load() const {
    TDigest state;
    std::memcpy(&state, FDigest, sizeof state);
    return state;
  }
  void Store(const TDigest& state) { std::memcpy(FDigest, &state, sizeof state); }
};

template <typename TDigest, int32_t kBlockSize, void (*Start)(TDigest&),
          void (*AddBlocks)(TDigest&, const void*, int32_t),
          void (*Finish)(TDigest&, const void*, int32_t, int64_t)>
class TDigestHash : public ARoutineHash<TDigest, kBlockSize, AddBlocks> {
 protected:
  void InitState(void* digest, const void* key, int32_t keySize) override {
    TDigest state;
    Start(state);
    this->Store(state);
  }
  void ProcessLast(const void* buf, int32_t bufSize, int64_t totalSize) override {
    TDigest state = this->Load();
    Finish(state, buf, bufSize, totalSize);
    this->Store(state);
  }
};

// A keyed digest class; FKey is the key block from Init to the final step,
// overwritten with zeros when the object goes.
template <typename TDigest, typename TKeyBlock, void (*Start)(const void*, int32_t, TDigest&, TKeyBlock&),
          void (*AddBlocks)(TDigest&, const void*, int32_t),
          void (*Finish)(const TKeyBlock&, TDigest&, const void*, int32_t, int64_t)>
class THMACHash : public ARoutineHash<TDigest, int32_t(sizeof(TKeyBlock)), AddBlocks> {
 public:
  ~THMACHash() override { WipeBuffer(FKey.data(), int32_t(FKey.size())); }

 protected:
  void InitState(void* digest, const void* key, int32_t keySize) override {
    TDigest state;
    Start(key, keySize, state, FKey);
    this->Store(state);
  }
  void ProcessLast(const void* buf, int32_t bufSize, int64_t totalSize) override {
    TDigest state = this->Load();
    Finish(FKey, state, buf, bufSize, totalSize);
    this->Store(state);
  }

  TKeyBlock FKey{};
};

class TMD5Hash : public TDigestHash<T128BitDigest, 64, MD5Start, MD5AddBlocks, MD5Finish> {};
class TSHA1Hash : public TDigestHash<T160BitDigest, 64, SHA1Start, SHA1AddBlocks, SHA1Finish> {};
class TSHA256Hash : public TDigestHash<T256BitDigest, 64, SHA256Start, SHA256AddBlocks, SHA256Finish> {};
class TSHA512Hash : public TDigestHash<T512BitDigest, 128, SHA512Start, SHA512AddBlocks, SHA512Finish> {};
class TRipeMD160Hash
    : public TDigestHash<T160BitDigest, 64, RipeMD160Start, RipeMD160AddBlocks, RipeMD160Finish> {};
class THMAC_MD5Hash
    : public THMACHash<T128BitDigest, T512BitBuf, HMAC_MD5Start, MD5AddBlocks, HMAC_MD5Finish> {};
class THMAC_SHA1Hash
    : public THMACHash<T160BitDigest, T512BitBuf, HMAC_SHA1Start, SHA1AddBlocks, HMAC_SHA1Finish> {};
class THMAC_SHA256Hash
    : public THMACHash<T256BitDigest, T512BitBuf, HMAC_SHA256Start, SHA256AddBlocks, HMAC_SHA256Finish> {};
class THMAC_SHA512Hash
    : public THMACHash<T512BitDigest, T1024BitBuf, HMAC_SHA512Start, SHA512AddBlocks, HMAC_SHA512Finish> {};
