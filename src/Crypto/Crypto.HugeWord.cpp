/*
 * Implements arithmetic on unsigned integers of any size, held as 32-bit words with the least
 * significant word first; Used counts the words of the value and Alloc the words of storage. A
 * value is normalised when its top word is not zero, and zero then has Used = 0. The comparisons
 * and the zero test look at Used before the words, so a value has to be normalised before it
 * reaches them. Multi-word division, remainders, gcd and square root go through DivideInto, which
 * normalises its results, while powers with an odd modulus go to MontgomeryPowerMod. Primality
 * runs in two stages, trial division first and Miller-Rabin for what that leaves open.
 */
#include "Crypto.HugeWord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <openssl/crypto.h>

#include "Crypto.Montgomery.h"
#include "Crypto.Random.h"
#include "Lib.Assert.h"

namespace {

uint32_t* AllocWords(int32_t n) {
  auto* p = static_cast<uint32_t*>(std::malloc(size_t(n) * sizeof(uint32_t)));
  if (!p) throw std::bad_alloc();
  return p;
}

// Used is left as it is, because SetSize still needs the old count after ResizeStorage has come
// through here.
void ReleaseWords(HugeWord& A) {
  if (A.Data) {
    // The wipe covers Alloc words, not Used, because shrinking a value leaves its old words in
    // place above Used. A plain memset just before free could be optimised away.
    OPENSSL_cleanse(A.Data, size_t(A.Alloc) * sizeof(uint32_t));
    std::free(A.Data);
  }
  A.Data = nullptr;
  A.Alloc = 0;
}

// Moves the words below min(N, Used) to new storage of exactly N words, so the
// old storage can be wiped before it is released.
void ResizeStorage(HugeWord& A, int32_t N) {
  uint32_t* p = AllocWords(N);
  if (A.Data) std::memcpy(p, A.Data, size_t(std::min(N, A.Alloc)) * sizeof(uint32_t));
  ReleaseWords(A);
  A.Data = p;
  A.Alloc = N;
}

// Shrinking only lowers Used and keeps the storage. Growth at least doubles the allocation, so
// adding one word at a time does not copy on each step. Without clear, the words between the old
// and the new size may hold stale data, and the caller must write them all.
void SetSize(HugeWord& A, int32_t N, bool clear) {
  Assert(N >= 0);
  if (N == A.Used) return;
  if (N < A.Used) {
    A.Used = N;
    return;
  }
  if (!A.Data) {
    A.Data = AllocWords(N);
    A.Alloc = N;
    std::memset(A.Data, 0, size_t(N) * sizeof(uint32_t));
  } else if (N > A.Alloc) {
    ResizeStorage(A, std::max(2 * A.Alloc, N));
  }
  if (clear) std::memset(A.Data + A.Used, 0, size_t(N - A.Used) * sizeof(uint32_t));
  A.Used = N;
}

// Negating in unsigned arithmetic keeps the smallest int64_t defined. For b = -5 the result is 5;
// for b = -(2^32 + 1) it is 1, as the upper half is dropped.
uint32_t Low32OfMagnitude(int64_t b) { return uint32_t(b < 0 ? 0 - uint64_t(b) : uint64_t(b)); }

// Three or more words mean a value of at least 2^64 only when A is normalised.
int32_t CompareWord64(const HugeWord& A, uint64_t b) {
  if (A.Used >= 3) return 1;
  const uint64_t a = HugeWordToWord64(A);
  return a < b ? -1 : a > b ? 1 : 0;
}

// Words of B below Used of A are subtracted from A, A >= B.
void SubtractInPlace(uint32_t* a, int32_t aUsed, const uint32_t* b, int32_t bUsed) {
  uint64_t borrow = 0;
  int32_t i = 0;
  for (; i < bUsed; ++i) {
    const uint64_t t = uint64_t(a[i]) - b[i] - borrow;
    a[i] = uint32_t(t);
    // A difference below zero wraps around in 64 bits and sets the upper half, so bit 32 is the
    // borrow: 0 - 1 stores FFFFFFFF and borrows 1.
    borrow = (t >> 32) & 1;
  }
  for (; borrow && i < aUsed; ++i) {
    // The test must come before the decrement: a zero word turns into FFFFFFFF and passes the
    // borrow on, any other word absorbs it and ends the loop.
    borrow = a[i] == 0;
    --a[i];
  }
}

// Words in use without the zero words at the top: values read from key bytes
// may carry them.
int32_t Significant(const HugeWord& A) {
  int32_t n = A.Used;
  while (n > 0 && A.Data[n - 1] == 0) --n;
  return n;
}

// Knuth's long division (algorithm D) on 32-bit words with 64-bit
// intermediates: q gets m - n + 1 words (unless it is null) and r gets n words
// of u (m words) divided by v (n words, top word not zero), m >= n.
void DivideWords(const uint32_t* u, int32_t m, const uint32_t* v, int32_t n, uint32_t* q, uint32_t* r) {
  // With a single divisor word, rem stays below v[0], so each quotient cur / v[0] fits in 32 bits
  // and no estimate is needed.
  if (n == 1) {
    uint64_t rem = 0;
    for (int32_t j = m - 1; j >= 0; --j) {
      const uint64_t cur = (rem << 32) | u[j];
      if (q) q[j] = uint32_t(cur / v[0]);
      rem = cur % v[0];
    }
    r[0] = uint32_t(rem);
    return;
  }
  // Scaling the divisor until its top bit is set keeps each estimated quotient
  // word at most two above the true one.
  const int s = __builtin_clz(v[n - 1]);
  // Joins the bits of two neighbouring words after a left shift by s. The case s = 0 is separate
  // because shifting a 32-bit word by 32 is undefined.
  auto high = [s](uint32_t hi, uint32_t lo) { return s ? (hi << s) | (lo >> (32 - s)) : hi; };
  HugeWord vnWords, unWords;
  HugeWordSetSizeRaw(vnWords, n);
  HugeWordSetSizeRaw(unWords, m + 1);
  uint32_t* vn = vnWords.Data;
  uint32_t* un = unWords.Data;
  for (int32_t i = n - 1; i > 0; --i) vn[i] = high(v[i], v[i - 1]);
  vn[0] = v[0] << s;
  // The scaled dividend needs one extra word for the bits pushed out of its top; it is zero when s
  // = 0.
  un[m] = s ? u[m - 1] >> (32 - s) : 0;
  for (int32_t i = m - 1; i > 0; --i) un[i] = high(u[i], u[i - 1]);
  un[0] = u[0] << s;
  const uint64_t kBase = uint64_t(1) << 32;
  for (int32_t j = m - n; j >= 0; --j) {
    // The top two words of the current remainder divided by the top divisor word give the estimate
    // qhat, with rhat as what is left over.
    const uint64_t num = (uint64_t(un[j + n]) << 32) | un[j + n - 1];
    uint64_t qhat = num / vn[n - 1];
    uint64_t rhat = num % vn[n - 1];
    // The second divisor word corrects the estimate. Testing qhat against kBase first keeps the
    // product within 64 bits, and leaving once rhat reaches kBase keeps rhat << 32 from
    // overflowing; by then the comparison could not hold any more.
    while (qhat >= kBase || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= kBase) break;
    }
    // Subtracts qhat times the divisor from the window un[j .. j + n] in one pass: carry belongs
    // to the multiplication and borrow to the subtraction.
    uint64_t borrow = 0;
    uint64_t carry = 0;
    for (int32_t i = 0; i < n; ++i) {
      const uint64_t p = qhat * vn[i] + carry;
      carry = p >> 32;
      const uint64_t t = uint64_t(un[i + j]) - uint32_t(p) - borrow;
      un[i + j] = uint32_t(t);
      borrow = (t >> 32) & 1;
    }
    const uint64_t t = uint64_t(un[j + n]) - carry - borrow;
    un[j + n] = uint32_t(t);
    if (t >> 63) {
      // The estimate was one too large: add the divisor back once.
      --qhat;
      uint64_t c = 0;
      for (int32_t i = 0; i < n; ++i) {
        const uint64_t sum = uint64_t(un[i + j]) + vn[i] + c;
        un[i + j] = uint32_t(sum);
        c = sum >> 32;
      }
      // The carry out of this word is dropped on purpose, as it cancels the borrow that made the
      // window negative.
      un[j + n] += uint32_t(c);
    }
    if (q) q[j] = uint32_t(qhat);
  }
  // The remainder was scaled together with the dividend, so it is shifted back by s. Reading un[i
  // + 1] for i = n - 1 stays inside the m + 1 words because m >= n.
  for (int32_t i = 0; i < n; ++i) r[i] = s ? (un[i] >> s) | (un[i + 1] << (32 - s)) : un[i];
}

