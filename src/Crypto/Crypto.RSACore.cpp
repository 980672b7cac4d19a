/*
 * Generates RSA key pairs and runs the padded block operation with either half of a pair.
 * Encryption pads the message into a block of k = KeySize / 8 bytes, reads it as a big-endian
 * integer, raises it to the key's exponent and writes the result big-endian; decryption takes the
 * same path backwards. Public and private keys are first reduced to a common view, so one routine
 * per direction serves both. Bad sizes, keys and blocks detected here are reported as ERSA.
 */
#include "Crypto.RSACore.h"

#include <cstring>

#include <openssl/rand.h>

#include "Crypto.HugeInt.h"
#include "Crypto.Random.h"

namespace {

// All are prime, so gcd(e, phi) is either 1 or e itself.
const uint32_t kPublicExponents[7] = {3, 5, 7, 11, 17, 257, 65537};

// A multiple of 32 keeps bits / 32 words and bits / 8 bytes exact, which the buffer arithmetic
// below relies on.
void CheckKeySize(int32_t bits) {
  if (bits <= 0 || bits % 32 != 0) throw ERSA("Invalid RSA key size");
}

// A key whose modulus is zero has no RSA operation; it reaches here from key
// bytes of a peer, whose failures the callers catch as ERSA.
void CheckModulus(const HugeWord& modulus) {
  // Looks for a set bit rather than at Used, so a modulus made only of zero words is caught too.
  if (HugeWordHighestSetBit(modulus) < 0) throw ERSA("Invalid RSA key");
}

// A random value of exactly bits/32 words with bit 0 and one of the 15 highest
// bits set.
void RandomOddNumberOfBits(int32_t bits, HugeWord& A) {
  CheckKeySize(bits);
  const int32_t words = bits / 32;
  do {
    HugeWordSetSizeRaw(A, words);
    if (RAND_bytes(reinterpret_cast<uint8_t*>(A.Data), words * 4) != 1) {
      throw ERSA("RSA random source failed");
    }
    // Normalising may drop zero top words; the SetBit below grows the value back to full length,
    // since the 15 highest bits all lie in the top word.
    HugeWordNormalise(A);
  } while (HugeWordIsZero(A));
  HugeWordSetBit0(A);
  HugeWordSetBit(A, bits - 1 - int32_t(RandomBelow(15)));
}

// With the two top bits set, p is at least 3/4 of 2^bits and its top byte at least 192. Setting
// bits leaves p odd, and a potential prime is accepted like a proven one.
void GenerateFirstPrime(int32_t bits, HugeWord& p) {
  do {
    RandomOddNumberOfBits(bits, p);
    HugeWordSetBit(p, bits - 1);
    HugeWordSetBit(p, bits - 2);
  } while (HugeWordIsPrime(p) == pNotPrime);
}

uint32_t TopByte(const HugeWord& A) { return A.Data[A.Used - 1] >> 24; }

// A prime q well apart from p and small enough that p q fills all 2 bits/32 words.
void GenerateSecondPrime(int32_t bits, const HugeWord& p, HugeWord& q) {
  // Retries until p > q + 2^(bits/4 + 1) and p > 2q; the cheap comparisons come before the costly
  // primality test.
  HugeWord bound;
  for (;;) {
    RandomOddNumberOfBits(bits, q);
    HugeWordAssignZero(bound);
    HugeWordSetBit(bound, bits / 4 + 1);
    HugeWordAdd(bound, q);
    if (HugeWordCompare(p, bound) <= 0) continue;
    HugeWordAssign(bound, q);
    HugeWordShl1(bound);
    if (HugeWordCompare(p, bound) <= 0) continue;
    // A top-byte product of 256 or more puts p q at or above 2^(2 bits - 8), so the top byte of
    // the modulus is not zero. With 192 for p, a top byte of 1 in q fails (192) and 2 passes
    // (384).
    if (TopByte(p) * TopByte(q) < 256) continue;
    if (HugeWordIsPrime(q) != pNotPrime) return;
  }
}

// The first three fields, which are all the RSA operation reads of either key.
struct TKeyView {
  // In bits. The two references borrow from the key, so a view must not outlive it.
  int32_t KeySize;
  const HugeWord& Modulus;
  const HugeWord& Exponent;
};

// The integer of exactly k/4 words whose big-endian bytes are `bytes`.
void BigEndianToHugeWord(const uint8_t* bytes, int32_t k, HugeWord& A) {
  // Every word is overwritten below, so the raw resize suffices. Leading zero bytes can leave zero
  // top words, as the result is not normalised.
  HugeWordSetSizeRaw(A, k / 4);
  auto* le = reinterpret_cast<uint8_t*>(A.Data);
  for (int32_t i = 0; i < k; ++i) le[i] = bytes[k - 1 - i];
}

// Builds 00 02, non-zero random bytes, 00, data. A 64-byte block with 20 data bytes gets 64 - 3 -
// 20 = 41 padding bytes; 54 data bytes would leave 7 and throw. The 02 makes the top word
// non-zero, so m is normalised, as HugeWordCompare needs.
void PadBlockType2(int32_t keySize, const uint8_t* data, int32_t dataSize, HugeWord& m) {
  const int32_t k = keySize / 8;
  const int32_t mLen = dataSize < 0 ? 0 : dataSize;
  const int32_t padding = k - 3 - mLen;
  if (padding < 8) throw ERSA("RSA message too long");
  TBytes block(size_t(k), 0);
  block[1] = 2;
  // No padding byte may be zero, because the first zero after the 02 marks where the data starts.
  for (int32_t i = 0; i < padding; ++i) block[size_t(2 + i)] = NextNonZeroRandomByte();
  if (mLen > 0) std::memcpy(block.data() + 3 + padding, data, size_t(mLen));
  BigEndianToHugeWord(block.data(), k, m);
  // The block holds the plain message, so it is wiped before its memory is released.
  OPENSSL_cleanse(block.data(), block.size());
}

// Returns the full message length even when output is smaller and receives only the first
// outputSize bytes, so a caller can detect truncation.
int32_t UnpadBlockType2(const HugeWord& m, int32_t keySize, uint8_t* output, int32_t outputSize) {
  const int32_t k = keySize / 8;
  // A valid block starts 00 02, so its top word is not zero and a normalised m has full length.
  if (m.Used != keySize / 32 || k - 2 <= 8) throw ERSA("Invalid RSA message");
  const auto* le = reinterpret_cast<const uint8_t*>(m.Data);
  // le[k - 1 - i] is byte i of the block, most significant first.
  if (le[k - 1] != 0x00 || le[k - 2] != 0x02) throw ERSA("Invalid RSA message");
  int32_t separator = 2;
  while (separator < k && le[k - 1 - separator] != 0) ++separator;
  if (separator == k) throw ERSA("Invalid RSA message");
  // With k = 64 and the separator at index 43, the message is 64 - 1 - 43 = 20 bytes.
  const int32_t length = k - 1 - separator;
  const int32_t copied = std::min(length, std::max(outputSize, 0));
  for (int32_t i = 0; i < copied; ++i) output[i] = le[k - 2 - separator - i];
  return length;
}

void CheckType(TRSAEncryptionType type) {
  if (type != rsaetPKCS1) throw ERSA("Invalid RSA encryption type");
}

int32_t BlockEncrypt(TRSAEncryptionType type, const TKeyView& key, const void* data, int32_t dataSize,
                     void* output, int32_t outputSize) {
  CheckKeySize(key.KeySize);
  if (dataSize < 0 || outputSize <= 0) throw ERSA("Invalid RSA buffer size");
  CheckType(type);
  CheckModulus(key.Modulus);
  HugeWord m, c;
  PadBlockType2(key.KeySize, static_cast<const uint8_t*>(data), dataSize, m);
  // The power works modulo the modulus, so a larger m could not be recovered. Pairs generated here
  // pass: the leading zero byte keeps m below 2^(8k - 8), and their modulus is not smaller.
  if (HugeWordCompare(m, key.Modulus) >= 0) throw ERSA("Invalid RSA message");
  HugeWordPowerMod(c, m, key.Exponent, key.Modulus);
  const int32_t k = key.KeySize / 8;
  if (outputSize < k) throw ERSA("Invalid RSA buffer size");
  auto* out = static_cast<uint8_t*>(output);
  // c may have fewer than k / 4 words; the zeros fill the leading bytes it does not reach.
  std::memset(out, 0, size_t(k));
  const auto* le = reinterpret_cast<const uint8_t*>(c.Data);
  for (int32_t i = 0; i < c.Used * 4 && i < k; ++i) out[k - 1 - i] = le[i];
  return k;
}

int32_t BlockDecrypt(TRSAEncryptionType type, const TKeyView& key, const void* data, int32_t dataSize,
                     void* output, int32_t outputSize) {
  CheckKeySize(key.KeySize);
  const int32_t k = key.KeySize / 8;
  // Ciphertext is exactly one block, leading zeros included; this also bounds the k bytes read
  // from data below.
  if (dataSize != k) throw ERSA("Invalid RSA buffer size");
  CheckModulus(key.Modulus);
  HugeWord c, m;
  BigEndianToHugeWord(static_cast<const uint8_t*>(data), k, c);
  HugeWordPowerMod(m, c, key.Exponent, key.Modulus);
  CheckType(type);
  return UnpadBlockType2(m, key.KeySize, static_cast<uint8_t*>(output), outputSize);
}

TKeyView View(const TRSAPublicKey& key) { return {key.KeySize, key.Modulus, key.Exponent}; }
TKeyView View(const TRSAPrivateKey& key) { return {key.KeySize, key.Modulus, key.Exponent}; }

}  // namespace

