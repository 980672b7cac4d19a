#pragma once
// Signed integers of any size: HugeInt (a sign and a HugeWord magnitude) with
// free routines, the class THugeInt that owns one, and the number theory that
// needs signed values (extended Euclid, modular inverse).
//
// Sign is -1, 0 or +1 and is 0 exactly when the magnitude is zero. The Int32
// forms take their sign from the whole 64-bit argument and use only the low 32
// bits of its magnitude. Division by zero raises EDivByZero ("Division by
// zero"); the remainder of a division is never negative.

#include <cstdint>
#include <string>

#include "Crypto.HugeWord.h"

struct HugeInt {
  int8_t Sign = 0;
  HugeWord Value;
};
using PHugeInt = HugeInt*;

// G := gcd(A, B) and X, Y such that A X + B Y = G (X = 1, Y = 0 when B is zero).
void HugeWordExtendedEuclid(const HugeWord& A, const HugeWord& B, HugeWord& G, HugeInt& X, HugeInt& Y);
// When gcd(A, M) = 1: D := the inverse of A modulo M in 0 .. M - 1 and true;
// otherwise false with D untouched.
bool HugeWordModInv(const HugeWord& A, const HugeWord& M, HugeWord& D);

void HugeIntInit(HugeInt& A);
void HugeIntInitZero(HugeInt& A);
void HugeIntInitOne(HugeInt& A);
void HugeIntInitInt64(HugeInt& A, int64_t B);
void HugeIntInitHugeInt(HugeInt& A, const HugeInt& B);
void HugeIntFinalise(HugeInt& A);

void HugeIntAssignZero(HugeInt& A);
void HugeIntAssignOne(HugeInt& A);
void HugeIntAssignMinusOne(HugeInt& A);
void HugeIntAssignWord32(HugeInt& A, uint32_t W);
void HugeIntAssignInt32(HugeInt& A, int64_t B);
void HugeIntAssignInt64(HugeInt& A, int64_t B);
void HugeIntAssign(HugeInt& A, const HugeInt& B);
void HugeIntAssignHugeWord(HugeInt& A, const HugeWord& B);

bool HugeIntIsZero(const HugeInt& A);
bool HugeIntIsNegative(const HugeInt& A);
bool HugeIntIsPositive(const HugeInt& A);
bool HugeIntIsOne(const HugeInt& A);
bool HugeIntIsMinusOne(const HugeInt& A);
bool HugeIntIsOdd(const HugeInt& A);
bool HugeIntIsEven(const HugeInt& A);
int32_t HugeIntSign(const HugeInt& A);
void HugeIntNegate(HugeInt& A);
void HugeIntAbs(HugeInt& A);

// The conversions take the low words of the magnitude and apply the sign.
uint32_t HugeIntToWord32(const HugeInt& A);
int64_t HugeIntToInt32(const HugeInt& A);
int64_t HugeIntToInt64(const HugeInt& A);

bool HugeIntEqualsWord32(const HugeInt& A, uint32_t B);
bool HugeIntEqualsInt32(const HugeInt& A, int64_t B);
bool HugeIntEqualsInt64(const HugeInt& A, int64_t B);
bool HugeIntEquals(const HugeInt& A, const HugeInt& B);
int32_t HugeIntCompareWord32(const HugeInt& A, uint32_t B);
int32_t HugeIntCompareInt32(const HugeInt& A, int64_t B);
int32_t HugeIntCompareInt64(const HugeInt& A, int64_t B);
int32_t HugeIntCompare(const HugeInt& A, const HugeInt& B);

void HugeIntAddWord32(HugeInt& A, uint32_t B);
void HugeIntAddInt32(HugeInt& A, int64_t B);
void HugeIntAdd(HugeInt& A, const HugeInt& B);
void HugeIntInc(HugeInt& A);
void HugeIntSubtractWord32(HugeInt& A, uint32_t B);
void HugeIntSubtractInt32(HugeInt& A, int64_t B);
void HugeIntSubtract(HugeInt& A, const HugeInt& B);
void HugeIntDec(HugeInt& A);
void HugeIntMultiplyInt32(HugeInt& A, int64_t B);
void HugeIntMultiply(HugeInt& A, const HugeInt& B);
void HugeIntMultiplyHugeWord(HugeInt& A, const HugeWord& B);  // keeps A's sign
void HugeIntSqr(HugeInt& A);
// Q := A div B (truncated toward zero); Rem := the remainder of the magnitudes.
void HugeIntDivideInt32(const HugeInt& A, int64_t B, HugeInt& Q, int64_t& Rem);
void HugeIntDivide(const HugeInt& A, const HugeInt& B, HugeInt& Q, HugeInt& Rem);
void HugeIntPower(HugeInt& A, uint32_t E);  // E = 0 gives 1, also for A = 0

std::string HugeIntToStr(const HugeInt& A);  // "-" before the magnitude when negative
std::string HugeIntToHex(const HugeInt& A);
// The text may begin with "-"; raises EConvertError ("Convert error") for an
// empty text, "-" alone or a character outside the digits.
void HugeIntAssignStr(const std::string& S, HugeInt& A);
void HugeIntAssignHex(const std::string& S, HugeInt& A);
void HugeIntISqrt(HugeInt& A);              // EInvalidOp ("Invalid operation") for a negative A
void HugeIntRandom(HugeInt& A, int32_t N);  // N random words and a random sign

// Owner of one HugeInt, with the signed routines as methods. The long-integer
// arguments of EqualTo and Compare use the Int64 forms, which agree with the
// Int32 forms on every value those accept.
class THugeInt {
 public:
  THugeInt();
  explicit THugeInt(int64_t A);
  THugeInt(const THugeInt& A);
  THugeInt& operator=(const THugeInt&) = delete;
  ~THugeInt();

  void AssignZero();
  void AssignOne();
  void AssignMinusOne();
  void Assign(int64_t A);
  void Assign(const THugeInt& A);

  bool IsZero() const;
  bool IsNegative() const;
  bool IsPositive() const;
  bool IsOne() const;
  bool IsMinusOne() const;
  bool IsOdd() const;
  bool IsEven() const;
  int32_t Sign() const;
  void Negate();
  void Abs();

  uint32_t ToWord32() const;
  int64_t ToInt32() const;
  int64_t ToInt64() const;

  bool EqualTo(uint32_t A) const;
  bool EqualTo(int64_t A) const;
  bool EqualTo(const THugeInt& A) const;
  int32_t Compare(uint32_t A) const;
  int32_t Compare(int64_t A) const;
  int32_t Compare(const THugeInt& A) const;

  void Add(int64_t A);
  void Add(const THugeInt& A);
  void Subtract(int64_t A);
  void Subtract(const THugeInt& A);
  void Multiply(int64_t A);
  void Multiply(const THugeInt& A);
  void Inc();
  void Dec();
  void Sqr();
  // The object becomes the quotient.
  void Divide(int64_t B, int64_t& R);
  void Divide(const THugeInt& B, THugeInt& R);
  void Power(uint32_t B);

  std::string ToStr() const;
  std::string ToHex() const;
  void AssignStr(const std::string& A);
  void AssignHex(const std::string& A);
  void ISqrt();
  void Random(int32_t Size);

 private:
  HugeInt FValue;
};