// Q (unless null) and R := the quotient and remainder of A by B, normalised.
// B is not zero; Q and R are neither A nor B.
void DivideInto(const HugeWord& A, const HugeWord& B, HugeWord* Q, HugeWord& R) {
  const int32_t n = Significant(B);
  const int32_t m = Significant(A);
  bool below = m < n;
  // With equal lengths the first differing word from the top decides. Equal values leave i at -1
  // and go on to the division, which gives quotient 1 and remainder 0.
  if (m == n) {
    int32_t i = n - 1;
    while (i >= 0 && A.Data[i] == B.Data[i]) --i;
    below = i >= 0 && A.Data[i] < B.Data[i];
  }
  // A dividend below the divisor is its own remainder; this also keeps the m >= n that DivideWords
  // requires.
  if (below) {
    if (Q) HugeWordAssignZero(*Q);
    HugeWordAssign(R, A);
    HugeWordNormalise(R);
    return;
  }
  if (Q) HugeWordSetSizeRaw(*Q, m - n + 1);
  HugeWordSetSizeRaw(R, n);
  DivideWords(A.Data, m, B.Data, n, Q ? Q->Data : nullptr, R.Data);
  if (Q) HugeWordNormalise(*Q);
  HugeWordNormalise(R);
}

// Exchanges the ownership of the storage without copying words, which lets the loops of
// HugeWordGCD and HugeWordISqrt reuse their buffers.
void SwapValues(HugeWord& A, HugeWord& B) {
  std::swap(A.Used, B.Used);
  std::swap(A.Alloc, B.Alloc);
  std::swap(A.Data, B.Data);
}