// Half the size must itself be a multiple of 32, as each prime is checked again: 512 gives 256,
// while 96 gives 48 and throws.
void GenerateRSAKeyPair(int32_t bits, TRSAPrivateKey& key) {
  CheckKeySize(bits);
  const int32_t half = bits / 2;
  HugeWord p, q, n, p1, q1, phi, e, gcd, d;
  for (;;) {
    GenerateFirstPrime(half, p);
    GenerateSecondPrime(half, p, q);
    HugeWordMultiply(n, p, q);
    HugeWordAssign(p1, p);
    HugeWordDec(p1);
    HugeWordAssign(q1, q);
    HugeWordDec(q1);
    HugeWordMultiply(phi, p1, q1);
    bool accepted = false;
    // Up to three random exponents are tried against this phi; if each shares a factor with it,
    // new primes are drawn.
    for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
      HugeWordAssignWord32(e, kPublicExponents[RandomBelow(7)]);
      HugeWordGCD(e, phi, gcd);
      accepted = HugeWordIsOne(gcd);
    }
    if (accepted) break;
  }
  // The inverse exists because gcd(e, phi) is 1. The key is written only after this step, so a
  // failure up to here leaves it unchanged.
  HugeWordModInv(e, phi, d);
  key.KeySize = bits;
  HugeWordAssign(key.Prime1, p);
  HugeWordAssign(key.Prime2, q);
  HugeWordAssign(key.Phi, phi);
  // Exponent1 and Exponent2 are d reduced for each prime, the usual Chinese remainder values.
  HugeWordMod(d, p1, key.Exponent1);
  HugeWordMod(d, q1, key.Exponent2);
  HugeWordAssign(key.Modulus, n);
  HugeWordAssign(key.Exponent, d);
  HugeWordAssign(key.PublicExponent, e);
}

