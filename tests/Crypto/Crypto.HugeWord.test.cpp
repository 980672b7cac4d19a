/*
 * Checks HugeWord arithmetic in two ways: fixed cases with known answers, and random operands
 * whose results are compared with OpenSSL's. In the random tests TOperands fills a number, ToBN
 * copies it into an OpenSSL value before the operation can overwrite it, and both results meet as
 * hex text from Hex and BNHex. These tests share a fixture with the generator and OpenSSL's
 * scratch context. gtest builds a fresh fixture object for each test, so each one starts from the
 * same seed and its TOperands numbers repeat from run to run.
 */
#include "Crypto.HugeWord.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "BigNumbers.h"
#include "Lib.Exceptions.h"

namespace {

// BN_lebin2bn wants the least significant byte first, so passing the words as raw bytes relies on
// a little-endian machine and on Data[0] being the lowest word. Only the Used words are read.
TBN ToBN(const HugeWord& a) {
  TBN r = NewBN();
  BN_lebin2bn(reinterpret_cast<const uint8_t*>(a.Data), a.Used * 4, r.get());
  return r;
}

// BN_bn2hex allocates its text, which must go back through OPENSSL_free. It writes whole bytes, so
// 0xF comes out as "0F" and the leading zero is cut; zero becomes "", which is also what Hex gives
// for it.
std::string BNHex(const BIGNUM* b) {
  char* text = BN_bn2hex(b);
  std::string s = text;
  OPENSSL_free(text);
  const size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "" : s.substr(first);
}

// The value's hex without the leading zeros of its top word, as OpenSSL writes it.
std::string Hex(const HugeWord& a) {
  // Zero has no non-zero digit to find, and substr would throw on npos. For the same reason a
  // number with Used above 0 must have a non-zero word when it comes here.
  if (a.Used == 0) return "";
  std::string s = HugeWordToHex(a);
  return s.substr(s.find_first_not_of('0'));
}

HugeWord& Assign(HugeWord& a, const char* hex) {
  HugeWordAssignHex(hex, a);
  return a;
}

// Operands of many sizes: random words, all-ones words, a lone top bit, and
// random words with a full top word, which push carries across word boundaries.
class TOperands {
 public:
  // The kind is drawn once per number, not per word. The raw resize is enough because the loop
  // then writes every word, and normalising afterwards drops a top word that came out as zero.
  // With words = 0 the result is zero.
  void Make(HugeWord& a, int words) {
    const int kind = int(FRandom() % 4);
    HugeWordSetSizeRaw(a, words);
    for (int i = 0; i < words; ++i) {
      switch (kind) {
        case 0: a.Data[i] = uint32_t(FRandom()); break;
        case 1: a.Data[i] = 0xFFFFFFFFu; break;
        case 2: a.Data[i] = i == words - 1 ? 0x80000000u : 0; break;
        default: a.Data[i] = i == words - 1 ? 0xFFFFFFFFu : uint32_t(FRandom()); break;
      }
    }
    HugeWordNormalise(a);
  }
  // Sizes 1 and 2 are listed twice, so each has a chance of 2 in 16 against 1 in 16 for the
  // others. Size 0 brings in zero operands, which callers must skip where zero is not allowed.
  int Size() {
    static const int kSizes[] = {0, 1, 1, 2, 2, 3, 4, 5, 8, 9, 16, 17, 31, 32, 33, 64};
    return kSizes[FRandom() % std::size(kSizes)];
  }

 private:
  std::mt19937_64 FRandom{20240611};
};

class HugeWordOracle : public ::testing::Test {
 protected:
  TOperands FOperands;
  TBNCtx FCtx{BN_CTX_new(), BN_CTX_free};
};

}  // namespace