// Counts significant words, so a value made up of zero words is refused as well. DivideWords
// depends on this, since __builtin_clz is undefined for zero.
void RequireDivisor(const HugeWord& B) {
  if (Significant(B) == 0) throw EDivByZero("Division by zero");
}

// Schoolbook multiplication into nb + nc words. d must not overlap b or c, because it is cleared
// before they are read.
void MultiplyWords(uint32_t* d, const uint32_t* b, int32_t nb, const uint32_t* c, int32_t nc) {
  std::memset(d, 0, size_t(nb + nc) * sizeof(uint32_t));
  for (int32_t j = 0; j < nc; ++j) {
    uint64_t carry = 0;
    const uint64_t cj = c[j];
    for (int32_t i = 0; i < nb; ++i) {
      // Cannot overflow: (2^32 - 1)^2 + 2 (2^32 - 1) is exactly 2^64 - 1.
      const uint64_t t = b[i] * cj + d[i + j] + carry;
      d[i + j] = uint32_t(t);
      carry = t >> 32;
    }
    d[j + nb] = uint32_t(carry);
  }
}

// X := X * Y mod M through a temporary product.
void MulMod(HugeWord& X, const HugeWord& Y, const HugeWord& M, HugeWord& product) {
  HugeWordMultiply(product, X, Y);
  DivideInto(product, M, nullptr, X);
}

// The primes below 256 in ascending order. Trial division relies on the order to stop early, and
// Miller-Rabin takes its bases from the front.
const uint8_t kSmallPrimes[54] = {2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,
                                  47,  53,  59,  61,  67,  71,  73,  79,  83,  89,  97,  101, 103, 107,
                                  109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181,
                                  191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251};

// Works from the top word down, carrying the remainder along. It stays below w, so shifting it up
// by 32 bits fits in 64; w must not be zero.
uint32_t ModWord32(const HugeWord& A, uint32_t w) {
  uint64_t r = 0;
  for (int32_t i = A.Used - 1; i >= 0; --i) r = ((r << 32) | A.Data[i]) % w;
  return uint32_t(r);
}

[[noreturn]] void RaiseConvertError() { throw EConvertError("Convert error"); }

}  // namespace

HugeWord::~HugeWord() { ReleaseWords(*this); }

// --- storage and size ---

void HugeWordInit(HugeWord& A) {
  A.Used = 0;
  A.Alloc = 0;
  A.Data = nullptr;
}

void HugeWordFinalise(HugeWord& A) {
  ReleaseWords(A);
  A.Used = 0;
}

// Provides storage but leaves Used alone, and does not release what A held before. N = 0 changes
// nothing.
void HugeWordAlloc(HugeWord& A, int32_t N) {
  Assert(N >= 0);
  if (N == 0) return;
  A.Data = AllocWords(N);
  A.Alloc = N;
}

void HugeWordAllocZero(HugeWord& A, int32_t N) {
  Assert(N >= 1);
  HugeWordAlloc(A, N);
  std::memset(A.Data, 0, size_t(N) * sizeof(uint32_t));
}

// Unlike HugeWordSetSize this also shrinks the storage. Words at N and above are lost, and Used is
// cut down to match.
void HugeWordRealloc(HugeWord& A, int32_t N) {
  Assert(N >= 0);
  if (N == 0) {
    ReleaseWords(A);
  } else {
    ResizeStorage(A, N);
  }
  A.Used = std::min(A.Used, N);
}

void HugeWordFree(HugeWord& A) {
  Assert(A.Data != nullptr);
  ReleaseWords(A);
}

int32_t HugeWordGetSize(const HugeWord& A) { return A.Used; }
void HugeWordSetSize(HugeWord& A, int32_t N) { SetSize(A, N, true); }
void HugeWordSetSizeRaw(HugeWord& A, int32_t N) { SetSize(A, N, false); }

HugeWordElement HugeWordGetElement(const HugeWord& A, int32_t I) {
  Assert(I >= 0 && I < A.Used);
  return A.Data[I];
}

void HugeWordSetElement(HugeWord& A, int32_t I, HugeWordElement W) {
  Assert(I >= 0 && I < A.Used);
  A.Data[I] = W;
}

void HugeWordNormalise(HugeWord& A) {
  while (A.Used > 0 && A.Data[A.Used - 1] == 0) --A.Used;
}

// --- assignment ---

void HugeWordAssignZero(HugeWord& A) { A.Used = 0; }
void HugeWordAssignOne(HugeWord& A) { HugeWordAssignWord32(A, 1); }

// Zero is stored as no words at all, which keeps the result normalised.
void HugeWordAssignWord32(HugeWord& A, uint32_t W) {
  if (W == 0) {
    A.Used = 0;
    return;
  }
  HugeWordSetSizeRaw(A, 1);
  A.Data[0] = W;
}

