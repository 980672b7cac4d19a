// The digest routines beside the classes built on them and beside OpenSSL's
// EVP interface as an independent reference.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Crypto.Digests.h"
#include "Lib.Exceptions.h"

namespace {

// Byte i is the low eight bits of i * 131 + 7, so the text starts 7, 138, 13 (269 - 256). As 131
// is odd, 256 bytes pass before the pattern repeats, and neighbouring blocks differ: a block
// skipped, repeated or swapped with the next changes the digest.
std::string Message(int32_t size) {
  std::string text(size_t(size), '\0');
  for (int32_t i = 0; i < size; ++i) text[size_t(i)] = char(i * 131 + 7);
  return text;
}

// The length is passed explicitly, so zero bytes inside a digest are kept and do not end the
// string.
std::string Bytes(const void* bytes, size_t size) {
  return std::string(static_cast<const char*>(bytes), size);
}

// The expectation is not fatal. After a failed call the function still returns, and the comparison
// in the caller reports the row and size as well.
std::string EVPDigest(const char* name, const std::string& message) {
  uint8_t out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EXPECT_EQ(1, EVP_Digest(message.data(), message.size(), out, &size, EVP_get_digestbyname(name), nullptr));
  return Bytes(out, size);
}

// EVP_Q_mac returns the output pointer on success and null on failure, hence the check against
// nullptr where the plain digest checks for 1.
std::string EVPHMAC(const char* name, const std::string& key, const std::string& message) {
  uint8_t out[EVP_MAX_MD_SIZE];
  size_t size = 0;
  EXPECT_NE(nullptr, EVP_Q_mac(nullptr, "HMAC", nullptr, name, nullptr, key.data(), key.size(),
                               reinterpret_cast<const uint8_t*>(message.data()), message.size(), out,
                               sizeof out, &size));
  return Bytes(out, size);
}

// Through a class: whole blocks one block a call, then the rest.
std::string ThroughClass(THashClass hashClass, const std::string& message, const std::string& key = {}) {
  // The longest digest here is SHA-512's 64 bytes; the extra byte makes room for the shifted
  // start.
  uint8_t digest[65] = {};  // off by one byte: the classes need no alignment
  auto hash = hashClass();
  hash->Init(digest + 1, key);
  const int32_t block = hash->BlockSize();
  // Integer division drops the remainder: 1000 bytes in blocks of 64 give 15 * 64 = 960, which
  // leaves 40 for the last call.
  const int32_t whole = block * (int32_t(message.size()) / block);
  for (int32_t at = 0; at < whole; at += block) hash->HashBuf(message.data() + at, block, false);
  // This call is needed even when nothing is left, as with 128 bytes in blocks of 64, because the
  // final flag is what completes the digest.
  hash->HashBuf(message.data() + whole, int32_t(message.size()) - whole, true);
  return Bytes(digest + 1, size_t(hash->DigestSize()));
}

// Through the routines: all whole blocks in one add, then the finish.
template <typename TDigest, int32_t kBlock>
std::string ThroughRoutines(void (*start)(TDigest&), void (*add)(TDigest&, const void*, int32_t),
                            void (*finish)(TDigest&, const void*, int32_t, int64_t),
                            const std::string& message) {
  // The digest has no defined content until start sets the initial state, so start must come
  // before add.
  TDigest digest;
  start(digest);
  const int32_t size = int32_t(message.size());
  // For 1000 bytes and a block of 64, add gets 960 and finish 40. For 3 bytes add gets a length of
  // 0 and must leave the state as it is.
  add(digest, message.data(), size - size % kBlock);
  // The total goes in beside the remainder because the padding encodes the length of the whole
  // message, and the running digest carries no byte count.
  finish(digest, message.data() + size - size % kBlock, size % kBlock, size);
  // The size of the type serves as the digest length, so a digest type must hold its bytes and
  // nothing else.
  return Bytes(digest.Bytes, sizeof digest);
}

// The keyed counterpart: start also fills a key block, which must be kept unchanged until finish,
// since HMAC uses the key again in its outer hash.
template <typename TDigest, typename TKeyBlock>
std::string ThroughHMACRoutines(void (*start)(const void*, int32_t, TDigest&, TKeyBlock&),
                                void (*add)(TDigest&, const void*, int32_t),
                                void (*finish)(const TKeyBlock&, TDigest&, const void*, int32_t, int64_t),
                                const std::string& key, const std::string& message) {
  // The key block is as long as one block of the hash, so its type gives the block size: 64 for
  // MD5, SHA1 and SHA256, 128 for SHA512.
  constexpr int32_t kBlock = int32_t(sizeof(TKeyBlock));
  TDigest digest;
  TKeyBlock keyBlock;
  start(key.data(), int32_t(key.size()), digest, keyBlock);
  const int32_t size = int32_t(message.size());
  add(digest, message.data(), size - size % kBlock);
  // The total counts the message alone. The key block that HMAC hashes ahead of the message is
  // left for finish to account for.
  finish(keyBlock, digest, message.data() + size - size % kBlock, size % kBlock, size);
  return Bytes(digest.Bytes, sizeof digest);
}

template <typename TDigest>
std::string OneShot(TDigest (*of)(const void*, int32_t), const std::string& message) {
  const TDigest digest = of(message.data(), int32_t(message.size()));
  return Bytes(digest.Bytes, sizeof digest);
}

// Cuts the message at the first " (" so that only the text before it is compared. Without such a
// bracket find gives npos and the whole message is kept. If nothing is thrown, the result is a
// phrase that no expected text equals; other exception types pass through.
std::string AssertionText(const std::function<void()>& call) {
  try {
    call();
  } catch (const EAssertionFailed& e) {
    return e.Message().substr(0, e.Message().find(" ("));
  }
  return "no assertion";
}

// The sizes sit on both sides of the padding limits. With 64-byte blocks, 55 + 1 mark + 8 length
// bytes fill one block exactly, and 56 needs another; 119 and 120 repeat this one block later.
// With 128-byte blocks the length takes 16 bytes, so the limit lies between 111 and 112.
const int32_t kSizes[] = {0, 3, 55, 56, 63, 64, 65, 111, 112, 119, 120, 127, 128, 129, 1000};

}  // namespace

