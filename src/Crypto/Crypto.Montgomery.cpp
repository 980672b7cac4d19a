#include "Crypto.Montgomery.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <openssl/crypto.h>

namespace {

using u128 = unsigned __int128;

// Limb scratch that is wiped when it goes: it holds powers of secret values.
class TLimbs {
 public:
  explicit TLimbs(size_t count) : FData(count, 0) {}
  ~TLimbs() { OPENSSL_cleanse(FData.data(), FData.size() * sizeof(uint64_t)); }
  TLimbs(const TLimbs&) = delete;
  TLimbs& operator=(const TLimbs&) = delete;
  uint64_t* Data() { return FData.data(); }

 private:
  std::vector<uint64_t> FData;
};

void ToLimbs(const HugeWord& A, uint64_t* limbs, int n) {
  std::memset(limbs, 0, size_t(n) * sizeof(uint64_t));
  for (int32_t i = 0; i < A.Used && i < 2 * n; ++i) limbs[i / 2] |= uint64_t(A.Data[i]) << (32 * (i % 2));
}

void FromLimbs(HugeWord& A, const uint64_t* limbs, int n) {
  HugeWordSetSizeRaw(A, 2 * n);
  for (int i = 0; i < 2 * n; ++i) A.Data[i] = uint32_t(limbs[i / 2] >> (32 * (i % 2)));
  HugeWordNormalise(A);
}

// The limb count: N when known at compile time (so the loops unroll), else
// `size`. Scratch areas hold 2 n limbs.
template <int N>
int LimbCount(int size) {
  return N ? N : size;
}

// r := t / 2^(64 n) mod m for t (2 n limbs, destroyed) below m 2^(64 n): the
// Montgomery reduction, one limb of t cleared per step.
template <int N>
[[gnu::always_inline]] inline void Reduce(uint64_t* __restrict r, uint64_t* __restrict t, const uint64_t* m,
                                          uint64_t m0inv, int size) {
  const int n = LimbCount<N>(size);
  uint64_t top = 0;
  for (int i = 0; i < n; ++i) {
    const uint64_t q = t[i] * m0inv;
    uint64_t c = 0;
#pragma GCC unroll 16
    for (int j = 0; j < n; ++j) {
      const u128 p = u128(q) * m[j] + t[i + j] + c;
      t[i + j] = uint64_t(p);
      c = uint64_t(p >> 64);
    }
    const u128 s = u128(t[i + n]) + c + top;
    t[i + n] = uint64_t(s);
    top = uint64_t(s >> 64);
  }
  // The quotient is below 2m: one conditional subtraction brings it below m.
  uint64_t borrow = 0;
  for (int j = 0; j < n; ++j) {
    const u128 d = u128(t[n + j]) - m[j] - borrow;
    r[j] = uint64_t(d);
    borrow = uint64_t(d >> 64) & 1;
  }
  if (top == 0 && borrow) std::memcpy(r, t + n, size_t(n) * sizeof(uint64_t));
}

// r := a b / 2^(64 n) mod m, a and b below m; r may be a or b.
template <int N>
void MontMul(uint64_t* r, const uint64_t* a, const uint64_t* b, const uint64_t* m, uint64_t m0inv, int size,
             uint64_t* scratch) {
  const int n = LimbCount<N>(size);
  // A local product lets the compiler keep it out of reach of the other pointers.
  uint64_t local[N ? 2 * N : 1];
  uint64_t* t = N ? local : scratch;
  for (int j = 0; j < n; ++j) t[j] = 0;
  for (int i = 0; i < n; ++i) {
    uint64_t c = 0;
#pragma GCC unroll 16
    for (int j = 0; j < n; ++j) {
      const u128 p = u128(a[j]) * b[i] + t[i + j] + c;
      t[i + j] = uint64_t(p);
      c = uint64_t(p >> 64);
    }
    t[i + n] = c;
  }
  Reduce<N>(r, t, m, m0inv, size);
}

// r := a a / 2^(64 n) mod m: each cross product is formed once and doubled.
template <int N>
void MontSqr(uint64_t* r, const uint64_t* a, const uint64_t* m, uint64_t m0inv, int size, uint64_t* scratch) {
  const int n = LimbCount<N>(size);
  uint64_t local[N ? 2 * N : 1];
  uint64_t* t = N ? local : scratch;
  for (int j = 0; j < 2 * n; ++j) t[j] = 0;
  for (int i = 0; i < n - 1; ++i) {
    uint64_t c = 0;
#pragma GCC unroll 16
    for (int j = i + 1; j < n; ++j) {
      const u128 p = u128(a[i]) * a[j] + t[i + j] + c;
      t[i + j] = uint64_t(p);
      c = uint64_t(p >> 64);
    }
    t[i + n] = c;
  }
  uint64_t carry = 0;
  for (int j = 0; j < 2 * n; ++j) {
    const uint64_t v = t[j];
    t[j] = (v << 1) | carry;
    carry = v >> 63;
  }
  uint64_t c = 0;
  for (int i = 0; i < n; ++i) {
    const u128 p = u128(a[i]) * a[i] + t[2 * i] + c;
    t[2 * i] = uint64_t(p);
    const u128 s = u128(t[2 * i + 1]) + uint64_t(p >> 64);
    t[2 * i + 1] = uint64_t(s);
    c = uint64_t(s >> 64);
  }
  Reduce<N>(r, t, m, m0inv, size);
}

int WindowBits(int32_t exponentBits) {
  if (exponentBits > 480) return 5;
  if (exponentBits > 160) return 4;
  if (exponentBits > 48) return 3;
  if (exponentBits > 16) return 2;
  return 1;
}

// x := base^E mod m by left-to-right sliding windows over the odd powers of base.
template <int N>
void PowerLimbs(uint64_t* x, const uint64_t* base, const HugeWord& E, const uint64_t* m, const uint64_t* rr,
                int n) {
  uint64_t m0inv = m[0];  // Newton's iteration doubles the correct low bits each step.
  for (int k = 0; k < 5; ++k) m0inv *= 2 - m[0] * m0inv;
  m0inv = 0 - m0inv;

  const int32_t top = HugeWordHighestSetBit(E);
  const int w = WindowBits(top + 1);
  const int tableSize = 1 << (w - 1);
  TLimbs work(size_t(n) * (tableSize + 4));
  uint64_t* table = work.Data();
  uint64_t* square = table + size_t(n) * tableSize;
  uint64_t* one = square + n;
  uint64_t* scratch = one + n;

  MontMul<N>(table, base, rr, m, m0inv, n, scratch);
  if (tableSize > 1) {
    MontSqr<N>(square, table, m, m0inv, n, scratch);
    for (int i = 1; i < tableSize; ++i) {
      MontMul<N>(table + size_t(i) * n, table + size_t(i - 1) * n, square, m, m0inv, n, scratch);
    }
  }

  bool started = false;
  int32_t i = top;
  while (i >= 0) {
    if (!HugeWordIsBitSet(E, i)) {
      MontSqr<N>(x, x, m, m0inv, n, scratch);
      --i;
      continue;
    }
    int32_t low = std::max(i - w + 1, 0);
    while (!HugeWordIsBitSet(E, low)) ++low;
    uint32_t value = 0;
    for (int32_t k = i; k >= low; --k) value = (value << 1) | uint32_t(HugeWordIsBitSet(E, k));
    const uint64_t* power = table + size_t(value >> 1) * n;
    if (started) {
      for (int32_t k = i; k >= low; --k) MontSqr<N>(x, x, m, m0inv, n, scratch);
      MontMul<N>(x, x, power, m, m0inv, n, scratch);
    } else {
      std::memcpy(x, power, size_t(n) * sizeof(uint64_t));
      started = true;
    }
    i = low - 1;
  }
  std::memset(one, 0, size_t(n) * sizeof(uint64_t));
  one[0] = 1;
  MontMul<N>(x, x, one, m, m0inv, n, scratch);
}

}  // namespace

