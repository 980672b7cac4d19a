/*
 * Tests RSA signing and opening with keys held as byte strings, and pins down the layout of those
 * bytes. One 512-bit key pair is made before the first RSAKeys test and shared through static
 * pointers, so a test that damages a key works on its own copy. OpenSSL opens a signature made
 * here and makes one to be opened here, with ComponentAt lifting n, d and e out of the key bytes.
 * Other tests fill in key numbers by hand to reach cases such as a zero modulus. MessageOf turns
 * an exception into its text, so that rejections can be compared by message.
 */
#include "Crypto.RSA.h"

#include <gtest/gtest.h>

#include <cstring>

#include "BigNumbers.h"
#include "Crypto.RSACore.h"
#include "Crypto.RSAKeyBytes.h"
#include "TestBytes.h"

namespace {

// Copying with memcpy allows offsets that are not aligned for a uint32_t. The four bytes are taken
// in the machine's own order, and the caller must keep offset + 4 within the array.
uint32_t Int32At(const TBytes& bytes, size_t offset) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// The number of a component block (at `offset`, after its length) as an OpenSSL value.
TBN ComponentAt(const TBytes& bytes, size_t offset) {
  // A block holds its length, the word count, the allocated count and then the words, lowest
  // first. `offset` points at the word count, so the words begin 8 bytes further on.
  const uint32_t words = Int32At(bytes, offset);
  return TBN(BN_lebin2bn(bytes.data() + offset + 8, int(words * 4), nullptr), BN_free);
}

// A call that does not throw yields a text of its own, so a missing exception fails the
// comparison. Exceptions not derived from Exception pass through to gtest.
template <typename TCall>
std::string MessageOf(TCall call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no exception)";
}

// One key pair shared by the tests: generation is the slow step.
class RSAKeys : public ::testing::Test {
 protected:
  // gtest runs this once before the first test of the suite, and the public key is derived from
  // the same private key so that the two match.
  static void SetUpTestSuite() {
    FPrivate = new TBytes(NewRSAKey());
    FPublic = new TBytes(RSAPublicKeyOf(*FPrivate));
  }
  static void TearDownTestSuite() {
    delete FPrivate;
    delete FPublic;
  }
  static TBytes* FPrivate;
  static TBytes* FPublic;
};
TBytes* RSAKeys::FPrivate = nullptr;
TBytes* RSAKeys::FPublic = nullptr;

}  // namespace

TEST_F(RSAKeys, ByteLayouts) {
  const TBytes& priv = *FPrivate;
  const TBytes& pub = *FPublic;
  // The size field takes 4 bytes, the modulus and d blocks 4 + 72 each, the e block 4 + 12 and the
  // checksum 2, which makes 174. Without d and the checksum the public key has 96. A 72-byte block
  // is two 4-byte counts and sixteen words.
  ASSERT_EQ(priv.size(), 174u);
  ASSERT_EQ(pub.size(), 96u);
  EXPECT_EQ(Int32At(priv, 0), 512u);
  EXPECT_EQ(Int32At(priv, 4), 72u);    // modulus block
  EXPECT_EQ(Int32At(priv, 8), 16u);    // words
  EXPECT_EQ(Int32At(priv, 12), 16u);   // allocated words
  EXPECT_NE(priv[16 + 63], 0);         // the top word of the modulus is in use
  EXPECT_EQ(Int32At(priv, 80), 72u);   // d block
  EXPECT_EQ(Int32At(priv, 156), 12u);  // e block
  EXPECT_EQ(Int32At(priv, 160), 1u);
  // The e block starts at 156; its length and two counts take 12 bytes, so the value is at 168.
  const uint32_t e = Int32At(priv, 168);
  EXPECT_TRUE(e == 3 || e == 5 || e == 7 || e == 11 || e == 17 || e == 257 || e == 65537) << e;
  const uint16_t checksum = uint16_t(priv[172] | priv[173] << 8);
  // The checksum covers the 172 bytes in front of it.
  EXPECT_EQ(checksum, PositionChecksum16(TBytes(priv.begin(), priv.begin() + 172)));
  // The public key is the private key's size, modulus and e.
  EXPECT_TRUE(std::equal(pub.begin(), pub.begin() + 80, priv.begin()));
  // The e block follows the modulus directly in the public key, so offset 80 there matches offset
  // 156 in the private key, past d.
  EXPECT_TRUE(std::equal(pub.begin() + 80, pub.end(), priv.begin() + 156));
}

