/*
 * Tests signed big integers made of a magnitude and a separate sign, first with small hand-made
 * cases and then with random values against OpenSSL's BIGNUM. The helpers turn a HugeInt into a
 * BIGNUM and both kinds into decimal text, which is how most results are compared. The free
 * functions change or fill the variables passed to them, so later checks in a test often depend on
 * values left by earlier ones. The last test goes through the THugeInt class.
 */
#include "Crypto.HugeInt.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

#include "BigNumbers.h"

namespace {

// The 32-bit words are stored least significant first, so on a little-endian machine they can be
// read as one little-endian byte string of Used * 4 bytes. The sign is set separately, as the
// words hold only the magnitude.
TBN ToBN(const HugeInt& a) {
  TBN r = NewBN();
  BN_lebin2bn(reinterpret_cast<const uint8_t*>(a.Value.Data), a.Value.Used * 4, r.get());
  BN_set_negative(r.get(), a.Sign < 0);
  return r;
}

// BN_bn2dec allocates the text and the caller owns it, so it is copied before OPENSSL_free.
std::string Dec(const BIGNUM* b) {
  char* text = BN_bn2dec(b);
  std::string s = text;
  OPENSSL_free(text);
  return s;
}

// Returns its argument so that a value can be set inside the call that uses it.
HugeInt& Set(HugeInt& a, const char* text) {
  HugeIntAssignStr(text, a);
  return a;
}

// Its magnitude, 2^63, does not fit in an int64_t, so negating it directly would overflow.
const int64_t kInt64Min = std::numeric_limits<int64_t>::min();

}  // namespace

TEST(HugeInt, SignedTextDivisionAndPower) {
  HugeInt a, b, q, r;
  Set(a, "-0");
  // Zero has the sign 0, even when the text carries a minus.
  EXPECT_EQ(a.Sign, 0);
  EXPECT_THROW(Set(a, "-"), EConvertError);
  EXPECT_THROW(Set(a, ""), EConvertError);
  EXPECT_EQ(HugeIntToStr(Set(a, "-42")), "-42");
  HugeIntAssignMinusOne(a);
  EXPECT_EQ(HugeIntToHex(a), "-00000001");
  HugeIntAssignHex("-ff", a);
  EXPECT_EQ(HugeIntToInt64(a), -255);

  // The quotient is cut towards zero and the remainder is not negative, so the magnitudes obey the
  // usual rule: for -7 / 2, 7 = 3 * 2 + 1 gives -3 and 1.
  static const struct {
    const char* a;
    const char* b;
    const char* q;
    int64_t rem;
  } kDivisions[] = {{"-7", "2", "-3", 1},
                    {"7", "-2", "-3", 1},
                    {"-7", "-2", "3", 1},
                    {"6", "-3", "-2", 0},
                    {"0", "-3", "0", 0}};
  for (const auto& row : kDivisions) {
    HugeIntDivide(Set(a, row.a), Set(b, row.b), q, r);
    EXPECT_EQ(HugeIntToStr(q), row.q) << row.a << " / " << row.b;
    EXPECT_EQ(HugeIntToInt64(r), row.rem) << row.a << " / " << row.b;
    // Starts at a value that no row expects, so a remainder left unset is noticed.
    int64_t rem = -1;
    HugeIntDivideInt32(a, HugeIntToInt64(b), q, rem);
    EXPECT_EQ(HugeIntToStr(q), row.q) << row.a << " / " << row.b;
    EXPECT_EQ(rem, row.rem);
  }
  HugeIntAssignZero(b);
  // A known value, to show that the refused division leaves the quotient alone.
  Set(q, "5");
  EXPECT_THROW(HugeIntDivide(a, b, q, r), EDivByZero);
  EXPECT_EQ(HugeIntToStr(q), "5");

  // An odd exponent keeps the minus and an even one drops it. Exponent 0 gives 1, also for base 0.
  static const struct {
    const char* base;
    uint32_t e;
    const char* result;
  } kPowers[] = {{"-2", 3, "-8"}, {"-2", 2, "4"}, {"-5", 0, "1"},
                 {"0", 0, "1"},   {"-1", 4, "1"}, {"-3", 5, "-243"}};
  for (const auto& row : kPowers) {
    HugeIntPower(Set(a, row.base), row.e);
    EXPECT_EQ(HugeIntToStr(a), row.result) << row.base << "^" << row.e;
  }

  Set(a, "-4");
  try {
    HugeIntISqrt(a);
    FAIL();
  } catch (const EInvalidOp& e) {
    EXPECT_EQ(e.Message(), "Invalid operation");
  }
  HugeIntRandom(a, 0);
  EXPECT_EQ(a.Sign, 0);
}