void MontgomeryPowerMod(HugeWord& D, const HugeWord& A, const HugeWord& E, const HugeWord& M) {
  const int n = (HugeWordHighestSetBit(M) + 64) / 64;
  // R^2 mod M with R = 2^(64 n) brings values into Montgomery form by one product.
  HugeWord r2;
  HugeWordSetBit(r2, 128 * n);
  HugeWordMod(r2, M, r2);

  TLimbs limbs(size_t(n) * 4);
  uint64_t* m = limbs.Data();
  uint64_t* rr = m + n;
  uint64_t* base = rr + n;
  uint64_t* x = base + n;
  ToLimbs(M, m, n);
  ToLimbs(r2, rr, n);
  ToLimbs(A, base, n);
  switch (n) {
    case 1: PowerLimbs<1>(x, base, E, m, rr, n); break;
    case 2: PowerLimbs<2>(x, base, E, m, rr, n); break;
    case 3: PowerLimbs<3>(x, base, E, m, rr, n); break;
    case 4: PowerLimbs<4>(x, base, E, m, rr, n); break;
    case 5: PowerLimbs<5>(x, base, E, m, rr, n); break;
    case 6: PowerLimbs<6>(x, base, E, m, rr, n); break;
    case 7: PowerLimbs<7>(x, base, E, m, rr, n); break;
    case 8: PowerLimbs<8>(x, base, E, m, rr, n); break;
    case 16: PowerLimbs<16>(x, base, E, m, rr, n); break;
    default: PowerLimbs<0>(x, base, E, m, rr, n); break;
  }
  FromLimbs(D, x, n);
}
