/*
 * Implements signed integers of arbitrary size as a sign beside an unsigned HugeWord magnitude.
 * Sign is -1, 0 or 1, and it must be 0 exactly when the magnitude is zero, because tests such as
 * HugeIntIsZero look at the sign alone. Additions and subtractions meet in AddSigned, comparisons
 * in CompareSigned and most products in MultiplySigned, which settle the sign and leave the digits
 * to the HugeWord routines. THugeInt owns one such value and forwards its methods to these
 * functions.
 */
#include "Crypto.HugeInt.h"

#include "Crypto.Random.h"

namespace {

// Negating after the cast to unsigned avoids signed overflow: -2^63 gives 2^63, which no int64_t
// can hold.
uint64_t Magnitude64(int64_t b) { return b < 0 ? 0 - uint64_t(b) : uint64_t(b); }
int8_t SignOf(int64_t b) { return b < 0 ? -1 : b > 0 ? 1 : 0; }

// For use after a step that set a nonzero sign although the magnitude may have come out as zero.
void FixZeroSign(HugeInt& A) {
  if (HugeWordIsZero(A.Value)) A.Sign = 0;
}

// A := A + sign * |B| for a magnitude B, by the sign rules of addition.
void AddSigned(HugeInt& A, int8_t sign, const HugeWord& B) {
  if (sign == 0) return;
  // Zero plus B is B with its sign. A nonzero sign must come with a nonzero B, or A would end as a
  // zero that carries a sign.
  if (A.Sign == 0) {
    HugeWordAssign(A.Value, B);
    A.Sign = sign;
    return;
  }
  if (A.Sign == sign) {
    HugeWordAdd(A.Value, B);
    return;
  }
  // With opposite signs the magnitudes are subtracted, and c tells which was larger. For 3 + (-5)
  // the magnitude becomes 2, c is negative and the sign flips, giving -2.
  const int32_t c = HugeWordSubtract(A.Value, B);
  if (c == 0) A.Sign = 0;
  if (c < 0) A.Sign = int8_t(-A.Sign);
}

void AddSignedWord(HugeInt& A, int8_t sign, uint32_t w) {
  HugeWord b;
  HugeWordAssignWord32(b, w);
  // Sign 0 makes AddSigned return at once, so a zero word never reaches it with a nonzero sign.
  AddSigned(A, w == 0 ? 0 : sign, b);
}

// The order of two signed values given the order of their magnitudes.
int32_t CompareSigned(int8_t signA, int8_t signB, int32_t magnitudeOrder) {
  // Different signs settle the order without the magnitudes. For two negatives the magnitude order
  // is reversed: 5 is above 3, so -5 is below -3.
  if (signA != signB) return signA < signB ? -1 : 1;
  if (signA == 0) return 0;
  return signA > 0 ? magnitudeOrder : -magnitudeOrder;
}

void MultiplySigned(HugeInt& A, int8_t sign, const HugeWord& B) {
  if (A.Sign == 0) return;
  if (sign == 0 || HugeWordIsZero(B)) {
    HugeIntAssignZero(A);
    return;
  }
  // B may be A's own magnitude, as in HugeIntSqr. The sign parameter is a copy, so it still holds
  // the factor's sign when A.Sign is overwritten below.
  HugeWordMultiply(A.Value, A.Value, B);
  A.Sign = int8_t(A.Sign == sign ? 1 : -1);
}

template <typename TAssign>
void AssignSignedText(const std::string& S, HugeInt& A, TAssign assignMagnitude) {
  if (S.empty()) throw EConvertError("Convert error");
  // Only a minus sign is taken off here; the rest of the text goes to assignMagnitude as it
  // stands. The text "-0" ends with sign 0 through FixZeroSign.
  if (S[0] == '-') {
    A.Sign = -1;
    assignMagnitude(S.substr(1), A.Value);
  } else {
    A.Sign = 1;
    assignMagnitude(S, A.Value);
  }
  FixZeroSign(A);
}

}  // namespace

// --- signed number theory ---