// The block has 64 bytes, of which 00 02, the closing 00 and at least eight padding bytes are not
// data: 64 - 11 = 53.
TEST_F(RSAKeys, SignAndDecodeRoundTripUpTo53Bytes) {
  for (size_t n = 0; n <= 53; ++n) {
    const TBytes data = Sequence(n, 1);
    const TBytes sign = RSASignData(*FPrivate, data);
    ASSERT_EQ(sign.size(), 64u);
    ASSERT_EQ(RSADecodeSign(*FPublic, sign), data) << n;
  }
  const TBytes data = Sequence(32, 1);
  EXPECT_NE(RSASignData(*FPrivate, data), RSASignData(*FPrivate, data));  // random padding
  EXPECT_EQ(MessageOf([&] { RSASignData(*FPrivate, Sequence(54, 1)); }), "RSA message too long");
}

TEST_F(RSAKeys, OpenSSLOpensOurSignatureAndWeOpenItsBlock) {
  const TBytes data = Sequence(32, 0x40);
  const TBytes sign = RSASignData(*FPrivate, data);
  // The offsets skip each block's 4-byte length: the blocks start at 4, 80 and 156.
  TBN n = ComponentAt(*FPrivate, 8), d = ComponentAt(*FPrivate, 84), e = ComponentAt(*FPrivate, 160);
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);

  // sign^e mod n is the padded block: 00 02, non-zero padding, 00, data.
  TBN s(BN_bin2bn(sign.data(), int(sign.size()), nullptr), BN_free);
  TBN m(BN_new(), BN_free);
  ASSERT_EQ(BN_mod_exp(m.get(), s.get(), e.get(), n.get(), ctx.get()), 1);
  uint8_t block[64];
  // The block begins with a zero byte, which an unpadded conversion would drop, shifting every
  // position checked below.
  ASSERT_EQ(BN_bn2binpad(m.get(), block, 64), 64);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[1], 2);
  // With 32 data bytes the separator is at index 31, so the padding fills indexes 2 to 30.
  for (int i = 2; i < 64 - 33; ++i) EXPECT_NE(block[i], 0) << i;
  EXPECT_EQ(block[64 - 33], 0);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), block + 64 - 32));

  // A block raised to d by OpenSSL opens with our public key.
  block[5] ^= 0x5A;
  TBN m2(BN_bin2bn(block, 64, nullptr), BN_free);
  ASSERT_EQ(BN_mod_exp(s.get(), m2.get(), d.get(), n.get(), ctx.get()), 1);
  TBytes sign2(64);
  // The result is padded to the full 64 bytes because a signature of another length is refused.
  BN_bn2binpad(s.get(), sign2.data(), 64);
  EXPECT_EQ(RSADecodeSign(*FPublic, sign2), data);
}

