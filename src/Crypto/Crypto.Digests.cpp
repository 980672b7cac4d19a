/*
 * Computes MD5, SHA-1, SHA-256, SHA-512 and RIPEMD-160, and HMAC over the first four. The digest
 * record itself holds the running state: a start routine sets its words, whole blocks are added to
 * it, and the finish routine pads the rest and turns the same memory into the digest's bytes.
 * After that the record takes no more blocks until it is started again. The caller must count the
 * message's bytes, since the record does not. The public routines bind each digest's start words,
 * compression step and byte order to shared templates.
 */
#include "Crypto.Digests.h"

#include <algorithm>
#include <cstring>

#include "Crypto.DigestBlocks.h"
#include "Lib.Assert.h"

namespace {

// The initial state words of the standards.
const uint32_t kMD5Start[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
const uint32_t kSHA1Start[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
const uint32_t kSHA256Start[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                  0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
const uint64_t kSHA512Start[8] = {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B,
                                  0xA54FF53A5F1D36F1, 0x510E527FADE682D1, 0x9B05688C2B3E6C1F,
                                  0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179};
const uint32_t kRipeMD160Start[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// Word type and count are deduced from both arrays, so a start table that does not match the state
// fails to compile.
template <typename TWord, size_t N>
void SetState(TWord (&state)[N], const TWord (&start)[N]) {
  std::copy(start, start + N, state);
}

template <size_t kBlock, typename TWord, size_t N>
void AddBlocksTo(TWord (&state)[N], void (*blocks)(TWord (&)[N], const uint8_t*, size_t), const void* buf,
                 int32_t bufSize) {
  // Bytes after the last whole block belong to the finish routine; the division below would
  // silently drop them.
  Assert(bufSize % int32_t(kBlock) == 0,
         kBlock == 64 ? "BufSize must be multiple of 64 bytes" : "BufSize must be multiple of 128 bytes");
  // A negative multiple such as -64 passes the check above and would become a huge block count in
  // the cast.
  if (bufSize <= 0) return;
  blocks(state, static_cast<const uint8_t*>(buf), size_t(bufSize) / kBlock);
}

// Writes each state word into the digest's bytes in the order its standard fixes.
template <typename TWord, size_t N>
void WordsToBytes(TWord (&state)[N], bool bigEndian) {
  // The bytes are collected aside, because overwriting a word while its bytes are still being
  // shifted out would corrupt it.
  uint8_t bytes[sizeof state];
  for (size_t i = 0; i < N; ++i)
    for (size_t b = 0; b < sizeof(TWord); ++b) {
      // The word 0x67452301 becomes 67 45 23 01 in big-endian order and 01 23 45 67 in
      // little-endian order.
      const size_t shift = 8 * (bigEndian ? sizeof(TWord) - 1 - b : b);
      bytes[i * sizeof(TWord) + b] = uint8_t(state[i] >> shift);
    }
  std::memcpy(state, bytes, sizeof state);
  WipeBuffer(bytes, int32_t(sizeof bytes));
}

// The common last step over one of the block buffers.
template <typename TBlock>
void BuildLastBlocks(const void* buf, int32_t bufSize, int64_t totalSize, TBlock& block1, TBlock& block2,
                     int32_t& blockCount, bool bigEndianLength) {
  constexpr int32_t kBlock = int32_t(sizeof(TBlock));
  Assert(bufSize >= 0);
  Assert(bufSize < kBlock, kBlock == 64 ? "Final BufSize must be less than 64 bytes"
                                        : "Final BufSize must be less than 128 bytes");
  // totalSize covers the whole message, including blocks added earlier, so it cannot be less than
  // the rest given here.
  Assert(totalSize >= bufSize, "TotalSize >= BufSize");
  block1.fill(0);
  block2.fill(0);
  if (bufSize > 0) std::memcpy(block1.data(), buf, size_t(bufSize));
  // The padding starts with a single set bit and goes on with the zeros of the fill. The index is
  // inside the block because the rest is shorter than a block.
  block1[size_t(bufSize)] = 0x80;
  // The 0x80 byte and the length field, 8 bytes or 16 for SHA-512, must fit behind the rest. With
  // 64-byte blocks a rest of 55 still fits, as 55 + 1 + 8 = 64, while 56 needs a second block;
  // with 128-byte blocks the limit is 111.
  blockCount = bufSize < kBlock - 8 - (kBlock == 128 ? 8 : 0) ? 1 : 2;
  TBlock& last = blockCount == 1 ? block1 : block2;
  // The length is written in bits, so a 3-byte message stores 24. For SHA-512 only the low half of
  // the 16-byte field is written and the upper half stays zero.
  const uint64_t bits = uint64_t(totalSize) * 8;
  for (size_t b = 0; b < 8; ++b) {
    const size_t shift = 8 * (bigEndianLength ? 7 - b : b);
    last[size_t(kBlock) - 8 + b] = uint8_t(bits >> shift);
  }
}

// Pads the rest of the message, runs the one or two resulting blocks through the compression step
// and leaves the digest's bytes in place of the state. One flag serves both the length field and
// the output words, because each of these digests uses the same byte order for both.
template <size_t kBlock, typename TWord, size_t N>
void FinishState(TWord (&state)[N], void (*blocks)(TWord (&)[N], const uint8_t*, size_t), const void* buf,
                 int32_t bufSize, int64_t totalSize, bool bigEndian) {
  int32_t count = 0;
  if constexpr (kBlock == 64) {
    T512BitBuf block1, block2;
    FinishBlock64(buf, bufSize, totalSize, block1, block2, count, bigEndian);
    blocks(state, block1.data(), 1);
    if (count == 2) blocks(state, block2.data(), 1);
    // Both blocks are cleared whatever the count was, since they held a copy of the message's last
    // bytes.
    WipeBlock64(block1.data());
    WipeBlock64(block2.data());
  } else {
    T1024BitBuf block1, block2;
    FinishBlock128(buf, bufSize, totalSize, block1, block2, count);
    blocks(state, block1.data(), 1);
    if (count == 2) blocks(state, block2.data(), 1);
    WipeBlock128(block1.data());
    WipeBlock128(block2.data());
  }
  WordsToBytes(state, bigEndian);
}

// A one-shot digest: the whole blocks of the buffer, then the rest. A negative
// size hashes nothing and fails the finish's precondition.
template <typename TDigest, int32_t kBlock>
TDigest OneShot(void (*start)(TDigest&), void (*add)(TDigest&, const void*, int32_t),
                void (*finish)(TDigest&, const void*, int32_t, int64_t), const void* buf, int32_t bufSize) {
  TDigest digest;
  start(digest);
  const int32_t whole = bufSize > 0 ? bufSize - bufSize % kBlock : 0;
  add(digest, buf, whole);
  // With 64-byte blocks a 150-byte buffer is split into 128 bytes for the add step and 22 for the
  // finish, which still gets the total of 150.
  finish(digest, static_cast<const uint8_t*>(buf) + whole, bufSize > 0 ? bufSize - whole : 0, bufSize);
  return digest;
}

// RFC 2104 over a plain digest whose one-shot is `of`.
template <typename TDigest, typename TKeyBlock>
void StartHMAC(void (*start)(TDigest&), void (*add)(TDigest&, const void*, int32_t),
               TDigest (*of)(const void*, int32_t), const void* key, int32_t keySize, TDigest& digest,
               TKeyBlock& keyBlock) {
  Assert(keySize >= 0);
  start(digest);
  keyBlock.fill(0);
  // Only a key longer than one block is replaced by its digest; a key of exactly one block is used
  // as it is. Shorter content is followed by the zeros of the fill, so a 65-byte key for SHA-256
  // becomes 32 digest bytes and 32 zeros.
  if (keySize > int32_t(keyBlock.size())) {
    TDigest hashed = of(key, keySize);
    std::memcpy(keyBlock.data(), hashed.Bytes, sizeof hashed.Bytes);
    WipeBuffer(&hashed, int32_t(sizeof hashed));
  } else if (keySize > 0) {
    std::memcpy(keyBlock.data(), key, size_t(keySize));
  }
  TKeyBlock inner;
  // The key block itself stays unmasked, because FinishHMAC needs it again with the other mask.
  for (size_t i = 0; i < inner.size(); ++i) inner[i] = keyBlock[i] ^ 0x36;
  // The masked key fills exactly one block, so the state is back on a block boundary and the
  // message can follow through the plain add routine.
  add(digest, inner.data(), int32_t(inner.size()));
  WipeBuffer(inner.data(), int32_t(inner.size()));
}

// Ends the inner hash and then hashes the key block, masked with 0x5C, followed by the inner
// digest. keyBlock must be the one filled by StartHMAC; it is only read here and still holds the
// key afterwards.
template <typename TDigest, typename TKeyBlock>
void FinishHMAC(void (*finish)(TDigest&, const void*, int32_t, int64_t), TDigest (*of)(const void*, int32_t),
                const TKeyBlock& keyBlock, TDigest& digest, const void* buf, int32_t bufSize,
                int64_t totalSize) {
  // The caller's total counts the message alone, but the inner hash also took the key block: a
  // 10-byte message under SHA-256 must be padded as 74 bytes.
  finish(digest, buf, bufSize, totalSize + int64_t(keyBlock.size()));
  // For SHA-256 this is 64 + 32 = 96 bytes. The digest record must consist of its bytes alone,
  // since the whole array is hashed.
  uint8_t outer[sizeof(TKeyBlock) + sizeof(TDigest)];
  for (size_t i = 0; i < keyBlock.size(); ++i) outer[i] = keyBlock[i] ^ 0x5C;
  std::memcpy(outer + keyBlock.size(), digest.Bytes, sizeof digest.Bytes);
  digest = of(outer, int32_t(sizeof outer));
  WipeBuffer(outer, int32_t(sizeof outer));
}

}  // namespace

// The caller must then run block1 through the compression step and, when blockCount is 2, block2
// after it.
void FinishBlock64(const void* buf, int32_t bufSize, int64_t totalSize, T512BitBuf& block1,
                   T512BitBuf& block2, int32_t& blockCount, bool bigEndianLength) {
  BuildLastBlocks(buf, bufSize, totalSize, block1, block2, blockCount, bigEndianLength);
}

void FinishBlock128(const void* buf, int32_t bufSize, int64_t totalSize, T1024BitBuf& block1,
                    T1024BitBuf& block2, int32_t& blockCount) {
  BuildLastBlocks(buf, bufSize, totalSize, block1, block2, blockCount, true);
}

void MD5Start(T128BitDigest& digest) { SetState(digest.Longs, kMD5Start); }
void MD5AddBlocks(T128BitDigest& digest, const void* buf, int32_t bufSize) {
  AddBlocksTo<64>(digest.Longs, MD5Blocks, buf, bufSize);
}
// MD5 stores both its length field and its words in little-endian order, hence the false.
void MD5Finish(T128BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize) {
  FinishState<64>(digest.Longs, MD5Blocks, buf, bufSize, totalSize, false);
}

void SHA1Start(T160BitDigest& digest) { SetState(digest.Longs, kSHA1Start); }
void SHA1AddBlocks(T160BitDigest& digest, const void* buf, int32_t bufSize) {
  AddBlocksTo<64>(digest.Longs, SHA1Blocks, buf, bufSize);
}
void SHA1Finish(T160BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize) {
  FinishState<64>(digest.Longs, SHA1Blocks, buf, bufSize, totalSize, true);
}

void SHA256Start(T256BitDigest& digest) { SetState(digest.Longs, kSHA256Start); }
void SHA256AddBlocks(T256BitDigest& digest, const void* buf, int32_t bufSize) {
  AddBlocksTo<64>(digest.Longs, SHA256Blocks, buf, bufSize);
}
void SHA256Finish(T256BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize) {
  FinishState<64>(digest.Longs, SHA256Blocks, buf, bufSize, totalSize, true);
}

// SHA-512 works on the record's 64-bit words, where the other digests use the 32-bit ones.
void SHA512Start(T512BitDigest& digest) { SetState(digest.Word64s, kSHA512Start); }
void SHA512AddBlocks(T512BitDigest& digest, const void* buf, int32_t bufSize) {
  AddBlocksTo<128>(digest.Word64s, SHA512Blocks, buf, bufSize);
}
void SHA512Finish(T512BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize) {
  FinishState<128>(digest.Word64s, SHA512Blocks, buf, bufSize, totalSize, true);
}

void RipeMD160Start(T160BitDigest& digest) { SetState(digest.Longs, kRipeMD160Start); }
void RipeMD160AddBlocks(T160BitDigest& digest, const void* buf, int32_t bufSize) {
  AddBlocksTo<64>(digest.Longs, RipeMD160Blocks, buf, bufSize);
}
// RIPEMD-160 shares its state size and start words with SHA-1 but is little-endian like MD5.
void RipeMD160Finish(T160BitDigest& digest, const void* buf, int32_t bufSize, int64_t totalSize) {
  FinishState<64>(digest.Longs, RipeMD160Blocks, buf, bufSize, totalSize, false);
}

T128BitDigest MD5OfBuffer(const void* buf, int32_t bufSize) {
  return OneShot<T128BitDigest, 64>(MD5Start, MD5AddBlocks, MD5Finish, buf, bufSize);
}
T160BitDigest SHA1OfBuffer(const void* buf, int32_t bufSize) {
  return OneShot<T160BitDigest, 64>(SHA1Start, SHA1AddBlocks, SHA1Finish, buf, bufSize);
}
T256BitDigest SHA256OfBuffer(const void* buf, int32_t bufSize) {
  return OneShot<T256BitDigest, 64>(SHA256Start, SHA256AddBlocks, SHA256Finish, buf, bufSize);
}
T512BitDigest SHA512OfBuffer(const void* buf, int32_t bufSize) {
  return OneShot<T512BitDigest, 128>(SHA512Start, SHA512AddBlocks, SHA512Finish, buf, bufSize);
}
// The size is narrowed to int32_t, so the string may hold at most 2147483647 bytes.
T160BitDigest SHA1OfBytes(const std::string& bytes) {
  return SHA1OfBuffer(bytes.data(), int32_t(bytes.size()));
}

// After this call, whole message blocks go through MD5AddBlocks on the same digest, and
// HMAC_MD5Finish takes the rest together with this keyBlock. The other HMAC pairs follow the same
// order with their own add routines.
void HMAC_MD5Start(const void* key, int32_t keySize, T128BitDigest& digest, T512BitBuf& keyBlock) {
  StartHMAC(MD5Start, MD5AddBlocks, MD5OfBuffer, key, keySize, digest, keyBlock);
}
void HMAC_MD5Finish(const T512BitBuf& keyBlock, T128BitDigest& digest, const void* buf, int32_t bufSize,
                    int64_t totalSize) {
  FinishHMAC(MD5Finish, MD5OfBuffer, keyBlock, digest, buf, bufSize, totalSize);
}
void HMAC_SHA1Start(const void* key, int32_t keySize, T160BitDigest& digest, T512BitBuf& keyBlock) {
  StartHMAC(SHA1Start, SHA1AddBlocks, SHA1OfBuffer, key, keySize, digest, keyBlock);
}
void HMAC_SHA1Finish(const T512BitBuf& keyBlock, T160BitDigest& digest, const void* buf, int32_t bufSize,
                     int64_t totalSize) {
  FinishHMAC(SHA1Finish, SHA1OfBuffer, keyBlock, digest, buf, bufSize, totalSize);
}
void HMAC_SHA256Start(const void* key, int32_t keySize, T256BitDigest& digest, T512BitBuf& keyBlock) {
  StartHMAC(SHA256Start, SHA256AddBlocks, SHA256OfBuffer, key, keySize, digest, keyBlock);
}
void HMAC_SHA256Finish(const T512BitBuf& keyBlock, T256BitDigest& digest, const void* buf, int32_t bufSize,
                       int64_t totalSize) {
  FinishHMAC(SHA256Finish, SHA256OfBuffer, keyBlock, digest, buf, bufSize, totalSize);
}
// The key block is 128 bytes here, so keys of up to 128 bytes are used without being hashed first.
void HMAC_SHA512Start(const void* key, int32_t keySize, T512BitDigest& digest, T1024BitBuf& keyBlock) {
  StartHMAC(SHA512Start, SHA512AddBlocks, SHA512OfBuffer, key, keySize, digest, keyBlock);
}
void HMAC_SHA512Finish(const T1024BitBuf& keyBlock, T512BitDigest& digest, const void* buf, int32_t bufSize,
                       int64_t totalSize) {
  FinishHMAC(SHA512Finish, SHA512OfBuffer, keyBlock, digest, buf, bufSize, totalSize);
}