void HugeWordExtendedEuclid(const HugeWord& A, const HugeWord& B, HugeWord& G, HugeInt& X, HugeInt& Y) {
  // Throughout the loop A*x0 + B*y0 = p and A*x1 + B*y1 = q. The starting values (1, 0) and (0, 1)
  // make this true for p = A and q = B, and each round keeps it, so when q reaches zero p is the
  // greatest common divisor and x0, y0 are its coefficients. For A = 3 and B = 7 the quotients are
  // 0, 2 and 3, and the result is G = 1, X = -2, Y = 1, as 3*(-2) + 7*1 = 1.
  HugeWord p, q, quotient, remainder;
  HugeInt x0, x1, y0, y1, t;
  HugeWordAssign(p, A);
  HugeWordAssign(q, B);
  HugeWordNormalise(p);
  HugeWordNormalise(q);
  HugeIntAssignOne(x0);
  HugeIntAssignOne(y1);
  while (!HugeWordIsZero(q)) {
    HugeWordDivide(p, q, quotient, remainder);
    HugeWordAssign(p, q);
    HugeWordAssign(q, remainder);
    // (x0, x1) := (x1, x0 - x1 * quotient), and the same for y.
    for (auto [u0, u1] : {std::pair{&x0, &x1}, std::pair{&y0, &y1}}) {
      // t serves twice: first as the product u1 * quotient, then to hold the new u1 while the old
      // one moves into u0.
      HugeIntAssign(t, *u1);
      HugeIntMultiplyHugeWord(t, quotient);
      HugeIntSubtract(*u0, t);
      HugeIntAssign(t, *u0);
      HugeIntAssign(*u0, *u1);
      HugeIntAssign(*u1, t);
    }
  }
  // The results are written only after the loop, when A and B are no longer read, so G may be the
  // same object as one of them.
  HugeWordAssign(G, p);
  HugeIntAssign(X, x0);
  HugeIntAssign(Y, y0);
}

bool HugeWordModInv(const HugeWord& A, const HugeWord& M, HugeWord& D) {
  HugeWord g;
  HugeInt x, y;
  HugeWordExtendedEuclid(A, M, g, x, y);
  // An inverse exists only when A and M have no common factor; otherwise D is left as it was.
  if (!HugeWordIsOne(g)) return false;
  // From A*x + M*y = 1, x is the inverse of A, but it may be negative. For A = 3 and M = 7 it is
  // -2, and adding M gives 5: 3*5 = 15 = 2*7 + 1.
  if (x.Sign < 0) {
    HugeInt m;
    HugeIntAssignHugeWord(m, M);
    HugeIntAdd(x, m);
  }
  HugeWordAssign(D, x.Value);
  return true;
}

// --- storage and assignment ---

void HugeIntInit(HugeInt& A) {
  A.Sign = 0;
  HugeWordInit(A.Value);
}
// HugeIntInit already sets the sign to 0, so zero needs no further step.
void HugeIntInitZero(HugeInt& A) { HugeIntInit(A); }
void HugeIntInitOne(HugeInt& A) {
  HugeIntInit(A);
  HugeIntAssignOne(A);
}
void HugeIntInitInt64(HugeInt& A, int64_t B) {
  HugeIntInit(A);
  HugeIntAssignInt64(A, B);
}
void HugeIntInitHugeInt(HugeInt& A, const HugeInt& B) {
  HugeIntInit(A);
  HugeIntAssign(A, B);
}
void HugeIntFinalise(HugeInt& A) {
  HugeWordFinalise(A.Value);
  A.Sign = 0;
}