void HugeWordAssignInt32(HugeWord& A, int64_t B) { HugeWordAssignWord32(A, Low32OfMagnitude(B)); }

void HugeWordAssignWord64(HugeWord& A, uint64_t B) {
  // Small values take the one-word path, so a two-word result has a top word that is not zero.
  if (B <= 0xFFFFFFFFu) {
    HugeWordAssignWord32(A, uint32_t(B));
    return;
  }
  HugeWordSetSizeRaw(A, 2);
  A.Data[0] = uint32_t(B);
  A.Data[1] = uint32_t(B >> 32);
}

// Copies the words as they stand, including zero words at the top; A is normalised afterwards only
// if B was.
void HugeWordAssign(HugeWord& A, const HugeWord& B) {
  if (&A == &B) return;
  HugeWordSetSizeRaw(A, B.Used);
  if (B.Used > 0) std::memcpy(A.Data, B.Data, size_t(B.Used) * sizeof(uint32_t));
}

void HugeWordInitOne(HugeWord& A) {
  HugeWordInit(A);
  HugeWordAssignOne(A);
}

void HugeWordInitWord32(HugeWord& A, uint32_t W) {
  HugeWordInit(A);
  HugeWordAssignWord32(A, W);
}

void HugeWordInitHugeWord(HugeWord& A, const HugeWord& B) {
  HugeWordInit(A);
  HugeWordAssign(A, B);
}

// --- tests ---

bool HugeWordIsZero(const HugeWord& A) { return A.Used == 0; }
bool HugeWordIsOne(const HugeWord& A) { return A.Used == 1 && A.Data[0] == 1; }
bool HugeWordIsOdd(const HugeWord& A) { return A.Used > 0 && (A.Data[0] & 1); }
bool HugeWordIsEven(const HugeWord& A) { return !HugeWordIsOdd(A); }
bool HugeWordIsWord32Range(const HugeWord& A) { return A.Used < 2; }
uint32_t HugeWordToWord32(const HugeWord& A) { return A.Used == 0 ? 0 : A.Data[0]; }

uint64_t HugeWordToWord64(const HugeWord& A) {
  if (A.Used == 0) return 0;
  if (A.Used == 1) return A.Data[0];
  return A.Data[0] | (uint64_t(A.Data[1]) << 32);
}

// --- equality and order ---

bool HugeWordEqualsWord32(const HugeWord& A, uint32_t W) {
  if (A.Used == 0) return W == 0;
  return A.Used == 1 && A.Data[0] == W;
}

// A negative B can never equal an unsigned value, so the sign is tested before the cast.
bool HugeWordEqualsInt32(const HugeWord& A, int64_t B) {
  return B >= 0 && HugeWordEqualsWord32(A, uint32_t(B));
}

bool HugeWordEqualsInt64(const HugeWord& A, int64_t B) {
  return B >= 0 && A.Used <= 2 && HugeWordToWord64(A) == uint64_t(B);
}

// Needs normalised values: the words {5} and {5, 0} count as different because their sizes differ.
bool HugeWordEquals(const HugeWord& A, const HugeWord& B) {
  if (&A == &B) return true;
  if (A.Used != B.Used) return false;
  return A.Used == 0 || std::memcmp(A.Data, B.Data, size_t(A.Used) * sizeof(uint32_t)) == 0;
}

int32_t HugeWordCompareWord32(const HugeWord& A, uint32_t W) {
  if (A.Used == 0) return W == 0 ? 0 : -1;
  if (A.Used >= 2) return 1;
  return A.Data[0] < W ? -1 : A.Data[0] > W ? 1 : 0;
}

int32_t HugeWordCompareInt32(const HugeWord& A, int64_t B) {
  return B < 0 ? 1 : HugeWordCompareWord32(A, uint32_t(B));
}

int32_t HugeWordCompareInt64(const HugeWord& A, int64_t B) {
  return B < 0 ? 1 : CompareWord64(A, uint64_t(B));
}

// The longer value is taken as the larger, which holds only for normalised values. At equal length
// the first difference from the top decides.
int32_t HugeWordCompare(const HugeWord& A, const HugeWord& B) {
  if (&A == &B) return 0;
  if (A.Used != B.Used) return A.Used > B.Used ? 1 : -1;
  for (int32_t i = A.Used - 1; i >= 0; --i) {
    if (A.Data[i] != B.Data[i]) return A.Data[i] > B.Data[i] ? 1 : -1;
  }
  return 0;
}

void HugeWordMin(HugeWord& A, const HugeWord& B) {
  if (HugeWordCompare(A, B) > 0) HugeWordAssign(A, B);
}

// --- bits and shifts ---

int32_t HugeWordGetBitCount(const HugeWord& A) { return A.Used * 32; }

// Positions outside the stored words read as 0, as if the value went on with leading zeros.
bool HugeWordIsBitSet(const HugeWord& A, int32_t B) {
  if (B < 0 || B >= A.Used * 32) return false;
  return (A.Data[B / 32] >> (B % 32)) & 1;
}