TEST(HugeWordStorage, GrowsByDoublingAndNeverShrinks) {
  HugeWord a;
  HugeWordSetSize(a, 3);
  EXPECT_EQ(a.Alloc, 3);
  EXPECT_EQ(a.Data[0] | a.Data[1] | a.Data[2], 0u);
  // Four words do not fit in three, so the capacity doubles to 6. Later smaller sizes change Used
  // but leave Alloc at 6.
  HugeWordSetSize(a, 4);
  EXPECT_EQ(a.Alloc, 6);
  HugeWordSetSize(a, 1);
  EXPECT_EQ(a.Alloc, 6);
  EXPECT_EQ(a.Used, 1);
  HugeWordAssignZero(a);
  EXPECT_EQ(a.Alloc, 6);

  HugeWord copy;
  HugeWordSetSize(a, 5);
  a.Data[4] = 1;
  HugeWordInitHugeWord(copy, a);
  // A copy is allocated for the 5 words in use, not for the source's capacity of 6.
  EXPECT_EQ(copy.Alloc, 5);
  EXPECT_THROW(HugeWordSetSize(a, -1), EAssertionFailed);
  // Used is 5, so the last valid index is 4.
  EXPECT_THROW(HugeWordGetElement(a, 5), EAssertionFailed);
  EXPECT_THROW(HugeWordMultiplyLong(a, a, copy), EAssertionFailed);
  HugeWord empty;
  EXPECT_THROW(HugeWordFree(empty), EAssertionFailed);
}

TEST(HugeWordArithmetic, CarriesBorrowsAndShifts) {
  HugeWord a, b;
  HugeWordAssignWord32(a, 0xFFFFFFFFu);
  HugeWordAddWord32(a, 1);
  EXPECT_EQ(HugeWordToHex(a), "0000000100000000");
  // 2^32 - 1 fits in one word, so the emptied top word must be dropped from Used.
  HugeWordDec(a);
  EXPECT_EQ(a.Used, 1);

  HugeWordAssignWord32(a, 5);
  HugeWordAssignWord32(b, 7);
  // Subtraction leaves the absolute difference in a and returns its sign: 5 - 7 stores 2 and
  // returns -1, while equal operands return 0.
  EXPECT_EQ(HugeWordSubtract(a, b), -1);
  EXPECT_TRUE(HugeWordEqualsWord32(a, 2));
  HugeWordAssignWord32(a, 7);
  EXPECT_EQ(HugeWordSubtract(a, b), 0);
  EXPECT_TRUE(HugeWordIsZero(a));
  // Decrementing zero follows the same rule: the magnitude of 0 - 1 is stored, so a becomes 1.
  HugeWordDec(a);
  EXPECT_TRUE(HugeWordIsOne(a));

  Assign(a, "0000000200000001");
  HugeWordShl(a, 32);
  EXPECT_EQ(HugeWordToHex(a), "000000020000000100000000");
  Assign(a, "0000000200000001");
  // A shift by 32 moves whole words only; 33 also moves bits inside the words, so 2 and 1 become 4
  // and 2 above a zero word.
  HugeWordShl(a, 33);
  EXPECT_EQ(HugeWordToHex(a), "000000040000000200000000");
  HugeWordShr(a, 64);
  EXPECT_EQ(HugeWordToHex(a), "000000000000000000000004");  // Used is kept
  HugeWordShr(a, 96);
  EXPECT_TRUE(HugeWordIsZero(a));

  EXPECT_EQ(HugeWordHighestSetBit(a), -1);
  HugeWordAssignOne(a);
  EXPECT_EQ(HugeWordHighestSetBit(a), 0);
  // The bit count covers whole words, so the value 1 counts as 32 bits although its highest set
  // bit is 0.
  EXPECT_EQ(HugeWordGetBitCount(a), 32);
  HugeWordAssignWord64(a, uint64_t(1) << 32);
  EXPECT_EQ(HugeWordHighestSetBit(a), 32);
}

