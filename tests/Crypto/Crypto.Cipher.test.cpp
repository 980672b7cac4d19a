/*
 * Pins down the stream cipher: deriving a key from a password, expanding it to a table, and
 * enciphering streams in 32-byte blocks. Fixed outputs guard the byte format, and round trips
 * check that decryption undoes encryption. The helpers wrap the key-based stream calls so that
 * tests can work on byte vectors.
 */
#include "Crypto.Cipher.h"

#include <gtest/gtest.h>

#include "Crypto.Hex.h"
#include "Lib.Exceptions.h"
#include "TestBytes.h"

namespace {

TBytes Encrypt(const TBytes& key, const TBytes& plain) {
  TMemoryStream source(plain), destination;
  EncryptStreamWithKey(key, source, destination);
  return destination.TakeBytes();
}

TBytes Decrypt(const TBytes& key, const TBytes& cipher) {
  TMemoryStream source(cipher), destination;
  DecryptStreamWithKey(key, source, destination);
  return destination.TakeBytes();
}

}  // namespace

// HMAC-SHA-256(key = hex(SHA-256(password)), message = password), as the
// openssl command-line tool computes it.
TEST(CipherKey, DerivesFromUtf8Password) {
  const struct {
    const char* password;
    const char* key;
  } cases[] = {
      {"", "1b81cd67971e6b64f1089f48e779e31d3b1c34f34bc37b32723c7df223217dc4"},
      {"zentalor", "f61551efe2eca30dfae3a1b104992e86b6bef81e048998e9f75fad2ceba7cce0"},
      {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C",  // "пароль"
       "fdc3634e2f290c63c14bf99406dfec8ec9672ca75e666988a26027595852465d"},
  };
  for (const auto& c : cases) EXPECT_EQ(BytesToHex(DeriveCipherKey(c.password)), c.key) << c.password;
}

// A key of n bytes gives n rows of n bytes. In {4, 3, 9} the 3 is divisible by n = 3 and stands at
// i = 1, so it is mixed with 3 mod 2 = 1 and becomes 2. An empty key is refused.
TEST(CipherKey, TableFollowsKeyBytes) {
  const struct {
    TBytes key;
    TBytes table;
  } cases[] = {
      // A key byte divisible by n is mixed with itself mod (i + 1); a zero
      // row key is replaced by 1.
      {{0, 3}, {0, 3, /**/ 2, 1}},
      {{4, 3, 9}, {4, 2, 9, /**/ 1, 10, 7, /**/ 14, 8, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildKeyTable(c.key), c.table);
  EXPECT_THROW(BuildKeyTable({}), EArgumentException);
}

// Frozen outputs: every node must encipher the same bytes the same way.
TEST(Cipher, GoldenVectors) {
  // The lengths lie around the 32-byte block size, and the output is as long as the input. A full
  // block comes out the same whatever follows it, as lengths 32 and 33 show, but a short last
  // block depends on its length: the 31-byte output differs from the 32-byte one from its first
  // byte.
  const TBytes key = DeriveCipherKey("zentalor");
  const struct {
    size_t length;
    const char* cipher;
  } cases[] = {
      {0, ""},
      {1, "3b"},
      {2, "a7a6"},
      {31, "bb0f416867ef363c5be92e475249382f24122135d8703e8d7d9e051ee904c3"},
      {32, "63cdd32d47a5ad37df1ac208a1f876e73417adcf8da73ad32af81ed2c9c2433b"},
      {33, "63cdd32d47a5ad37df1ac208a1f876e73417adcf8da73ad32af81ed2c9c2433b1b"},
      {65,
       "63cdd32d47a5ad37df1ac208a1f876e73417adcf8da73ad32af81ed2c9c2433b"
       "9ba5b345f81a576a176ae0bac75a54beac677b3896a136eae29bb4a293b05139"
       "7b"},
  };
  for (const auto& c : cases) {
    const TBytes plain = Sequence(c.length);
    const TBytes cipher = Encrypt(key, plain);
    EXPECT_EQ(BytesToHex(cipher), c.cipher) << c.length;
    EXPECT_EQ(Decrypt(key, cipher), plain) << c.length;
  }
}

// Blocks far into a long stream still take their own offset.
TEST(Cipher, GoldenTailOfLongStream) {
  const TBytes key = DeriveCipherKey("zentalor");
  // 65600 bytes are 2050 blocks, and the 40 bytes compared begin at offset 65560, past the 65536
  // that a 16-bit offset could count.
  TBytes plain(65600);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 7 % 251);
  const TBytes cipher = Encrypt(key, plain);
  ASSERT_EQ(cipher.size(), plain.size());
  EXPECT_EQ(BytesToHex(TBytes(cipher.end() - 40, cipher.end())),
            "08ed3f10906db61fa9003ac208545cfd9949800fd21189c7b9d3ed38b4959e16c9536360e67bb754");
  EXPECT_EQ(Decrypt(key, cipher), plain);
}

// The block's offset enters the cipher, so repeated plain text does not show as repeated output.
TEST(Cipher, SameBlockAtAnotherOffsetEnciphersDifferently) {
  const TBytes block = Sequence(32);
  TBytes twice = block;
  twice.insert(twice.end(), block.begin(), block.end());
  const TBytes cipher = Encrypt(DeriveCipherKey("zentalor"), twice);
  EXPECT_NE(TBytes(cipher.begin(), cipher.begin() + 32), TBytes(cipher.begin() + 32, cipher.end()));
}

TEST(Cipher, StreamsAreTakenWholeFromTheirStart) {
  const TBytes key = DeriveCipherKey("zentalor");
  TMemoryStream source(Sequence(40));
  // Both positions are moved off the start to show that they are ignored: all 40 bytes are read,
  // and they are written from offset 0, leaving the last 10 of the 50 as 0xEE.
  source.SetPosition(17);
  TMemoryStream destination(TBytes(50, 0xEE));
  destination.SetPosition(9);
  EncryptStreamWithKey(key, source, destination);

  TBytes expected = Encrypt(key, Sequence(40));
  expected.resize(50, 0xEE);  // a longer destination keeps its tail
  EXPECT_EQ(destination.Bytes(), expected);
}

TEST(Cipher, PasswordFormsMatchKeyForms) {
  const TBytes plain = Sequence(70);
  TMemoryStream source(plain), cipher, back;
  EncryptStream("zentalor", source, cipher);
  EXPECT_EQ(cipher.Bytes(), Encrypt(DeriveCipherKey("zentalor"), plain));
  // The cipher stream is passed on just as EncryptStream left it, so no rewind is needed between
  // the two calls.
  DecryptStream("zentalor", cipher, back);
  EXPECT_EQ(back.Bytes(), plain);
}