void HugeWordSetBit(HugeWord& A, int32_t B) {
  if (B < 0) return;
  // The clearing resize matters here, because the words between the old top and the new bit must
  // be zero. Bit 70, for example, needs 3 words and becomes bit 6 of word 2.
  if (A.Used <= B / 32) HugeWordSetSize(A, B / 32 + 1);
  A.Data[B / 32] |= uint32_t(1) << (B % 32);
}

void HugeWordSetBit0(HugeWord& A) { HugeWordSetBit(A, 0); }

// Skips zero words at the top, so A need not be normalised. The words {0, 1} give 1 * 32 + 31 - 31
// = 32; zero gives -1.
int32_t HugeWordHighestSetBit(const HugeWord& A) {
  for (int32_t i = A.Used - 1; i >= 0; --i) {
    if (A.Data[i] != 0) return i * 32 + 31 - __builtin_clz(A.Data[i]);
  }
  return -1;
}

void HugeWordShl(HugeWord& A, int32_t B) {
  if (B < 0) {
    HugeWordShr(A, -B);
    return;
  }
  if (B == 0 || A.Used == 0) return;
  const int32_t n = A.Used;
  const int32_t w = B / 32;
  const int32_t s = B % 32;
  // Bits leaving the top word are saved before the resize, and an extra word is added only if
  // there are some. Shifting 80000001 (hex) left by 33 gives w = 1, s = 1 and spill = 1, hence the
  // words {0, 2, 1}.
  const uint32_t spill = s > 0 ? A.Data[n - 1] >> (32 - s) : 0;
  HugeWordSetSizeRaw(A, n + w + (spill ? 1 : 0));
  if (spill) A.Data[n + w] = spill;
  // Runs from the top down because each target lies at or above its source; going upwards would
  // overwrite words not yet read.
  for (int32_t i = n - 1; i >= 0; --i) {
    uint32_t v = A.Data[i] << s;
    if (s > 0 && i > 0) v |= A.Data[i - 1] >> (32 - s);
    A.Data[i + w] = v;
  }
  std::memset(A.Data, 0, size_t(w) * sizeof(uint32_t));
}

// After a partial shift Used stays the same and the vacated top words are zero, so the result may
// not be normalised: {0, 1} shifted by 1 becomes {80000000 (hex), 0}. Callers that go on to
// compare the value normalise it first.
void HugeWordShr(HugeWord& A, int32_t B) {
  if (B < 0) {
    HugeWordShl(A, -B);
    return;
  }
  if (B == 0 || A.Used == 0) return;
  if (B >= A.Used * 32) {
    A.Used = 0;
    return;
  }
  const int32_t n = A.Used;
  const int32_t w = B / 32;
  const int32_t s = B % 32;
  for (int32_t i = 0; i + w < n; ++i) {
    uint32_t v = A.Data[i + w] >> s;
    if (s > 0 && i + w + 1 < n) v |= A.Data[i + w + 1] << (32 - s);
    A.Data[i] = v;
  }
  std::memset(A.Data + n - w, 0, size_t(w) * sizeof(uint32_t));
}

void HugeWordShl1(HugeWord& A) { HugeWordShl(A, 1); }
void HugeWordShr1(HugeWord& A) { HugeWordShr(A, 1); }

// --- arithmetic ---

void HugeWordAddWord32(HugeWord& A, uint32_t W) {
  // W enters as the carry into word 0, so the loop ends as soon as nothing is left to carry. With
  // A zero the loop does not run and W becomes its first word.
  uint64_t carry = W;
  for (int32_t i = 0; carry && i < A.Used; ++i) {
    const uint64_t t = A.Data[i] + carry;
    A.Data[i] = uint32_t(t);
    carry = t >> 32;
  }
  if (carry) {
    HugeWordSetSizeRaw(A, A.Used + 1);
    A.Data[A.Used - 1] = uint32_t(carry);
  }
}

void HugeWordAdd(HugeWord& A, const HugeWord& B) {
  if (B.Used == 0) return;
  if (A.Used == 0) {
    HugeWordAssign(A, B);
    return;
  }
  // The added words are cleared so that they count as leading zeros of A in the sum.
  if (A.Used < B.Used) HugeWordSetSize(A, B.Used);
  const int32_t nb = B.Used;
  uint64_t carry = 0;
  int32_t i = 0;
  for (; i < nb; ++i) {
    const uint64_t t = uint64_t(A.Data[i]) + B.Data[i] + carry;
    A.Data[i] = uint32_t(t);
    carry = t >> 32;
  }
  for (; carry && i < A.Used; ++i) {
    const uint64_t t = A.Data[i] + carry;
    A.Data[i] = uint32_t(t);
    carry = t >> 32;
  }
  if (carry) {
    HugeWordSetSizeRaw(A, A.Used + 1);
    A.Data[A.Used - 1] = uint32_t(carry);
  }
}