void HugeIntAssignZero(HugeInt& A) {
  A.Sign = 0;
  HugeWordAssignZero(A.Value);
}
void HugeIntAssignOne(HugeInt& A) {
  A.Sign = 1;
  HugeWordAssignOne(A.Value);
}
void HugeIntAssignMinusOne(HugeInt& A) {
  A.Sign = -1;
  HugeWordAssignOne(A.Value);
}
void HugeIntAssignWord32(HugeInt& A, uint32_t W) {
  HugeWordAssignWord32(A.Value, W);
  A.Sign = W == 0 ? 0 : 1;
}
void HugeIntAssignInt32(HugeInt& A, int64_t B) {
  HugeWordAssignInt32(A.Value, B);
  A.Sign = SignOf(B);
  // SignOf looks at all 64 bits of B; this keeps the sign in step with the magnitude if that came
  // out as zero.
  FixZeroSign(A);
}
void HugeIntAssignInt64(HugeInt& A, int64_t B) {
  HugeWordAssignWord64(A.Value, Magnitude64(B));
  // No FixZeroSign is needed, since Magnitude64 gives zero only for B = 0.
  A.Sign = SignOf(B);
}
void HugeIntAssign(HugeInt& A, const HugeInt& B) {
  A.Sign = B.Sign;
  HugeWordAssign(A.Value, B.Value);
}
// A HugeWord has no sign, so the result is zero or positive.
void HugeIntAssignHugeWord(HugeInt& A, const HugeWord& B) {
  HugeWordAssign(A.Value, B);
  A.Sign = HugeWordIsZero(B) ? 0 : 1;
}

// --- tests and conversions ---

bool HugeIntIsZero(const HugeInt& A) { return A.Sign == 0; }
bool HugeIntIsNegative(const HugeInt& A) { return A.Sign < 0; }
bool HugeIntIsPositive(const HugeInt& A) { return A.Sign > 0; }
// The sign must be tested too, as HugeWordIsOne sees only the magnitude, which is also one for -1.
bool HugeIntIsOne(const HugeInt& A) { return A.Sign > 0 && HugeWordIsOne(A.Value); }
bool HugeIntIsMinusOne(const HugeInt& A) { return A.Sign < 0 && HugeWordIsOne(A.Value); }
bool HugeIntIsOdd(const HugeInt& A) { return HugeWordIsOdd(A.Value); }
bool HugeIntIsEven(const HugeInt& A) { return HugeWordIsEven(A.Value); }
int32_t HugeIntSign(const HugeInt& A) { return A.Sign; }
// Zero needs no special case, because its sign 0 negates to 0.
void HugeIntNegate(HugeInt& A) { A.Sign = int8_t(-A.Sign); }
void HugeIntAbs(HugeInt& A) {
  if (A.Sign < 0) A.Sign = 1;
}

// The sign is dropped, so -5 gives 5.
uint32_t HugeIntToWord32(const HugeInt& A) { return HugeWordToWord32(A.Value); }
int64_t HugeIntToInt32(const HugeInt& A) {
  // Held in 64 bits so that negation cannot overflow: the magnitude 4294967295 with a negative
  // sign gives -4294967295.
  const int64_t w = HugeWordToWord32(A.Value);
  return A.Sign < 0 ? -w : w;
}
int64_t HugeIntToInt64(const HugeInt& A) {
  // Unsigned negation wraps, so the magnitude 2^63 gives -2^63.
  const uint64_t w = HugeWordToWord64(A.Value);
  return int64_t(A.Sign < 0 ? 0 - w : w);
}

// --- equality and order ---

bool HugeIntEqualsWord32(const HugeInt& A, uint32_t B) {
  return A.Sign >= 0 && HugeWordEqualsWord32(A.Value, B);
}
bool HugeIntEqualsInt32(const HugeInt& A, int64_t B) {
  if (A.Sign < 0) return B < 0 && HugeWordEqualsWord32(A.Value, uint32_t(Magnitude64(B)));
  return HugeWordEqualsInt32(A.Value, B);
}
bool HugeIntEqualsInt64(const HugeInt& A, int64_t B) {
  // The limit on Used keeps a longer magnitude from matching by its low 64 bits alone. Magnitude64
  // lets B = -2^63 be compared as 2^63.
  if (A.Sign < 0) return B < 0 && A.Value.Used <= 2 && HugeWordToWord64(A.Value) == Magnitude64(B);
  return HugeWordEqualsInt64(A.Value, B);
}
bool HugeIntEquals(const HugeInt& A, const HugeInt& B) {
  return A.Sign == B.Sign && HugeWordEquals(A.Value, B.Value);
}