TEST(HugeWordArithmetic, DivisionEdgesAndZeroDivisor) {
  HugeWord a, b, q, r;
  HugeWordAssignWord32(q, 77);
  HugeWordAssignWord32(r, 88);
  EXPECT_THROW(HugeWordDivide(a, b, q, r), EDivByZero);
  // A refused division must leave both outputs as they were.
  EXPECT_TRUE(HugeWordEqualsWord32(q, 77) && HugeWordEqualsWord32(r, 88));
  uint32_t rem = 5;
  EXPECT_THROW(HugeWordDivideWord32(a, 0, q, rem), EDivByZero);
  EXPECT_THROW(HugeWordMod(a, b, r), EDivByZero);

  Assign(a, "123456789ABCDEF0123");
  HugeWordAssignOne(b);
  HugeWordDivide(a, b, q, r);
  EXPECT_TRUE(HugeWordEquals(q, a) && HugeWordIsZero(r));
  HugeWordDivide(b, a, q, r);
  EXPECT_TRUE(HugeWordIsZero(q) && HugeWordIsOne(r));
  HugeWordDivide(a, a, q, r);
  EXPECT_TRUE(HugeWordIsOne(q) && HugeWordIsZero(r));
  // Quotient and remainder written over the operands.
  Assign(b, "FFFFFFFF1");
  // The divisor is 2^36 - 15. Splitting a at bit 36 gives 0x123456789A and 0xBCDEF0123; adding 15
  // times the high part to the low part gives 0x11CDF001229. Its own high part 0x11 goes to the
  // quotient, 0x123456789A + 0x11 = 0x12345678AB, and 0xCDF001229 + 15 * 0x11 = 0xCDF001328
  // remains.
  HugeWordDivide(a, b, a, b);
  EXPECT_EQ(Hex(a), "12345678AB");
  EXPECT_EQ(Hex(b), "CDF001328");
}

TEST(HugeWordNumberTheory, KnownValues) {
  HugeWord a, e, m, d;
  HugeWordAssignZero(a);
  HugeWordPower(a, 0);
  EXPECT_TRUE(HugeWordIsOne(a));
  HugeWordAssignWord32(a, 3);
  HugeWordPower(a, 5);
  EXPECT_TRUE(HugeWordEqualsWord32(a, 243));

  HugeWordAssignWord32(a, 4);
  HugeWordAssignWord32(e, 13);
  HugeWordAssignWord32(m, 497);
  HugeWordPowerMod(d, a, e, m);
  EXPECT_TRUE(HugeWordEqualsWord32(d, 445));
  HugeWordAssignZero(e);
  HugeWordAssignOne(m);
  // With exponent 0 the result is 1 even for modulus 1, where a reduction would give 0. The next
  // call, with exponent 3, does reduce to 0.
  HugeWordPowerMod(d, a, e, m);
  EXPECT_TRUE(HugeWordIsOne(d));
  HugeWordAssignWord32(e, 3);
  HugeWordPowerMod(d, a, e, m);
  EXPECT_TRUE(HugeWordIsZero(d));
  HugeWordAssignZero(m);
  EXPECT_THROW(HugeWordPowerMod(d, a, e, m), EDivByZero);
  // The result may be written over the base, exponent or modulus.
  HugeWordAssignWord32(a, 4);
  HugeWordAssignWord32(e, 13);
  HugeWordAssignWord32(m, 497);
  HugeWordPowerMod(m, a, e, m);
  EXPECT_TRUE(HugeWordEqualsWord32(m, 445));

  HugeWordAssignZero(a);
  HugeWordAssignZero(e);
  HugeWordGCD(a, e, d);
  EXPECT_TRUE(HugeWordIsZero(d));
  HugeWordAssignWord32(a, 12);
  HugeWordGCD(a, e, d);
  EXPECT_TRUE(HugeWordEqualsWord32(d, 12));

  // Roots are rounded down: 15 gives 3 and 16 gives 4. The last value, 10^20, needs more than 64
  // bits.
  static const struct {
    const char* value;
    const char* root;
  } kRoots[] = {{"0", "0"},  {"1", "1"},  {"2", "1"},
                {"3", "1"},  {"4", "2"},  {"15", "3"},
                {"16", "4"}, {"17", "4"}, {"100000000000000000000", "10000000000"}};
  for (const auto& row : kRoots) {
    HugeWordAssignStr(row.value, a);
    HugeWordISqrt(a);
    EXPECT_EQ(HugeWordToStr(a), row.root) << row.value;
  }
}