TEST(HugeInt, SmallestInt64RoundTripsAndCompares) {
  HugeInt a;
  HugeIntAssignInt64(a, kInt64Min);
  EXPECT_EQ(a.Sign, -1);
  EXPECT_EQ(HugeWordToHex(a.Value), "8000000000000000");
  EXPECT_EQ(HugeIntToInt64(a), kInt64Min);
  EXPECT_EQ(HugeIntCompareInt64(a, kInt64Min), 0);
  EXPECT_TRUE(HugeIntEqualsInt64(a, kInt64Min));

  // The rows next to -2^63 differ from it by one. -2^64 and -2^127 have 64 zero low bits, so a
  // comparison that looked only at those would take them for 0.
  static const struct {
    const char* value;
    int32_t order;  // against -2^63
  } kOrders[] = {{"-1", 1},
                 {"-9223372036854775807", 1},
                 {"-9223372036854775809", -1},
                 {"-18446744073709551616", -1},
                 {"-170141183460469231731687303715884105728", -1},
                 {"0", 1}};
  for (const auto& row : kOrders) {
    HugeIntAssignStr(row.value, a);
    EXPECT_EQ(HugeIntCompareInt64(a, kInt64Min), row.order) << row.value;
  }
  EXPECT_EQ(HugeIntCompareWord32(Set(a, "-1"), 0), -1);
  EXPECT_EQ(HugeIntCompareInt32(Set(a, "-5"), -7), 1);
  EXPECT_TRUE(HugeIntEqualsInt32(Set(a, "-5"), -5));
  // The value is still -5 from the line above: an equal magnitude with another sign is not equal.
  EXPECT_FALSE(HugeIntEqualsWord32(a, 5));
}

// 3 * 5 = 15 = 2 * 7 + 1, so 5 is the inverse. 10 leaves 3 modulo 7 and has the same one. 2 and 4
// share a factor, so there is none, and the result keeps its earlier 5.
TEST(HugeInt, ModularInverse) {
  HugeWord a, m, d;
  HugeWordAssignWord32(a, 3);
  HugeWordAssignWord32(m, 7);
  ASSERT_TRUE(HugeWordModInv(a, m, d));
  EXPECT_TRUE(HugeWordEqualsWord32(d, 5));
  HugeWordAssignWord32(a, 10);
  ASSERT_TRUE(HugeWordModInv(a, m, d));
  EXPECT_TRUE(HugeWordEqualsWord32(d, 5));
  HugeWordAssignWord32(a, 2);
  HugeWordAssignWord32(m, 4);
  EXPECT_FALSE(HugeWordModInv(a, m, d));
  EXPECT_TRUE(HugeWordEqualsWord32(d, 5));

  HugeWord g;
  HugeInt x, y;
  // With 0 as the second number the divisor is the first: 12 = 12 * 1 + 0 * 0.
  HugeWordAssignWord32(a, 12);
  HugeWordAssignZero(m);
  HugeWordExtendedEuclid(a, m, g, x, y);
  EXPECT_TRUE(HugeWordEqualsWord32(g, 12));
  EXPECT_TRUE(HugeIntIsOne(x));
  EXPECT_TRUE(HugeIntIsZero(y));
}