int32_t HugeIntCompareWord32(const HugeInt& A, uint32_t B) {
  // The sign of B is 0 or 1 here, so a negative A comes out as less whatever the magnitudes are.
  return CompareSigned(A.Sign, B == 0 ? 0 : 1, HugeWordCompareWord32(A.Value, B));
}
int32_t HugeIntCompareInt32(const HugeInt& A, int64_t B) {
  const uint32_t magnitude = uint32_t(Magnitude64(B));
  return CompareSigned(A.Sign, SignOf(B), HugeWordCompareWord32(A.Value, magnitude));
}
int32_t HugeIntCompareInt64(const HugeInt& A, int64_t B) {
  HugeWord magnitude;
  // B is turned into a HugeWord so that its full 64-bit magnitude can be compared with an A of any
  // length.
  HugeWordAssignWord64(magnitude, Magnitude64(B));
  return CompareSigned(A.Sign, SignOf(B), HugeWordCompare(A.Value, magnitude));
}
int32_t HugeIntCompare(const HugeInt& A, const HugeInt& B) {
  return CompareSigned(A.Sign, B.Sign, HugeWordCompare(A.Value, B.Value));
}

// --- arithmetic ---

void HugeIntAddWord32(HugeInt& A, uint32_t B) { AddSignedWord(A, 1, B); }
void HugeIntAddInt32(HugeInt& A, int64_t B) { AddSignedWord(A, SignOf(B), uint32_t(Magnitude64(B))); }
void HugeIntAdd(HugeInt& A, const HugeInt& B) {
  // A + A is done as a shift by one bit, so AddSigned is not given a B that changes while A is
  // being written. The sign stays right, also for zero.
  if (&A == &B) {
    HugeWordShl1(A.Value);
    return;
  }
  AddSigned(A, B.Sign, B.Value);
}
void HugeIntInc(HugeInt& A) { AddSignedWord(A, 1, 1); }
void HugeIntSubtractWord32(HugeInt& A, uint32_t B) { AddSignedWord(A, -1, B); }
void HugeIntSubtractInt32(HugeInt& A, int64_t B) {
  AddSignedWord(A, int8_t(-SignOf(B)), uint32_t(Magnitude64(B)));
}
void HugeIntSubtract(HugeInt& A, const HugeInt& B) {
  // A - A is zero, settled here so that HugeWordSubtract is not given the same object twice.
  if (&A == &B) {
    HugeIntAssignZero(A);
    return;
  }
  // A - B is added as A + (-B): for 3 - (-5) the sign passed is 1, and the result is 8.
  AddSigned(A, int8_t(-B.Sign), B.Value);
}
// From 1 this gives a zero with sign 0; from 0 it gives -1 through the zero case of AddSigned.
void HugeIntDec(HugeInt& A) { AddSignedWord(A, -1, 1); }

void HugeIntMultiplyInt32(HugeInt& A, int64_t B) {
  HugeWord b;
  HugeWordAssignInt32(b, B);
  MultiplySigned(A, SignOf(B), b);
}
void HugeIntMultiply(HugeInt& A, const HugeInt& B) { MultiplySigned(A, B.Sign, B.Value); }
void HugeIntMultiplyHugeWord(HugeInt& A, const HugeWord& B) {
  // B has no sign, so A keeps its own; only a zero product needs the sign changed.
  if (A.Sign == 0) return;
  if (HugeWordIsZero(B)) {
    HugeIntAssignZero(A);
    return;
  }
  HugeWordMultiply(A.Value, A.Value, B);
}
// Passing A's own sign makes the two signs equal, so the square of a negative value comes out
// positive.
void HugeIntSqr(HugeInt& A) { MultiplySigned(A, A.Sign, A.Value); }