// A becomes the absolute difference and the return value is the sign of A - W, so 3 - 10 leaves 7
// and returns -1.
int32_t HugeWordSubtractWord32(HugeWord& A, uint32_t W) {
  const int32_t c = HugeWordCompareWord32(A, W);
  if (c == 0) {
    A.Used = 0;
  } else if (c > 0) {
    SubtractInPlace(A.Data, A.Used, &W, 1);
    HugeWordNormalise(A);
  } else {
    // A is below W here and has at most one word, so its low word is its whole value.
    HugeWordAssignWord32(A, W - HugeWordToWord32(A));
  }
  return c;
}

// Leaves the absolute difference in A and returns the sign of A - B, on which signed callers can
// build. B may be A, which compares as equal and gives zero.
int32_t HugeWordSubtract(HugeWord& A, const HugeWord& B) {
  if (A.Used == 0) {
    if (B.Used == 0) return 0;
    HugeWordAssign(A, B);
    return -1;
  }
  if (B.Used == 0) return 1;
  const int32_t c = HugeWordCompare(A, B);
  if (c == 0) {
    A.Used = 0;
  } else if (c > 0) {
    SubtractInPlace(A.Data, A.Used, B.Data, B.Used);
    HugeWordNormalise(A);
  } else {
    // A is the smaller one, so it is widened with zero words and B - A is written over it, each
    // word being read before it is replaced.
    HugeWordSetSize(A, B.Used);
    uint64_t borrow = 0;
    for (int32_t i = 0; i < B.Used; ++i) {
      const uint64_t t = uint64_t(B.Data[i]) - A.Data[i] - borrow;
      A.Data[i] = uint32_t(t);
      borrow = (t >> 32) & 1;
    }
    HugeWordNormalise(A);
  }
  return c;
}

// A must be at least 1: the sign of the difference is dropped here, so zero would turn into 1.
void HugeWordDec(HugeWord& A) { HugeWordSubtractWord32(A, 1); }

void HugeWordMultiplyWord8(HugeWord& A, uint8_t M) {
  if (M == 1) return;
  HugeWordMultiplyWord32(A, M);
}

void HugeWordMultiplyWord32(HugeWord& A, uint32_t W) {
  if (W == 0 || A.Used == 0) {
    A.Used = 0;
    return;
  }
  uint64_t carry = 0;
  for (int32_t i = 0; i < A.Used; ++i) {
    const uint64_t t = uint64_t(A.Data[i]) * W + carry;
    A.Data[i] = uint32_t(t);
    carry = t >> 32;
  }
  if (carry) {
    HugeWordSetSizeRaw(A, A.Used + 1);
    A.Data[A.Used - 1] = uint32_t(carry);
  }
}

// D receives B.Used + C.Used words and is not normalised, so its top word may be zero.
// HugeWordMultiply is the form that normalises and lets D be an operand.
void HugeWordMultiplyLong(HugeWord& D, const HugeWord& B, const HugeWord& C) {
  Assert(&D != &B && &D != &C);
  if (B.Used == 0 || C.Used == 0) {
    D.Used = 0;
    return;
  }
  D.Used = 0;
  HugeWordSetSizeRaw(D, B.Used + C.Used);
  MultiplyWords(D.Data, B.Data, B.Used, C.Data, C.Used);
}

void HugeWordMultiply(HugeWord& D, const HugeWord& B, const HugeWord& C) {
  if (&D == &B || &D == &C) {
    HugeWord t;
    HugeWordMultiplyLong(t, B, C);
    HugeWordNormalise(t);
    HugeWordAssign(D, t);
    return;
  }
  HugeWordMultiplyLong(D, B, C);
  HugeWordNormalise(D);
}

void HugeWordSqr(HugeWord& D, const HugeWord& B) { HugeWordMultiply(D, B, B); }

void HugeWordDivideWord32(const HugeWord& A, uint32_t W, HugeWord& Q, uint32_t& Rem) {
  if (W == 0) throw EDivByZero("Division by zero");
  const int32_t n = A.Used;
  // Q may be A: each quotient word is written after its dividend word is read.
  if (&Q != &A) HugeWordSetSizeRaw(Q, n);
  uint64_t r = 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    const uint64_t cur = (r << 32) | A.Data[i];
    Q.Data[i] = uint32_t(cur / W);
    r = cur % W;
  }
  HugeWordNormalise(Q);
  Rem = uint32_t(r);
}

// Working in q and r lets Q or Rem be the same object as A or B, which DivideInto does not allow.
void HugeWordDivide(const HugeWord& A, const HugeWord& B, HugeWord& Q, HugeWord& Rem) {
  RequireDivisor(B);
  Assert(&Q != &Rem);
  HugeWord q, r;
  DivideInto(A, B, &q, r);
  HugeWordAssign(Q, q);
  HugeWordAssign(Rem, r);
}

void HugeWordMod(const HugeWord& A, const HugeWord& B, HugeWord& Rem) {
  RequireDivisor(B);
  if (&Rem == &A || &Rem == &B) {
    HugeWord r;
    DivideInto(A, B, nullptr, r);
    HugeWordAssign(Rem, r);
    return;
  }
  DivideInto(A, B, nullptr, Rem);
}

// --- number theory ---

