/*
 * Compares the hash classes and the one-shot functions with fixed digests written in hex, and then
 * with each other. Messages reach a class object through one helper, which calls Init, feeds whole
 * blocks and ends with a final call that may be empty. The keyed classes take the same path with a
 * key handed to Init. The last test derives its own expectation from the HMAC rule for long keys
 * instead of using a stored digest.
 */
#include "Crypto.Digests.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Writes the high half of a byte first and keeps leading zeros, so 0x0b becomes "0b" and n bytes
// give 2n characters. The digits are lower case because the results are compared exactly with
// lower-case literals.
std::string ToHex(const void* bytes, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<const uint8_t*>(bytes)[i];
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// The digest of `message` through the class, with `key` for the keyed ones,
// handed over as whole blocks and a final remainder.
std::string HashInPieces(AHash& hash, const std::string& message, const std::string& key = {}) {
  // 64 bytes hold the longest digest, that of SHA-512. Shorter digests fill only the front, which
  // is why DigestSize limits what is converted.
  uint8_t digest[64] = {};
  // Init receives the address where the result will be written, so the buffer has to stay alive
  // until the final HashBuf.
  hash.Init(digest, key);
  const int32_t block = hash.BlockSize();
  // Rounds down to whole blocks, since a call that is not final accepts only multiples of the
  // block size. 200 bytes in blocks of 64 give pieces at 0, 64 and 128, and 8 bytes remain.
  const int32_t whole = block * (int32_t(message.size()) / block);
  for (int32_t at = 0; at < whole; at += block) hash.HashBuf(message.data() + at, block, false);
  // Runs for an empty message too, with a length of 0, and it is this call that produces the
  // digest.
  hash.HashBuf(message.data() + whole, int32_t(message.size()) - whole, true);
  return ToHex(digest, size_t(hash.DigestSize()));
}

// 56 bytes are one too many for the padding to fit in a 64-byte block (56 + 1 + 8 = 65), so a
// second block is needed. The 112-byte text does the same to SHA-512, where 112 + 1 + 16 = 129
// exceeds 128.
const std::string kAbc56 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string kAbc112 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
    "nopq"
    "rstu";

// Holds a factory rather than an object, so that a row gets a fresh hash when it is run.
struct TDigestCase {
  const char* name;
  std::function<std::unique_ptr<AHash>()> make;
  std::string message;
  const char* expected;
};

}  // namespace