void HugeIntDivideInt32(const HugeInt& A, int64_t B, HugeInt& Q, int64_t& Rem) {
  const uint32_t divisor = uint32_t(Magnitude64(B));
  if (B == 0 || divisor == 0) throw EDivByZero("Division by zero");
  if (A.Sign == 0) {
    HugeIntAssignZero(Q);
    Rem = 0;
    return;
  }
  // Worked out before the division, because Q may be A itself, as in THugeInt::Divide, and its
  // sign is then overwritten.
  const int8_t sign = int8_t(A.Sign == SignOf(B) ? 1 : -1);
  uint32_t remainder = 0;
  HugeWordDivideWord32(A.Value, divisor, Q.Value, remainder);
  Q.Sign = sign;
  FixZeroSign(Q);
  // This is the remainder of the magnitudes and so not negative: -7 by 2 gives Q = -3 and Rem = 1.
  Rem = remainder;
}

void HugeIntDivide(const HugeInt& A, const HugeInt& B, HugeInt& Q, HugeInt& Rem) {
  if (B.Sign == 0) throw EDivByZero("Division by zero");
  if (A.Sign == 0) {
    HugeIntAssignZero(Q);
    HugeIntAssignZero(Rem);
    return;
  }
  const int8_t sign = int8_t(A.Sign == B.Sign ? 1 : -1);
  HugeWordDivide(A.Value, B.Value, Q.Value, Rem.Value);
  Q.Sign = sign;
  // The quotient can be zero although A is not: 3 by 5 gives Q = 0, whose sign must be 0, and Rem
  // = 3.
  FixZeroSign(Q);
  Rem.Sign = 1;
  FixZeroSign(Rem);
}

void HugeIntPower(HugeInt& A, uint32_t E) {
  // Tested before the check for a zero A, so zero to the power 0 gives 1.
  if (E == 0) {
    HugeIntAssignOne(A);
    return;
  }
  if (A.Sign == 0 || HugeIntIsOne(A) || E == 1) return;
  if (E == 2) {
    HugeIntSqr(A);
    return;
  }
  HugeWordPower(A.Value, E);
  // HugeWordPower sees only the magnitude, so the sign is settled here: (-2)^3 stays negative as
  // -8, while (-2)^4 becomes 16.
  if (A.Sign < 0 && E % 2 == 0) A.Sign = 1;
}

// --- text, square root, random ---

std::string HugeIntToStr(const HugeInt& A) { return (A.Sign < 0 ? "-" : "") + HugeWordToStr(A.Value); }
std::string HugeIntToHex(const HugeInt& A) { return (A.Sign < 0 ? "-" : "") + HugeWordToHex(A.Value); }
void HugeIntAssignStr(const std::string& S, HugeInt& A) { AssignSignedText(S, A, HugeWordAssignStr); }
void HugeIntAssignHex(const std::string& S, HugeInt& A) { AssignSignedText(S, A, HugeWordAssignHex); }

void HugeIntISqrt(HugeInt& A) {
  if (A.Sign == 0) return;
  if (A.Sign < 0) throw EInvalidOp("Invalid operation");
  // The sign can stay 1, since the integer root of a magnitude of at least 1 is itself at least 1.
  HugeWordISqrt(A.Value);
}

void HugeIntRandom(HugeInt& A, int32_t N) {
  HugeWordRandom(A.Value, N);
  // A zero magnitude takes sign 0 and draws no random bit; otherwise one further bit picks the
  // sign.
  if (HugeWordIsZero(A.Value)) {
    A.Sign = 0;
  } else {
    A.Sign = NextRandomBit() ? 1 : -1;
  }
}

// --- THugeInt ---

THugeInt::THugeInt() { HugeIntInit(FValue); }
THugeInt::THugeInt(int64_t A) { HugeIntInitInt64(FValue, A); }
THugeInt::THugeInt(const THugeInt& A) { HugeIntInitHugeInt(FValue, A.FValue); }
// Pairs with the HugeIntInit call that each constructor makes.
THugeInt::~THugeInt() { HugeIntFinalise(FValue); }

