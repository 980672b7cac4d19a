#pragma once
// Unsigned integers of any size (HugeWord): a growable array of 32-bit words,
// least significant first, with free routines for storage, comparison, bits,
// arithmetic, number theory, text, random values and primality.
//
// Rules every routine keeps:
// - The value is the sum of Data[i] * 2^(32 i) for i < Used; zero has Used 0.
// - Given normalised operands (top word not zero) results are normalised, except
//   HugeWordSetSize, HugeWordSetSizeRaw, HugeWordSetElement, HugeWordShr,
//   HugeWordShr1 and HugeWordMultiplyLong, which leave the top words to the caller.
// - The storage read as bytes is the value's little-endian byte string.
// - First storage holds exactly the words asked for, zero-filled; growing past
//   Alloc reallocates to max(2 Alloc, words asked for); shrinking never releases.
// - A value owns its storage; storage is overwritten with zeros before it is
//   released or moved, since values carry key material.
// Routines that take several values accept the same value in more than one
// place unless their comment says otherwise.

#include <cstdint>
#include <string>

#include "Lib.Exceptions.h"

using HugeWordElement = uint32_t;
using PHugeWordElement = HugeWordElement*;

struct HugeWord {
  int32_t Used = 0;
  int32_t Alloc = 0;
  PHugeWordElement Data = nullptr;

  HugeWord() = default;
  HugeWord(const HugeWord&) = delete;
  HugeWord& operator=(const HugeWord&) = delete;
  // Releases the storage as HugeWordFinalise does.
  ~HugeWord();
};
using PHugeWord = HugeWord*;

enum TPrimality {
  pPotentialPrime,  // passed every test without being proven prime
  pNotPrime,        // composite, or 0 or 1
  pPrime,           // proven prime (one-word values only)
};

// Storage and size. Counts must not be negative (an assertion).
void HugeWordInit(HugeWord& A);  // for a value that holds no storage
void HugeWordFinalise(HugeWord& A);
void HugeWordAlloc(HugeWord& A, int32_t N);      // A without storage gets exactly N words
void HugeWordAllocZero(HugeWord& A, int32_t N);  // the same, zero-filled; N >= 1
void HugeWordRealloc(HugeWord& A, int32_t N);    // storage of exactly N words; 0 releases it
void HugeWordFree(HugeWord& A);                  // A must hold storage
int32_t HugeWordGetSize(const HugeWord& A);
void HugeWordSetSize(HugeWord& A, int32_t N);                      // words added are zero
void HugeWordSetSizeRaw(HugeWord& A, int32_t N);                   // words added are left for the caller
HugeWordElement HugeWordGetElement(const HugeWord& A, int32_t I);  // 0 <= I < Used
void HugeWordSetElement(HugeWord& A, int32_t I, HugeWordElement W);
void HugeWordNormalise(HugeWord& A);

// Assignment. The Int32 forms take the low 32 bits of the magnitude of B.
void HugeWordAssignZero(HugeWord& A);
void HugeWordAssignOne(HugeWord& A);
void HugeWordAssignWord32(HugeWord& A, uint32_t W);
void HugeWordAssignInt32(HugeWord& A, int64_t B);  // B >= 0
void HugeWordAssignWord64(HugeWord& A, uint64_t B);
void HugeWordAssign(HugeWord& A, const HugeWord& B);
void HugeWordInitOne(HugeWord& A);
void HugeWordInitWord32(HugeWord& A, uint32_t W);
void HugeWordInitHugeWord(HugeWord& A, const HugeWord& B);  // storage of exactly B.Used words

// Tests and machine integers (the conversions take the low words).
bool HugeWordIsZero(const HugeWord& A);
bool HugeWordIsOne(const HugeWord& A);
bool HugeWordIsOdd(const HugeWord& A);
bool HugeWordIsEven(const HugeWord& A);
bool HugeWordIsWord32Range(const HugeWord& A);
uint32_t HugeWordToWord32(const HugeWord& A);
uint64_t HugeWordToWord64(const HugeWord& A);