TEST(HugeWordText, DecimalAndHexadecimal) {
  HugeWord a;
  EXPECT_EQ(HugeWordToStr(a), "0");
  // Hex output is made of whole eight-digit words, and zero still prints one word.
  EXPECT_EQ(HugeWordToHex(a), "00000000");
  HugeWordAssignWord64(a, 0);
  HugeWordSetBit(a, 64);
  EXPECT_EQ(HugeWordToStr(a), "18446744073709551616");
  HugeWordAssignWord32(a, 255);
  EXPECT_EQ(HugeWordToHex(a), "000000FF");
  HugeWordAssignWord64(a, uint64_t(1) << 32);
  EXPECT_EQ(HugeWordToHex(a), "0000000100000000");
  HugeWordAssignStr("007", a);
  EXPECT_TRUE(HugeWordEqualsWord32(a, 7));
  HugeWordAssignStr("1000000000000000000", a);
  EXPECT_EQ(HugeWordToStr(a), "1000000000000000000");
  HugeWordAssignHex("ff", a);
  EXPECT_TRUE(HugeWordEqualsWord32(a, 255));
  // Fifteen digits reach into a second word, but its digits are all zero, so only one word may
  // stay in use.
  HugeWordAssignHex("00000000000000F", a);
  EXPECT_EQ(a.Used, 1);
  EXPECT_TRUE(HugeWordEqualsWord32(a, 15));
  for (const char* bad : {"", "12a", "+5"}) {
    EXPECT_THROW(HugeWordAssignStr(bad, a), EConvertError) << bad;
  }
  for (const char* bad : {"", "0x10", "G"}) {
    EXPECT_THROW(HugeWordAssignHex(bad, a), EConvertError) << bad;
  }
  try {
    HugeWordAssignStr("1-", a);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Convert error");
  }
}

TEST(HugeWordPrimality, TrialDivisionAndMillerRabin) {
  static const struct {
    const char* value;
    TPrimality expected;
  } kCases[] = {
      {"0", pNotPrime},
      {"1", pNotPrime},
      {"2", pPrime},
      {"3", pPrime},
      {"97", pPrime},
      {"251", pPrime},
      {"257", pPrime},
      {"9", pNotPrime},
      {"253", pNotPrime},
      {"63001", pNotPrime},
      {"62501", pPotentialPrime},
      {"65537", pPotentialPrime},
      {"2305843009213693951", pPotentialPrime},  // 2^61 - 1
      {"18446744073709551616", pNotPrime},       // even, two words
      {"3215031751", pNotPrime},                 // strong pseudoprime to 2, 3, 5, 7
  };
  HugeWord a;
  for (const auto& row : kCases) {
    HugeWordAssignStr(row.value, a);
    // In this table the primes up to 257 are expected as proven, and those from 62501 on as
    // potential primes. 63001 is 251 * 251, a composite without a smaller prime factor.
    EXPECT_EQ(HugeWordIsPrime(a), row.expected) << row.value;
  }
}

TEST_F(HugeWordOracle, MultiplyDivideAndModAgreeWithOpenSSL) {
  HugeWord a, b, product, q, r;
  TBN expected = NewBN(), rem = NewBN();
  for (int round = 0; round < 600; ++round) {
    FOperands.Make(a, FOperands.Size());
    FOperands.Make(b, FOperands.Size());
    TBN x = ToBN(a), y = ToBN(b);

    HugeWordMultiply(product, a, b);
    BN_mul(expected.get(), x.get(), y.get(), FCtx.get());
    ASSERT_EQ(Hex(product), BNHex(expected.get())) << Hex(a) << " * " << Hex(b);

    // Division by zero throws, so rounds with b = 0 test the product only.
    if (HugeWordIsZero(b)) continue;
    HugeWordDivide(product, b, q, r);
    ASSERT_EQ(Hex(q), Hex(a));
    HugeWordDivide(a, b, q, r);
    BN_div(expected.get(), rem.get(), x.get(), y.get(), FCtx.get());
    ASSERT_EQ(Hex(q), BNHex(expected.get())) << Hex(a) << " / " << Hex(b);
    ASSERT_EQ(Hex(r), BNHex(rem.get())) << Hex(a) << " mod " << Hex(b);
    // The remainder is written over the dividend, so this comes last: the checks above still need
    // a.
    HugeWordMod(a, b, a);
    ASSERT_TRUE(HugeWordEquals(a, r));
  }
}