TEST(DigestRoutines, MatchTheClassesAndOpenSSL) {
  using TRoutines = std::function<std::string(const std::string&)>;
  const struct {
    // The name is also the key for OpenSSL's lookup, so it has to be a spelling OpenSSL knows.
    const char* name;
    THashClass hashClass;
    TRoutines routines;
    TRoutines oneShot;
  } kCases[] = {
      {"MD5", NewHash<TMD5Hash>,
       [](const std::string& m) {
         // The block size occurs in no parameter type and cannot be deduced, so the template
         // arguments are written out.
         return ThroughRoutines<T128BitDigest, 64>(MD5Start, MD5AddBlocks, MD5Finish, m);
       },
       [](const std::string& m) { return OneShot(MD5OfBuffer, m); }},
      {"SHA1", NewHash<TSHA1Hash>,
       [](const std::string& m) {
         return ThroughRoutines<T160BitDigest, 64>(SHA1Start, SHA1AddBlocks, SHA1Finish, m);
       },
       [](const std::string& m) { return OneShot(SHA1OfBuffer, m); }},
      {"SHA256", NewHash<TSHA256Hash>,
       [](const std::string& m) {
         return ThroughRoutines<T256BitDigest, 64>(SHA256Start, SHA256AddBlocks, SHA256Finish, m);
       },
       [](const std::string& m) { return OneShot(SHA256OfBuffer, m); }},
      {"SHA512", NewHash<TSHA512Hash>,
       [](const std::string& m) {
         return ThroughRoutines<T512BitDigest, 128>(SHA512Start, SHA512AddBlocks, SHA512Finish, m);
       },
       [](const std::string& m) { return OneShot(SHA512OfBuffer, m); }},
      {"RIPEMD160", NewHash<TRipeMD160Hash>,
       [](const std::string& m) {
         return ThroughRoutines<T160BitDigest, 64>(RipeMD160Start, RipeMD160AddBlocks, RipeMD160Finish, m);
       },
       nullptr},
  };
  for (const auto& row : kCases) {
    for (int32_t size : kSizes) {
      const std::string message = Message(size);
      const std::string expected = EVPDigest(row.name, message);
      EXPECT_EQ(row.routines(message), expected) << row.name << " " << size;
      EXPECT_EQ(ThroughClass(row.hashClass, message), expected) << row.name << " " << size;
      // The RIPEMD160 row passes nullptr, which makes an empty std::function; calling it would
      // throw std::bad_function_call.
      if (row.oneShot) {
        EXPECT_EQ(row.oneShot(message), expected) << row.name << " " << size;
      }
    }
  }
}