void PublicKeyOfPrivateKey(const TRSAPrivateKey& privateKey, TRSAPublicKey& publicKey) {
  CheckKeySize(privateKey.KeySize);
  publicKey.KeySize = privateKey.KeySize;
  HugeWordAssign(publicKey.Modulus, privateKey.Modulus);
  HugeWordAssign(publicKey.Exponent, privateKey.PublicExponent);
}

int32_t RSABlockEncrypt(TRSAEncryptionType type, const TRSAPublicKey& key, const void* data, int32_t dataSize,
                        void* output, int32_t outputSize) {
  return BlockEncrypt(type, View(key), data, dataSize, output, outputSize);
}

int32_t RSABlockEncrypt(TRSAEncryptionType type, const TRSAPrivateKey& key, const void* data,
                        int32_t dataSize, void* output, int32_t outputSize) {
  return BlockEncrypt(type, View(key), data, dataSize, output, outputSize);
}

int32_t RSABlockDecrypt(TRSAEncryptionType type, const TRSAPublicKey& key, const void* data, int32_t dataSize,
                        void* output, int32_t outputSize) {
  return BlockDecrypt(type, View(key), data, dataSize, output, outputSize);
}

int32_t RSABlockDecrypt(TRSAEncryptionType type, const TRSAPrivateKey& key, const void* data,
                        int32_t dataSize, void* output, int32_t outputSize) {
  return BlockDecrypt(type, View(key), data, dataSize, output, outputSize);
}

TBytes EncryptWithKey(const TRSAPrivateKey& key, const TBytes& data) {
  // Checked before the allocation, since a negative KeySize would turn into a huge size_t.
  CheckKeySize(key.KeySize);
  TBytes out(size_t(key.KeySize / 8));
  RSABlockEncrypt(rsaetPKCS1, key, data.data(), int32_t(data.size()), out.data(), int32_t(out.size()));
  return out;
}

TBytes DecryptWithKey(const TRSAPublicKey& key, const TBytes& data) {
  // The message is shorter than the block, and the block must be as long as
  // the data; sizing by the data keeps a forged KeySize from sizing the output.
  TBytes out(data.size());
  const int32_t length =
      RSABlockDecrypt(rsaetPKCS1, key, data.data(), int32_t(data.size()), out.data(), int32_t(out.size()));
  // The length is at most k - 3, so this only shrinks the buffer and no message byte was cut off.
  out.resize(size_t(length));
  return out;
}