TEST_F(HugeWordOracle, PowerModAgreesWithOpenSSL) {
  HugeWord a, e, m, d;
  TBN expected = NewBN();
  for (int round = 0; round < 300; ++round) {
    FOperands.Make(a, FOperands.Size());
    // The caps bound the cost of the exponentiation. The base stays uncapped at up to 64 words, so
    // it is often longer than the modulus.
    FOperands.Make(e, std::min(FOperands.Size(), 17));
    FOperands.Make(m, std::min(FOperands.Size(), 33));
    // A zero modulus throws. A zero exponent is left out because for modulus 1 OpenSSL gives 0,
    // while KnownValues expects 1.
    if (HugeWordIsZero(m) || HugeWordIsZero(e)) continue;
    if (round % 3 == 0) HugeWordSetBit0(m);  // odd moduli take the Montgomery path
    TBN x = ToBN(a), y = ToBN(e), z = ToBN(m);
    HugeWordPowerMod(d, a, e, m);
    BN_mod_exp(expected.get(), x.get(), y.get(), z.get(), FCtx.get());
    ASSERT_EQ(Hex(d), BNHex(expected.get())) << Hex(a) << " ^ " << Hex(e) << " mod " << Hex(m);
  }
}

TEST_F(HugeWordOracle, GCDAndSquareRootAgreeWithOpenSSL) {
  HugeWord a, b, g, root;
  TBN expected = NewBN(), square = NewBN(), next = NewBN();
  for (int round = 0; round < 300; ++round) {
    FOperands.Make(a, FOperands.Size());
    FOperands.Make(b, FOperands.Size());
    TBN x = ToBN(a), y = ToBN(b);
    HugeWordGCD(a, b, g);
    BN_gcd(expected.get(), x.get(), y.get(), FCtx.get());
    ASSERT_EQ(Hex(g), BNHex(expected.get())) << "gcd " << Hex(a) << ", " << Hex(b);

    // floor(sqrt(a)): root^2 <= a < (root + 1)^2.
    HugeWordAssign(root, a);
    // The root replaces its argument, so it works on a copy and a remains for the failure
    // messages.
    HugeWordISqrt(root);
    TBN s = ToBN(root);
    BN_sqr(square.get(), s.get(), FCtx.get());
    // This changes s in place, so root^2 has to be computed before it. For a = 15 the root 3
    // passes, as 9 <= 15 < 16.
    BN_add_word(s.get(), 1);
    BN_sqr(next.get(), s.get(), FCtx.get());
    ASSERT_LE(BN_cmp(square.get(), x.get()), 0) << Hex(a);
    ASSERT_GT(BN_cmp(next.get(), x.get()), 0) << Hex(a);
  }
}

TEST_F(HugeWordOracle, PrimalityAgreesWithOpenSSL) {
  HugeWord a;
  int primes = 0;
  for (int round = 0; round < 400; ++round) {
    FOperands.Make(a, 1 + round % 8);
    HugeWordSetBit0(a);
    TBN x = ToBN(a);
    const bool prime = BN_check_prime(x.get(), FCtx.get(), nullptr) == 1;
    primes += prime;
    // Proven and potential primes both count as prime here, since OpenSSL's answer does not tell
    // them apart.
    ASSERT_EQ(HugeWordIsPrime(a) != pNotPrime, prime) << Hex(a);
  }
  TBN p = NewBN();
  // Random numbers of several words are seldom prime, so primes of known length are generated as
  // well. They come from OpenSSL's own generator and differ between runs.
  for (int bits : {64, 256, 512}) {
    BN_generate_prime_ex(p.get(), bits, 0, nullptr, nullptr, nullptr);
    HugeWordAssignHex(BNHex(p.get()), a);
    EXPECT_EQ(HugeWordIsPrime(a), pPotentialPrime) << bits;
  }
  // Without a single prime among the random numbers, the loop above would have tested rejection
  // only.
  EXPECT_GT(primes, 0);
}