TEST(DigestRoutines, KeyedMatchTheClassesAndOpenSSL) {
  using TRoutines = std::function<std::string(const std::string&, const std::string&)>;
  const struct {
    const char* name;
    THashClass hashClass;
    TRoutines routines;
  } kCases[] = {
      {"MD5", NewHash<THMAC_MD5Hash>,
       [](const std::string& k, const std::string& m) {
         return ThroughHMACRoutines(HMAC_MD5Start, MD5AddBlocks, HMAC_MD5Finish, k, m);
       }},
      {"SHA1", NewHash<THMAC_SHA1Hash>,
       [](const std::string& k, const std::string& m) {
         return ThroughHMACRoutines(HMAC_SHA1Start, SHA1AddBlocks, HMAC_SHA1Finish, k, m);
       }},
      {"SHA256", NewHash<THMAC_SHA256Hash>,
       [](const std::string& k, const std::string& m) {
         return ThroughHMACRoutines(HMAC_SHA256Start, SHA256AddBlocks, HMAC_SHA256Finish, k, m);
       }},
      {"SHA512", NewHash<THMAC_SHA512Hash>,
       [](const std::string& k, const std::string& m) {
         return ThroughHMACRoutines(HMAC_SHA512Start, SHA512AddBlocks, HMAC_SHA512Finish, k, m);
       }},
  };
  for (const auto& row : kCases) {
    // HMAC hashes a key that is longer than the block. A 65-byte key is therefore hashed first by
    // the functions with 64-byte blocks but used directly by SHA512, which changes over between
    // 128 and 129.
    for (int32_t keySize : {1, 20, 64, 65, 128, 129, 300}) {
      // Dropping the first byte makes the key start with 138 instead of 7. Otherwise a 64-byte key
      // would equal the 64-byte message, and exchanging the two would go unnoticed.
      const std::string key = Message(keySize + 1).substr(1);
      for (int32_t size : {0, 55, 56, 64, 111, 112, 1000}) {
        const std::string message = Message(size);
        const std::string expected = EVPHMAC(row.name, key, message);
        EXPECT_EQ(row.routines(key, message), expected) << row.name << " " << keySize << " " << size;
        EXPECT_EQ(ThroughClass(row.hashClass, message, key), expected)
            << row.name << " " << keySize << " " << size;
      }
    }
  }
}

TEST(DigestRoutines, LastBlocksHoldTheMarkAndTheBitLength) {
  const std::string tail = Message(128);
  for (const auto& [size, count, bigEndian] :
       {std::tuple{0, 1, true}, {55, 1, false}, {56, 2, true}, {63, 2, false}}) {
    T512BitBuf block1, block2;
    // Filled with a nonzero value so that a padding byte left unwritten fails the zero check
    // below.
    block1.fill(0xEE);
    block2.fill(0xEE);
    int32_t blockCount = 0;
    // The total exceeds the tail by 1000, so a length field computed from the tail alone would be
    // wrong.
    FinishBlock64(tail.data(), size, 1000 + size, block1, block2, blockCount, bigEndian);
    EXPECT_EQ(blockCount, count) << size;
    EXPECT_EQ(Bytes(block1.data(), size_t(size)), tail.substr(0, size_t(size)));
    EXPECT_EQ(block1[size_t(size)], 0x80) << size;
    const T512BitBuf& last = count == 1 ? block1 : block2;
    const uint64_t bits = uint64_t(1000 + size) * 8;
    // For size 55 the total is 1055 bytes, or 8440 bits, 0x20F8. In little-endian order byte 56
    // holds F8 and byte 57 holds 20; in big-endian order the low byte would stand in byte 63.
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(last[size_t(56 + b)], uint8_t(bits >> (8 * (bigEndian ? 7 - b : b)))) << size << " " << b;
    // Gathers what lies between the mark and the length. Size 55 leaves nothing; size 56 leaves 7
    // bytes in the first block and 56 in the second.
    std::vector<uint8_t> padding(block1.begin() + size + 1, block1.end() - (count == 1 ? 8 : 0));
    if (count == 2) padding.insert(padding.end(), block2.begin(), block2.begin() + 56);
    EXPECT_EQ(padding, std::vector<uint8_t>(padding.size(), 0)) << size;
  }
  for (const auto& [size, count] : {std::pair{111, 1}, {112, 2}, {127, 2}}) {
    T1024BitBuf block1, block2;
    int32_t blockCount = 0;
    FinishBlock128(tail.data(), size, 5000, block1, block2, blockCount);
    EXPECT_EQ(blockCount, count) << size;
    const T1024BitBuf& last = count == 1 ? block1 : block2;
    // The length field takes the last 16 bytes, most significant byte first: 5000 * 8 is 0x9C40,
    // so 14 zero bytes come before it.
    EXPECT_EQ(Bytes(last.data() + 112, 16), std::string(14, '\0') + "\x9c\x40") << size;  // 40000 bits
  }
}