void THugeInt::AssignZero() { HugeIntAssignZero(FValue); }
void THugeInt::AssignOne() { HugeIntAssignOne(FValue); }
void THugeInt::AssignMinusOne() { HugeIntAssignMinusOne(FValue); }
void THugeInt::Assign(int64_t A) { HugeIntAssignInt64(FValue, A); }
void THugeInt::Assign(const THugeInt& A) { HugeIntAssign(FValue, A.FValue); }

bool THugeInt::IsZero() const { return HugeIntIsZero(FValue); }
bool THugeInt::IsNegative() const { return HugeIntIsNegative(FValue); }
bool THugeInt::IsPositive() const { return HugeIntIsPositive(FValue); }
bool THugeInt::IsOne() const { return HugeIntIsOne(FValue); }
bool THugeInt::IsMinusOne() const { return HugeIntIsMinusOne(FValue); }
bool THugeInt::IsOdd() const { return HugeIntIsOdd(FValue); }
bool THugeInt::IsEven() const { return HugeIntIsEven(FValue); }
int32_t THugeInt::Sign() const { return HugeIntSign(FValue); }
void THugeInt::Negate() { HugeIntNegate(FValue); }
void THugeInt::Abs() { HugeIntAbs(FValue); }

uint32_t THugeInt::ToWord32() const { return HugeIntToWord32(FValue); }
int64_t THugeInt::ToInt32() const { return HugeIntToInt32(FValue); }
int64_t THugeInt::ToInt64() const { return HugeIntToInt64(FValue); }

bool THugeInt::EqualTo(uint32_t A) const { return HugeIntEqualsWord32(FValue, A); }
bool THugeInt::EqualTo(int64_t A) const { return HugeIntEqualsInt64(FValue, A); }
bool THugeInt::EqualTo(const THugeInt& A) const { return HugeIntEquals(FValue, A.FValue); }
int32_t THugeInt::Compare(uint32_t A) const { return HugeIntCompareWord32(FValue, A); }
int32_t THugeInt::Compare(int64_t A) const { return HugeIntCompareInt64(FValue, A); }
int32_t THugeInt::Compare(const THugeInt& A) const { return HugeIntCompare(FValue, A.FValue); }

void THugeInt::Add(int64_t A) { HugeIntAddInt32(FValue, A); }
void THugeInt::Add(const THugeInt& A) { HugeIntAdd(FValue, A.FValue); }
void THugeInt::Subtract(int64_t A) { HugeIntSubtractInt32(FValue, A); }
void THugeInt::Subtract(const THugeInt& A) { HugeIntSubtract(FValue, A.FValue); }
void THugeInt::Multiply(int64_t A) { HugeIntMultiplyInt32(FValue, A); }
void THugeInt::Multiply(const THugeInt& A) { HugeIntMultiply(FValue, A.FValue); }
void THugeInt::Inc() { HugeIntInc(FValue); }
void THugeInt::Dec() { HugeIntDec(FValue); }
void THugeInt::Sqr() { HugeIntSqr(FValue); }
// FValue is both dividend and quotient, so the object is replaced by the quotient and R receives
// the remainder.
void THugeInt::Divide(int64_t B, int64_t& R) { HugeIntDivideInt32(FValue, B, FValue, R); }
// R must be another object than this one, since the quotient and the remainder are stored
// separately.
void THugeInt::Divide(const THugeInt& B, THugeInt& R) { HugeIntDivide(FValue, B.FValue, FValue, R.FValue); }
void THugeInt::Power(uint32_t B) { HugeIntPower(FValue, B); }

std::string THugeInt::ToStr() const { return HugeIntToStr(FValue); }
std::string THugeInt::ToHex() const { return HugeIntToHex(FValue); }
// Accepts a leading minus sign; empty text raises EConvertError.
void THugeInt::AssignStr(const std::string& A) { HugeIntAssignStr(A, FValue); }
void THugeInt::AssignHex(const std::string& A) { HugeIntAssignHex(A, FValue); }
void THugeInt::ISqrt() { HugeIntISqrt(FValue); }
void THugeInt::Random(int32_t Size) { HugeIntRandom(FValue, Size); }