// Equality and order decide on Used first; comparisons return -1, 0 or +1.
// A negative B is never equal and always below A.
bool HugeWordEqualsWord32(const HugeWord& A, uint32_t W);
bool HugeWordEqualsInt32(const HugeWord& A, int64_t B);
bool HugeWordEqualsInt64(const HugeWord& A, int64_t B);
bool HugeWordEquals(const HugeWord& A, const HugeWord& B);
int32_t HugeWordCompareWord32(const HugeWord& A, uint32_t W);
int32_t HugeWordCompareInt32(const HugeWord& A, int64_t B);
int32_t HugeWordCompareInt64(const HugeWord& A, int64_t B);
int32_t HugeWordCompare(const HugeWord& A, const HugeWord& B);
void HugeWordMin(HugeWord& A, const HugeWord& B);  // A := B when A > B

// Bits and shifts.
int32_t HugeWordGetBitCount(const HugeWord& A);  // Used * 32
bool HugeWordIsBitSet(const HugeWord& A, int32_t B);
void HugeWordSetBit(HugeWord& A, int32_t B);  // grows A when needed; nothing for B < 0
void HugeWordSetBit0(HugeWord& A);
int32_t HugeWordHighestSetBit(const HugeWord& A);  // -1 when every word is zero
void HugeWordShl(HugeWord& A, int32_t B);          // A * 2^B; negative B shifts right
void HugeWordShr(HugeWord& A, int32_t B);          // A div 2^B, Used kept unless the result is 0
void HugeWordShl1(HugeWord& A);
void HugeWordShr1(HugeWord& A);  // Used kept

// Arithmetic. The Subtract forms leave |A - B| in A and return the sign of A - B.
void HugeWordAddWord32(HugeWord& A, uint32_t W);
void HugeWordAdd(HugeWord& A, const HugeWord& B);
int32_t HugeWordSubtractWord32(HugeWord& A, uint32_t W);
int32_t HugeWordSubtract(HugeWord& A, const HugeWord& B);
void HugeWordDec(HugeWord& A);  // |A - 1|: zero becomes 1
void HugeWordMultiplyWord8(HugeWord& A, uint8_t M);
void HugeWordMultiplyWord32(HugeWord& A, uint32_t W);
void HugeWordMultiply(HugeWord& D, const HugeWord& B, const HugeWord& C);
// D := B * C without normalising; D must be neither B nor C (an assertion).
void HugeWordMultiplyLong(HugeWord& D, const HugeWord& B, const HugeWord& C);
void HugeWordSqr(HugeWord& D, const HugeWord& B);
// The division routines raise EDivByZero for a zero divisor before writing
// anything. Q and Rem must be two different values.
void HugeWordDivideWord32(const HugeWord& A, uint32_t W, HugeWord& Q, uint32_t& Rem);
void HugeWordDivide(const HugeWord& A, const HugeWord& B, HugeWord& Q, HugeWord& Rem);
void HugeWordMod(const HugeWord& A, const HugeWord& B, HugeWord& Rem);

// Number theory.
void HugeWordPower(HugeWord& A, uint32_t E);  // 0^0 = 1
// D := A^E mod M; E = 0 gives 1 for every M, else M = 0 raises EDivByZero.
void HugeWordPowerMod(HugeWord& D, const HugeWord& A, const HugeWord& E, const HugeWord& M);
void HugeWordGCD(const HugeWord& A, const HugeWord& B, HugeWord& D);  // gcd(0, 0) = 0
void HugeWordISqrt(HugeWord& A);  // the largest integer whose square is at most A

// Text. The readers raise EConvertError ("Convert error") for an empty text or
// a character outside their digits, leaving A partly assigned.
std::string HugeWordToStr(const HugeWord& A);  // decimal, "0" for zero
void HugeWordAssignStr(const std::string& S, HugeWord& A);
std::string HugeWordToHex(const HugeWord& A);               // 8 upper-case digits per word, top word first
void HugeWordAssignHex(const std::string& S, HugeWord& A);  // either case

// N words (N >= 0) from the process's random source, word 0 first, normalised.
void HugeWordRandom(HugeWord& A, int32_t N);

// Trial division by the 54 primes up to 251, then Miller-Rabin with the first
// 4 to 25 of those primes as bases (fewer for longer values).
TPrimality HugeWordIsPrimeTrialDivision(const HugeWord& A);
TPrimality HugeWordIsPrimeMillerRabin(const HugeWord& A);  // A odd, above 62,500
TPrimality HugeWordIsPrime(const HugeWord& A);