TEST_F(RSAKeys, RejectsBadSignaturesAndKeyBytes) {
  const TBytes sign = RSASignData(*FPrivate, Sequence(32, 1));
  static const struct {
    size_t signSize;
    const char* message;
  } kSizes[] = {{63, "Invalid RSA buffer size"}, {65, "Invalid RSA buffer size"}};
  for (const auto& row : kSizes) {
    TBytes wrong = sign;
    wrong.resize(row.signSize);
    EXPECT_EQ(MessageOf([&] { RSADecodeSign(*FPublic, wrong); }), row.message) << row.signSize;
  }
  const TBytes otherPublic = RSAPublicKeyOf(NewRSAKey());
  // The wrong key gives an unpredictable block. It normally fails the padding check, but it can
  // pass by chance and yield other bytes, so both outcomes are accepted.
  const std::string other = MessageOf([&] {
    if (RSADecodeSign(otherPublic, sign) != Sequence(32, 1)) throw Exception("different bytes");
  });
  EXPECT_TRUE(other == "Invalid RSA message" || other == "different bytes") << other;

  // An empty key is not an error: each call returns empty bytes. A key that is present but too
  // short, as in the loop below, throws.
  EXPECT_TRUE(RSAPublicKeyOf({}).empty());
  EXPECT_TRUE(RSASignData({}, Sequence(3, 1)).empty());
  EXPECT_TRUE(RSADecodeSign({}, sign).empty());
  for (size_t n : {1, 15}) {
    const TBytes shortKey(n, 7);
    EXPECT_EQ(MessageOf([&] { RSAPublicKeyOf(shortKey); }), "Invalid RSA key size") << n;
    EXPECT_EQ(MessageOf([&] { RSASignData(shortKey, Sequence(3, 1)); }), "Invalid RSA key size") << n;
    EXPECT_EQ(MessageOf([&] { RSADecodeSign(shortKey, sign); }), "Invalid RSA key size") << n;
  }

  TBytes wrongSize = *FPrivate;
  // The size is little-endian, so 512 is 00 02 00 00 and a 4 in the second byte makes it 1024.
  wrongSize[1] = 4;  // 1024
  EXPECT_EQ(MessageOf([&] { RSASignData(wrongSize, Sequence(3, 1)); }), "Invalid key size");

  // Lengths and word counts that run past their bytes.
  static const struct {
    size_t offset;
    // In turn: a modulus block longer than the key, a length with the top bit set, 17 words where
    // 72 bytes hold 16, a word count that overflows when multiplied by 4, a d block of 200 bytes
    // with only 90 left, and an e block too short for its two counts.
    uint32_t value;
  } kCorrupt[] = {{4, 1000}, {4, 0x80000000u}, {8, 17}, {8, 0xFFFFFFFFu}, {80, 200}, {156, 5}};
  for (const auto& row : kCorrupt) {
    TBytes bad = *FPrivate;
    std::memcpy(bad.data() + row.offset, &row.value, 4);
    EXPECT_EQ(MessageOf([&] { RSASignData(bad, Sequence(3, 1)); }), "Invalid RSA key") << row.offset;
  }
  TBytes huge = *FPublic;
  const uint32_t hugeSize = 0x7FFFFFE0u;
  std::memcpy(huge.data(), &hugeSize, 4);
  // The signature length is compared with the key size, and 64 bytes cannot match a size this
  // large.
  EXPECT_EQ(MessageOf([&] { RSADecodeSign(huge, sign); }), "Invalid RSA buffer size");
  TBytes truncated = *FPublic;
  // The cut falls inside the e block, which announces 12 bytes at offset 80 but has only 6 left.
  truncated.resize(90);
  EXPECT_EQ(MessageOf([&] { RSADecodeSign(truncated, sign); }), "Invalid RSA key");
}

TEST_F(RSAKeys, AllocatedCountAndChecksumAreNotRead) {
  TBytes changed = *FPrivate;
  changed[12] = 99;   // allocated count of the modulus
  changed[172] ^= 1;  // checksum
  changed.push_back(0xEE);
  // Equality with the untouched public key shows that the allocated count is written anew, not
  // copied from the input.
  EXPECT_EQ(RSAPublicKeyOf(changed), *FPublic);
  EXPECT_EQ(RSADecodeSign(*FPublic, RSASignData(changed, Sequence(20, 1))), Sequence(20, 1));
}

TEST(RSAKeyBytes, PublicKeysOfAnySizeOpenSignatures) {
  TRSAPrivateKey key;
  GenerateRSAKeyPair(1024, key);
  TRSAPublicKey publicKey;
  PublicKeyOfPrivateKey(key, publicKey);
  const TBytes data = Sequence(100, 1);
  // The key is used through EncryptWithKey because RSASignData refuses a size of 1024. The 100
  // data bytes fit, as 128 - 11 = 117.
  EXPECT_EQ(RSADecodeSign(PublicKeyToBytes(publicKey), EncryptWithKey(key, data)), data);
  EXPECT_EQ(MessageOf([&] { GenerateRSAKeyPair(500, key); }), "Invalid RSA key size");
}