TEST(Digests, PublishedVectorsThroughClassesAndOneShots) {
  const auto md5 = [] { return std::make_unique<TMD5Hash>(); };
  const auto sha1 = [] { return std::make_unique<TSHA1Hash>(); };
  const auto sha256 = [] { return std::make_unique<TSHA256Hash>(); };
  const auto sha512 = [] { return std::make_unique<TSHA512Hash>(); };
  const auto ripemd = [] { return std::make_unique<TRipeMD160Hash>(); };
  const TDigestCase kCases[] = {
      {"MD5", md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"MD5", md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"MD5", md5, "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"SHA1", sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"SHA1", sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"SHA1", sha1, kAbc56, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"SHA256", sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"SHA256", sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"SHA256", sha256, kAbc56, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"SHA512", sha512, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b93"
       "1bd47417a"
       "81a538327af927da3e"},
      {"SHA512", sha512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4"
       "423643ce8"
       "0e2a9ac94fa54ca49f"},
      {"SHA512", sha512, kAbc112,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d32"
       "9eeb6dd26"
       "545e96e55b874be909"},
      {"RIPEMD160", ripemd, "", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
      {"RIPEMD160", ripemd, "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
      {"RIPEMD160", ripemd, "message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
  };
  for (const TDigestCase& row : kCases) {
    auto hash = row.make();
    EXPECT_EQ(HashInPieces(*hash, row.message), row.expected) << row.name << " of \"" << row.message << "\"";
  }
  // The one-shots have no DigestSize to ask, so the digest lengths are written out: 16, 20, 32 and
  // 64 bytes.
  EXPECT_EQ(ToHex(MD5OfBuffer("abc", 3).Bytes, 16), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ToHex(SHA1OfBytes(kAbc56).Bytes, 20), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(ToHex(SHA256OfBuffer("", 0).Bytes, 32),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // Compares only the first 16 hex digits, which are the first 8 bytes of the digest.
  EXPECT_EQ(ToHex(SHA512OfBuffer(kAbc112.data(), 112).Bytes, 64).substr(0, 16), "8e959b75dae313da");
}

// No stored digests here: the class and the one-shot must agree with each other. At 1000 bytes
// SHA1 gets 15 whole blocks and 40 bytes, while SHA512 gets 7 whole blocks and 104 bytes.
TEST(Digests, PiecesAtBlockBoundariesMatchOneShots) {
  // 55 and 56 lie around the point where padding needs another 64-byte block, 111 and 112 around
  // the same point for 128-byte blocks. 64 and 128 leave nothing for the final call.
  for (int32_t n : {55, 56, 63, 64, 65, 111, 112, 127, 128, 129, 1000}) {
    const std::string message(size_t(n), 'x');
    TSHA1Hash sha1;
    EXPECT_EQ(HashInPieces(sha1, message), ToHex(SHA1OfBuffer(message.data(), n).Bytes, 20)) << n;
    TSHA512Hash sha512;
    EXPECT_EQ(HashInPieces(sha512, message), ToHex(SHA512OfBuffer(message.data(), n).Bytes, 64)) << n;
  }
}

// The key lengths in the table cover both paths of HMAC. Keys of 16 and 20 bytes are shorter than
// a block and are used directly. 80 bytes exceed the 64-byte block of MD5 and SHA1, and 131 exceed
// even the 128-byte block of SHA512, so those keys are hashed first. The last row shows that an
// empty key with an empty message is valid input.
TEST(Digests, HMACVectorsAndKeysAroundTheBlockSize) {
  const std::string hiThere = "Hi There";
  const std::string longKeyText = "Test Using Larger Than Block-Size Key - Hash Key First";
  const struct {
    std::function<std::unique_ptr<AHash>()> make;
    std::string key;
    std::string message;
    const char* expected;
  } kCases[] = {
      {[] { return std::make_unique<THMAC_MD5Hash>(); }, std::string(16, '\x0b'), hiThere,
       "9294727a3638bb1c13f48ef8158bfc9d"},
      {[] { return std::make_unique<THMAC_SHA1Hash>(); }, std::string(20, '\x0b'), hiThere,
       "b617318655057264e28bc0b6fb378c8ef146be00"},
      {[] { return std::make_unique<THMAC_SHA256Hash>(); }, std::string(20, '\x0b'), hiThere,
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {[] { return std::make_unique<THMAC_SHA512Hash>(); }, std::string(20, '\x0b'), hiThere,
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d9"
       "14eeb61f"
       "1702e696c203a126854"},
      {[] { return std::make_unique<THMAC_MD5Hash>(); }, std::string(80, '\xaa'), longKeyText,
       "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
      {[] { return std::make_unique<THMAC_SHA1Hash>(); }, std::string(80, '\xaa'), longKeyText,
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {[] { return std::make_unique<THMAC_SHA256Hash>(); }, std::string(131, '\xaa'), longKeyText,
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {[] { return std::make_unique<THMAC_SHA512Hash>(); }, std::string(131, '\xaa'), longKeyText,
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64"
       "f73f63f0a"
       "ec8b915a985d786598"},
      {[] { return std::make_unique<THMAC_SHA256Hash>(); }, "", "",
       "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const auto& row : kCases) {
    auto hash = row.make();
    EXPECT_EQ(HashInPieces(*hash, row.message, row.key), row.expected) << row.key.size() << "-byte key";
  }

  // A key of exactly the block size is used as it is; one byte longer is hashed first.
  const std::string message(200, 'm');
  // HMAC replaces a key longer than the block by its digest. Passing that digest as the key must
  // then give the same result: for 65 bytes both calls work with the same 32 bytes, while for 64
  // bytes one call uses the original key and the results differ.
  for (size_t size : {64, 65}) {
    const std::string key(size, 'k');
    const T256BitDigest hashed = SHA256OfBuffer(key.data(), int32_t(key.size()));
    const std::string hashedKey(reinterpret_cast<const char*>(hashed.Bytes), 32);
    THMAC_SHA256Hash a, b;
    const bool same = HashInPieces(a, message, key) == HashInPieces(b, message, hashedKey);
    // Checks both directions at once: equal results are required for 65 and unequal ones for 64.
    EXPECT_EQ(same, size == 65) << size;
  }
  // The same limit for SHA512, whose block is 128 bytes and whose hashed key is 64 bytes long.
  for (size_t size : {128, 129}) {
    const std::string key(size, 'k');
    const T512BitDigest hashed = SHA512OfBuffer(key.data(), int32_t(key.size()));
    const std::string hashedKey(reinterpret_cast<const char*>(hashed.Bytes), 64);
    THMAC_SHA512Hash a, b;
    const bool same = HashInPieces(a, message, key) == HashInPieces(b, message, hashedKey);
    EXPECT_EQ(same, size == 129) << size;
  }
}