// Breaks one rule a row and compares the assertion's text. The MD5Finish row expects the text of
// FinishBlock64, and a negative length is reported as a total smaller than the buffer.
TEST(DigestRoutines, PreconditionsCarryTheirTexts) {
  const std::string bytes(200, 'x');
  T512BitBuf b1, b2;
  T1024BitBuf c1, c2;
  int32_t count = 0;
  T128BitDigest md5;
  T512BitDigest sha512;
  const struct {
    std::function<void()> call;
    const char* text;
  } kCases[] = {
      {[&] { FinishBlock64(bytes.data(), 64, 64, b1, b2, count, true); },
       "Final BufSize must be less than 64 bytes"},
      {[&] { FinishBlock128(bytes.data(), 128, 128, c1, c2, count); },
       "Final BufSize must be less than 128 bytes"},
      {[&] { FinishBlock64(bytes.data(), 3, 2, b1, b2, count, false); }, "TotalSize >= BufSize"},
      {[&] { MD5AddBlocks(md5, bytes.data(), 65); }, "BufSize must be multiple of 64 bytes"},
      {[&] { SHA512AddBlocks(sha512, bytes.data(), 64); }, "BufSize must be multiple of 128 bytes"},
      {[&] { SHA256OfBuffer(bytes.data(), -1); }, "TotalSize >= BufSize"},
      {[&] { MD5Finish(md5, bytes.data(), 64, 64); }, "Final BufSize must be less than 64 bytes"},
  };
  for (const auto& row : kCases) EXPECT_EQ(AssertionText(row.call), row.text);

  // Nothing to add is no step at all.
  MD5Start(md5);
  const T128BitDigest started = md5;
  MD5AddBlocks(md5, nullptr, 0);
  // -64 is a multiple of 64, so the block size rule does not reject it. With a null pointer, any
  // attempt to read a block would fail.
  MD5AddBlocks(md5, nullptr, -64);
  EXPECT_EQ(0, memcmp(&md5, &started, sizeof md5));
}

TEST(DigestRoutines, DestroyedKeyedObjectLeavesNoKey) {
  const std::string key(40, 'K');
  // The test owns the memory, so the bytes can still be examined after the destructor has run.
  // Placement new needs the alignment of the class.
  alignas(THMAC_SHA256Hash) uint8_t storage[sizeof(THMAC_SHA256Hash)];
  T256BitDigest digest;
  auto* hash = new (storage) THMAC_SHA256Hash;
  hash->Init(&digest, key);
  hash->HashBuf("abc", 3, true);
  const auto holdsKey = [&] { return Bytes(storage, sizeof storage).find(key) != std::string::npos; };
  // Shows that the search can find the key at all. At 40 bytes it is shorter than the 64-byte
  // block, so it is not hashed and can appear in the object as given.
  EXPECT_TRUE(holdsKey());
  // An object made by placement new is ended by calling its destructor; delete would try to free
  // the array.
  hash->~THMAC_SHA256Hash();
  EXPECT_FALSE(holdsKey());
}
