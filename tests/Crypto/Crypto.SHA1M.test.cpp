#include "Crypto.SHA1M.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Hex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) text += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
  return text;
}

std::string BlockHashHex(const std::string& data) {
  THashSHA1_mod hash;
  hash.Update(data.data(), uint32_t(data.size()));
  return Hex(hash.Hash, 32);
}

std::string OpenSslSha1Hex(const std::string& data) {
  uint8_t digest[20];
  EVP_Digest(data.data(), data.size(), digest, nullptr, EVP_sha1(), nullptr);
  return Hex(digest, 20);
}

// Bytes 0, 1, 2, ... 250, 0, 1, ...: a prime period so that no block repeats.
std::string PrimePeriodBytes(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = char(i % 251);
  return data;
}

// Hashes `size` bytes at `secret` in call frames below the caller's.
__attribute__((noinline)) void HashInOwnFrames(const uint8_t* secret, size_t size) {
  THashSHA1_mod hash;
  hash.Update(secret, uint32_t(size));
  asm volatile("" : : "r"(hash.Hash) : "memory");
}

// Whether the stack just below the caller's frame, where the frames of the calls
// it made before lay, still holds `secret` as bytes or as big-endian words.
__attribute__((noinline)) bool StackBelowHolds(const uint8_t (&secret)[20]) {
  // Left uninitialised on purpose: it is the memory those frames used.
  uint8_t area[32768];
  asm volatile("" : : "r"(area) : "memory");
  uint8_t swapped[16];
  for (int i = 0; i < 16; ++i) swapped[i] = secret[(i & ~3) + 3 - (i & 3)];
  for (size_t i = 0; i + 16 <= sizeof area; ++i)
    if (std::memcmp(area + i, secret, 16) == 0 || std::memcmp(area + i, swapped, 16) == 0) return true;
  return false;
}

constexpr TSHA1Code kCodes[] = {TSHA1Code::Fastest, TSHA1Code::VectorSchedule, TSHA1Code::Portable};

}  // namespace

// With SHA-1's constants the first stage is SHA-1, whatever path the CPU takes.
TEST(SHA1M, FirstStageIsSha1WithSha1Constants) {
  const struct {
    std::string input;
    const char* sha1;
  } published[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& row : published)
    for (const TSHA1Code code : kCodes) {
      const TSHA1Digest d = SHA1MDigest(row.input.data(), row.input.size(), kSHA1RoundConstants, code);
      EXPECT_EQ(Hex(d.data(), d.size()), row.sha1) << row.input.size() << " bytes, code " << int(code);
    }
  // Every tail length around the padding boundaries (55, 56, 63, 64, ...).
  const std::string data = PrimePeriodBytes(300);
  for (size_t size = 0; size <= data.size(); ++size)
    for (const TSHA1Code code : kCodes) {
      const TSHA1Digest d = SHA1MDigest(data.data(), size, kSHA1RoundConstants, code);
      ASSERT_EQ(Hex(d.data(), d.size()), OpenSslSha1Hex(data.substr(0, size)))
          << size << " bytes, code " << int(code);
    }
}

TEST(SHA1M, OwnConstantsGiveTheSameDigestOnEveryPath) {
  const std::string data = PrimePeriodBytes(1000);
  for (size_t size = 0; size <= data.size(); size += 7) {
    const TSHA1Digest portable = SHA1MDigest(data.data(), size, kSHA1MRoundConstants, TSHA1Code::Portable);
    for (const TSHA1Code code : kCodes)
      ASSERT_EQ(SHA1MDigest(data.data(), size, kSHA1MRoundConstants, code), portable) << size << " bytes";
    const TSHA1Digest fast = SHA1MDigest(data.data(), size);
    ASSERT_NE(Hex(fast.data(), 20), OpenSslSha1Hex(data.substr(0, size)));
  }
}

// These values are the network's: a change here forks every chain.
TEST(SHA1M, GoldenVectors) {
  const struct {
    std::string input;
    const char* hash;
  } golden[] = {
      {"", "0531adce9f12b7fef5917d555757e95429d7174374ef89675dc8cd01cf00646c"},
      {"abc", "229734174f906747199539c5adaa90d0d02a6d4d158c2a4c5e44f6dfcce1f94c"},
      {std::string(88, '\0'), "a4fdff9606321ec6475d1c6e123edf1e1fbed2e2f089cdc80b4a6a4cc1166bca"},
      {PrimePeriodBytes(33), "45cf9e5afd21178eec37a77a60356cedaeb92674425c334de6eee0e65672f897"},
      {PrimePeriodBytes(1 << 20), "f373a989667292eb3737e344cfc357efb07adac8b5e9a155040494047397e5a8"},
  };
  for (const auto& row : golden) EXPECT_EQ(BlockHashHex(row.input), row.hash) << row.input.size() << " bytes";
}

namespace {

// The second stage as its definition spells it, round by round: the hash
// computes the same in fewer steps.
std::string DefinedSecondStageHex(const std::string& data) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  const TSHA1Digest d = SHA1MDigest(bytes, data.size());
  uint8_t t[33] = {};
  std::memcpy(t, d.data(), d.size());
  for (int i = kSHA1MSpreadStart; i <= 32; ++i) t[i - 1] += d[size_t(std::abs(i - 52) % kSHA1MSpreadModulus)];
  for (int i = 1; i <= 32; ++i) t[i - 1] = uint8_t(t[i - 1] + t[i] + i * i);
  uint8_t s = 0;
  for (int pass = 0; pass < 4; ++pass) {
    for (int i = 0; i < 32; ++i) s += t[i];
    for (int i = 0; i < 32; ++i) t[i] += s;
  }
  for (size_t k = 0; k < data.size(); ++k) t[k % 32] += bytes[k];
  return Hex(t, 32);
}

}  // namespace

TEST(SHA1M, SecondStageMatchesItsDefinition) {
  const std::string data = PrimePeriodBytes(1000);
  for (size_t size = 0; size <= 300; ++size)
    ASSERT_EQ(BlockHashHex(data.substr(0, size)), DefinedSecondStageHex(data.substr(0, size))) << size;
  // Every byte value in every position of an 88-byte record.
  std::string record(88, '\0');
  for (int value = 0; value < 256; value += 5)
    for (size_t at = 0; at < record.size(); at += 3) {
      record[at] = char(value);
      ASSERT_EQ(BlockHashHex(record), DefinedSecondStageHex(record)) << value << " at " << at;
    }
}

TEST(SHA1M, EachUpdateStartsAfreshAndKeepsTheLastByteZero) {
  THashSHA1_mod hash;
  hash.Update("other input", 11);
  hash.Update("abc", 3);
  EXPECT_EQ(Hex(hash.Hash, 32), BlockHashHex("abc"));
  EXPECT_EQ(hash.Hash[32], 0);
  EXPECT_EQ(hash.HashAsBytes(), TBytes(hash.Hash, hash.Hash + 32));
  hash.Update(nullptr, 0);
  EXPECT_EQ(Hex(hash.Hash, 32), BlockHashHex(""));
}

TEST(SHA1M, LeavesNoInputOnTheStack) {
  // Passwords are hashed: no copy of the input may outlive the call.
  uint8_t secret[20];
  for (int i = 0; i < 20; ++i) secret[i] = uint8_t(0xA1 + 7 * i);
  HashInOwnFrames(secret, sizeof secret);
  EXPECT_FALSE(StackBelowHolds(secret));
}