void HugeWordPower(HugeWord& A, uint32_t E) {
  if (E == 0) {
    HugeWordAssignOne(A);
    return;
  }
  if (A.Used == 0 || HugeWordIsOne(A) || E == 1) return;
  HugeWord p, q;
  HugeWordAssign(p, A);
  HugeWordAssignOne(q);
  // The product of q and p^E stays equal to the wanted power. For E = 5: q = A, p = A^2, p = A^4,
  // q = A^5, after which E is 0 and no further squaring is done.
  while (E != 0) {
    if (E & 1) {
      HugeWordMultiply(q, q, p);
      --E;
    } else {
      HugeWordMultiply(p, p, p);
      E >>= 1;
    }
  }
  HugeWordAssign(A, q);
}

// The result is built in a local value, so D may be the same object as A, E or M. A zero exponent
// gives 1 before M is looked at.
void HugeWordPowerMod(HugeWord& D, const HugeWord& A, const HugeWord& E, const HugeWord& M) {
  if (HugeWordIsZero(E)) {
    HugeWordAssignOne(D);
    return;
  }
  RequireDivisor(M);
  HugeWord base;
  HugeWordMod(A, M, base);
  if (HugeWordIsOdd(M)) {
    HugeWord result;
    MontgomeryPowerMod(result, base, E, M);
    HugeWordAssign(D, result);
    return;
  }
  // An even modulus has no Montgomery form; square and multiply with full reductions.
  HugeWord p, product;
  HugeWordAssignOne(p);
  const int32_t top = HugeWordHighestSetBit(E);
  // Takes the exponent bits from the lowest up while base runs through the repeated squares. E = 5
  // multiplies p by base and by base^4; the test i < top saves a squaring after the last bit.
  for (int32_t i = 0; i <= top; ++i) {
    if (HugeWordIsBitSet(E, i)) MulMod(p, base, M, product);
    if (i < top) MulMod(base, base, M, product);
  }
  HugeWordAssign(D, p);
}

// Euclid's algorithm: (p, q) becomes (q, p mod q) until q is zero, so 12 and 18 pass through (18,
// 12) and (12, 6) to 6. The gcd with zero is the other value.
void HugeWordGCD(const HugeWord& A, const HugeWord& B, HugeWord& D) {
  HugeWord p, q, r;
  HugeWordAssign(p, A);
  HugeWordAssign(q, B);
  HugeWordNormalise(p);
  HugeWordNormalise(q);
  while (q.Used != 0) {
    DivideInto(p, q, nullptr, r);
    SwapValues(p, q);
    SwapValues(q, r);
  }
  HugeWordAssign(D, p);
}

void HugeWordISqrt(HugeWord& A) {
  if (HugeWordCompareWord32(A, 1) <= 0) return;
  // Newton's iteration from a power of two above the root decreases strictly
  // until it reaches the floor of the root.
  HugeWord x, y, q;
  // With h the highest set bit, A is below 2^(h + 1), so 2^(h / 2 + 1) lies above the root. For A
  // = 10 x starts at 4, drops to 3, and the next step gives 3 again, which ends the loop.
  HugeWordSetBit(x, HugeWordHighestSetBit(A) / 2 + 1);
  for (;;) {
    DivideInto(A, x, &q, y);
    HugeWordAdd(q, x);
    HugeWordShr1(q);
    // The shift can leave a zero top word, and HugeWordCompare would then take q for the longer
    // value.
    HugeWordNormalise(q);
    if (HugeWordCompare(q, x) >= 0) break;
    SwapValues(x, q);
  }
  HugeWordAssign(A, x);
}

// --- text ---