TEST(RSAKeyBytes, SignatureWithZeroTopWordOpens) {
  // With e = 2 and n = s^2 - m, the short value s opens to the block m.
  const TBytes data = Sequence(10, 1);
  TBytes block(64, 0x11);
  block[0] = 0;
  block[1] = 2;
  block[64 - 11] = 0;
  std::copy(data.begin(), data.end(), block.end() - 10);
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  TBN m(BN_bin2bn(block.data(), 64, nullptr), BN_free), s(BN_new(), BN_free), n(BN_new(), BN_free);
  // s = 2^255 + 12345 has 256 bits, so half of its 64 bytes are zero. s^2 = n + m, and m is
  // smaller than n, so s^2 mod n is exactly m.
  BN_set_bit(s.get(), 255);
  BN_add_word(s.get(), 12345);
  BN_sqr(n.get(), s.get(), ctx.get());
  BN_sub(n.get(), n.get(), m.get());

  TRSAPublicKey key;
  key.KeySize = 512;
  TBytes nBytes(64);
  BN_bn2lebinpad(n.get(), nBytes.data(), 64);
  HugeWordSetSizeRaw(key.Modulus, 16);
  std::memcpy(key.Modulus.Data, nBytes.data(), 64);
  HugeWordAssignWord32(key.Exponent, 2);
  TBytes sign(64);
  BN_bn2binpad(s.get(), sign.data(), 64);
  // This confirms that the signature really has a zero top word, without which the test would
  // prove nothing.
  ASSERT_EQ(sign[0] | sign[1] | sign[2] | sign[3], 0);
  EXPECT_EQ(RSADecodeSign(PublicKeyToBytes(key), sign), data);
}

TEST(RSAKeyBytes, NumbersAreReadNormalised) {
  // A modulus of one significant word written with sixteen zero words above it:
  // every padded block is larger, so signing must refuse it.
  TRSAPrivateKey key;
  key.KeySize = 512;
  HugeWordSetSize(key.Modulus, 17);
  key.Modulus.Data[0] = 0xFFFFFFFB;
  HugeWordAssignWord32(key.Exponent, 3);
  HugeWordAssignWord32(key.PublicExponent, 3);
  const TBytes privateKey = PrivateKeyToBytes(key);
  // The zero words must reach the bytes, otherwise reading would have nothing to normalise.
  ASSERT_EQ(Int32At(privateKey, 8), 17u);
  EXPECT_EQ(MessageOf([&] { RSASignData(privateKey, Sequence(3, 1)); }), "Invalid RSA message");
}

TEST(RSAKeyBytes, ZeroModulusIsAnRSAError) {
  TRSAPublicKey key;
  key.KeySize = 512;
  HugeWordAssignWord32(key.Exponent, 3);
  // Zero is written with no words, with one and with a full sixteen; each must end in an RSA
  // error, not a division error.
  for (const int32_t words : {0, 1, 16}) {
    HugeWordAssignZero(key.Modulus);
    HugeWordSetSize(key.Modulus, words);
    EXPECT_THROW(RSADecodeSign(PublicKeyToBytes(key), Sequence(64, 1)), ERSA) << words;
  }
  TRSAPrivateKey privateKey;
  privateKey.KeySize = 512;
  HugeWordAssignWord32(privateKey.Exponent, 3);
  HugeWordAssignWord32(privateKey.PublicExponent, 3);
  EXPECT_THROW(RSASignData(PrivateKeyToBytes(privateKey), Sequence(3, 1)), ERSA);
}

TEST(RSAKeyBytes, PositionChecksum16) {
  // 493 equals 98 * 2 + 99 * 3, which fits a first byte that adds nothing, as the single 0xFF
  // below also shows.
  EXPECT_EQ(PositionChecksum16({'a', 'b', 'c'}), 493);
  EXPECT_EQ(PositionChecksum16({0xFF}), 0);
  TBytes bytes = Sequence(200, 1);
  const uint16_t sum = PositionChecksum16(bytes);
  bytes[0] ^= 0xFF;
  bytes[64] ^= 0x0F;
  bytes[128] ^= 0xF0;
  // Offsets 0, 64 and 128 do not affect the sum, while the change at 65 below does.
  EXPECT_EQ(PositionChecksum16(bytes), sum);
  bytes[65] ^= 1;
  EXPECT_NE(PositionChecksum16(bytes), sum);
}