TEST(HugeInt, ArithmeticAndInverseAgreeWithOpenSSL) {
  // A fixed seed makes each run use the same numbers, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  TBN expected = NewBN(), rem = NewBN();
  HugeInt a, b, t, q, r;
  HugeWord inverse;
  auto make = [&](HugeInt& v) {
    static const int kSizes[] = {0, 1, 2, 3, 5, 8, 16};
    const int words = kSizes[random() % std::size(kSizes)];
    HugeWordSetSizeRaw(v.Value, words);
    // About a third of the words are all ones, which provokes long carries and borrows.
    for (int i = 0; i < words; ++i) v.Value.Data[i] = random() % 3 == 0 ? 0xFFFFFFFFu : uint32_t(random());
    HugeWordNormalise(v.Value);
    // Set after normalising, because a zero value must have the sign 0.
    v.Sign = HugeWordIsZero(v.Value) ? 0 : random() % 2 ? 1 : -1;
  };
  for (int round = 0; round < 400; ++round) {
    make(a);
    make(b);
    TBN x = ToBN(a), y = ToBN(b);

    // The arithmetic overwrites its first operand, so it works on a copy and a stays valid for the
    // later steps.
    HugeIntAssign(t, a);
    HugeIntAdd(t, b);
    BN_add(expected.get(), x.get(), y.get());
    ASSERT_EQ(HugeIntToStr(t), Dec(expected.get()));
    HugeIntAssign(t, a);
    HugeIntSubtract(t, b);
    BN_sub(expected.get(), x.get(), y.get());
    ASSERT_EQ(HugeIntToStr(t), Dec(expected.get()));
    HugeIntAssign(t, a);
    HugeIntMultiply(t, b);
    BN_mul(expected.get(), x.get(), y.get(), ctx.get());
    ASSERT_EQ(HugeIntToStr(t), Dec(expected.get()));
    // Only the sign of BN_cmp's result is used, reduced to -1, 0 or 1.
    ASSERT_EQ(HugeIntCompare(a, b), BN_cmp(x.get(), y.get()) < 0 ? -1 : BN_cmp(x.get(), y.get()) > 0 ? 1 : 0);

    if (b.Sign == 0) continue;
    // OpenSSL truncates too, but gives the remainder the dividend's sign.
    HugeIntDivide(a, b, q, r);
    BN_div(expected.get(), rem.get(), x.get(), y.get(), ctx.get());
    BN_set_negative(rem.get(), 0);
    ASSERT_EQ(HugeIntToStr(q), Dec(expected.get()));
    ASSERT_EQ(HugeIntToStr(r), Dec(rem.get()));

    // The inverse is taken of the bare magnitudes, so OpenSSL's operands lose their signs as well.
    BN_set_negative(x.get(), 0);
    BN_set_negative(y.get(), 0);
    // Modulo 1 every number is congruent to 0, so an inverse there is a matter of convention and
    // is not compared.
    if (BN_is_one(y.get())) continue;
    // A null result means that no inverse exists. Otherwise it points to expected, which keeps
    // ownership, so it is not freed.
    BIGNUM* inv = BN_mod_inverse(expected.get(), x.get(), y.get(), ctx.get());
    const bool invertible = HugeWordModInv(a.Value, b.Value, inverse);
    ASSERT_EQ(invertible, inv != nullptr) << HugeIntToStr(a) << " mod " << HugeIntToStr(b);
    if (invertible) {
      ASSERT_EQ(HugeWordToStr(inverse), Dec(expected.get()));
    }
  }
}

TEST(THugeInt, MethodsWorkOnTheOwnedValue) {
  THugeInt a(-7), b(2), r;
  int64_t rem = 0;
  // The division works in place, so a copy is used and a is still -7 for the second form.
  THugeInt c(a);
  c.Divide(b, r);
  EXPECT_EQ(c.ToStr(), "-3");
  EXPECT_EQ(r.ToInt64(), 1);
  a.Divide(int64_t(2), rem);
  EXPECT_EQ(a.ToInt64(), -3);
  EXPECT_EQ(rem, 1);
  // -3 * 2 = -6, plus 1 is -5, and squared 25.
  a.Multiply(b);
  a.Add(int64_t(1));
  a.Sqr();
  EXPECT_EQ(a.ToStr(), "25");
  // Both operands are the same object, so the method must cope with its argument changing as it
  // writes.
  a.Subtract(a);
  EXPECT_TRUE(a.IsZero());
  EXPECT_TRUE(a.IsEven());
  a.Assign(2);
  EXPECT_TRUE(a.IsEven());
  a.Assign(1);
  EXPECT_FALSE(a.IsEven());
  a.Assign(-3);
  EXPECT_FALSE(a.IsEven());
  EXPECT_EQ(a.Compare(int64_t(-3)), 0);
  EXPECT_EQ(a.Compare(uint32_t(0)), -1);
  EXPECT_TRUE(a.EqualTo(int64_t(-3)));
  a.AssignHex("-10");
  EXPECT_EQ(a.ToStr(), "-16");
  EXPECT_THROW(a.Divide(THugeInt(), r), EDivByZero);
}