std::string HugeWordToStr(const HugeWord& A) {
  if (A.Used == 0) return "0";
  HugeWord t;
  HugeWordAssign(t, A);
  std::string digits;
  // Nine digits per division by 10^9 instead of one per division by 10.
  while (t.Used != 0) {
    uint32_t chunk;
    HugeWordDivideWord32(t, 1000000000u, t, chunk);
    // Lower chunks must give all nine digits, zeros included; only the last chunk, with t at zero,
    // stops at its leading digit. 1000000005 yields chunk 5 as 500000000 in reverse, then chunk 1.
    for (int k = 0; k < 9 && (t.Used != 0 || chunk != 0); ++k) {
      digits.push_back(char('0' + chunk % 10));
      chunk /= 10;
    }
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// Each digit multiplies the value so far by ten and is added. Leading zeros leave A without words,
// so the result is normalised. A bad character raises after A has already taken the digits before
// it.
void HugeWordAssignStr(const std::string& S, HugeWord& A) {
  if (S.empty()) RaiseConvertError();
  A.Used = 0;
  for (const char ch : S) {
    if (ch < '0' || ch > '9') RaiseConvertError();
    HugeWordMultiplyWord8(A, 10);
    HugeWordAddWord32(A, uint32_t(ch - '0'));
  }
}

// Writes eight digits per word, so the text keeps leading zeros.
std::string HugeWordToHex(const HugeWord& A) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (A.Used == 0) return "00000000";
  std::string text(size_t(A.Used) * 8, '0');
  size_t pos = 0;
  for (int32_t i = A.Used - 1; i >= 0; --i) {
    for (int shift = 28; shift >= 0; shift -= 4) text[pos++] = kDigits[(A.Data[i] >> shift) & 15];
  }
  return text;
}

void HugeWordAssignHex(const std::string& S, HugeWord& A) {
  if (S.empty()) RaiseConvertError();
  const int32_t len = int32_t(S.size());
  // Rounds the digits up to bytes and the bytes up to words: 9 digits make 5 bytes and 2 words.
  const int32_t words = (len / 2 + len % 2 + 3) / 4;
  // Going through size 0 makes the resize clear every word, which the OR below depends on.
  A.Used = 0;
  HugeWordSetSize(A, words);
  for (int32_t k = 0; k < len; ++k) {
    const char ch = S[size_t(len - 1 - k)];
    uint32_t digit;
    if (ch >= '0' && ch <= '9') {
      digit = uint32_t(ch - '0');
    } else if (ch >= 'A' && ch <= 'F') {
      digit = uint32_t(ch - 'A' + 10);
    } else if (ch >= 'a' && ch <= 'f') {
      digit = uint32_t(ch - 'a' + 10);
    } else {
      RaiseConvertError();
    }
    // k counts from the right end of the text, so digit 9 lands in word 1 at bit 4.
    A.Data[k / 8] |= digit << (4 * (k % 8));
  }
  HugeWordNormalise(A);
}

// --- random values and primality ---

void HugeWordRandom(HugeWord& A, int32_t N) {
  HugeWordSetSizeRaw(A, N);
  for (int32_t i = 0; i < N; ++i) A.Data[i] = uint32_t(NextRandom64());
  HugeWordNormalise(A);
}

TPrimality HugeWordIsPrimeTrialDivision(const HugeWord& A) {
  if (A.Used == 0) return pNotPrime;
  if (A.Used == 1) {
    const uint32_t w = A.Data[0];
    if (w == 1) return pNotPrime;
    if (w == 2) return pPrime;
    if (w % 2 == 0) return pNotPrime;
    HugeWord root;
    HugeWordAssignWord32(root, w);
    HugeWordISqrt(root);
    // No composite w lacks a prime factor up to its root, so passing limit proves w prime. For w =
    // 97 the limit is 10: 3, 5 and 7 fail to divide, and 11 ends the search.
    const uint32_t limit = HugeWordToWord32(root) + 1;
    for (int k = 1; k < 54; ++k) {
      // This test must precede the division, or a small prime such as 3 would be found to divide
      // itself.
      if (kSmallPrimes[k] > limit) return pPrime;
      if (w % kSmallPrimes[k] == 0) return pNotPrime;
    }
    // Reached only from 62500 up, where the table no longer extends past the limit.
    return pPotentialPrime;
  }
  if (HugeWordIsEven(A)) return pNotPrime;
  for (int k = 1; k < 54; ++k) {
    if (ModWord32(A, kSmallPrimes[k]) == 0) return pNotPrime;
  }
  return pPotentialPrime;
}

// Expects an odd A above the largest base, 97, which HugeWordIsPrime ensures by running trial
// division first. For A = 1 the loop that halves d would not end, as d would be zero.
TPrimality HugeWordIsPrimeMillerRabin(const HugeWord& A) {
  HugeWord m, d, base, y, product;
  HugeWordAssign(m, A);
  HugeWordDec(m);
  const int32_t bits = HugeWordHighestSetBit(A) + 1;
  // Larger numbers get fewer bases; they are the first primes of the table, so the outcome is the
  // same on each run.
  const int bases = bits >= 1024 ? 4 : bits >= 512 ? 8 : bits >= 256 ? 17 : 25;
  HugeWordAssign(d, m);
  int32_t s = 0;
  // Splits A - 1 into d * 2^s with d odd. For A = 13 that is 3 * 2^2; base 2 gives 2^3 = 8, and
  // one squaring gives 64 mod 13 = 12 = A - 1, so the base passes.
  while (HugeWordIsEven(d)) {
    ++s;
    HugeWordShr1(d);
    HugeWordNormalise(d);
  }
  for (int r = 0; r < bases; ++r) {
    HugeWordAssignWord32(base, kSmallPrimes[r]);
    HugeWordPowerMod(y, base, d, A);
    if (HugeWordIsOne(y) || HugeWordEquals(y, m)) continue;
    for (int32_t k = 1; k < s; ++k) {
      MulMod(y, y, A, product);
      // Reaching 1 from a value that was neither 1 nor A - 1 reveals a further square root of 1,
      // which a prime modulus does not have.
      if (HugeWordIsOne(y)) return pNotPrime;
      if (HugeWordEquals(y, m)) break;
    }
    if (!HugeWordEquals(y, m)) return pNotPrime;
  }
  return pPotentialPrime;
}

// pPrime can come only from trial division; a number that passes Miller-Rabin is still reported as
// pPotentialPrime.
TPrimality HugeWordIsPrime(const HugeWord& A) {
  const TPrimality result = HugeWordIsPrimeTrialDivision(A);
  return result == pPotentialPrime ? HugeWordIsPrimeMillerRabin(A) : result;
}
