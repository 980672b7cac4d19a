#include "Crypto.SHA1M.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

// Compresses `blocks` consecutive 64-byte blocks at `data` into `state`.
using TCompress = void (*)(uint32_t (&state)[5], const uint8_t* data, size_t blocks,
                           const TSHA1RoundConstants& k);

// Clears what held the input or the digest; the compiler may not drop it.
void Wipe(void* data, size_t size) { explicit_bzero(data, size); }

uint32_t LoadBigEndian(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Rounds are spelled out with the working words renamed instead of moved, which
// keeps all five in registers. wk[t] holds schedule word W[t] plus the round
// constant.
#define SHA1M_CH(v, x, y, z, e, i)                    \
  e += ((x & (y ^ z)) ^ z) + wk[i] + std::rotl(v, 5); \
  x = std::rotl(x, 30);
#define SHA1M_PAR(v, x, y, z, e, i)           \
  e += (x ^ y ^ z) + wk[i] + std::rotl(v, 5); \
  x = std::rotl(x, 30);
#define SHA1M_MAJ(v, x, y, z, e, i)                         \
  e += (((x | y) & z) | (x & y)) + wk[i] + std::rotl(v, 5); \
  x = std::rotl(x, 30);
#define SHA1M_FIVE(R, i)     \
  R(a, b, c, d, e, (i));     \
  R(e, a, b, c, d, (i) + 1); \
  R(d, e, a, b, c, (i) + 2); \
  R(c, d, e, a, b, (i) + 3); \
  R(b, c, d, e, a, (i) + 4);
#define SHA1M_TWENTY(R, i) \
  SHA1M_FIVE(R, i) SHA1M_FIVE(R, (i) + 5) SHA1M_FIVE(R, (i) + 10) SHA1M_FIVE(R, (i) + 15)

// `wk[i]` is asked for once per round, in order: a table of the whole schedule
// or a schedule made as the rounds ask.
template <class TSchedule>
__attribute__((always_inline)) inline void ApplyRounds(uint32_t (&state)[5], TSchedule& wk) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  SHA1M_TWENTY(SHA1M_CH, 0)
  SHA1M_TWENTY(SHA1M_PAR, 20)
  SHA1M_TWENTY(SHA1M_MAJ, 40)
  SHA1M_TWENTY(SHA1M_PAR, 60)
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

#undef SHA1M_TWENTY
#undef SHA1M_FIVE
#undef SHA1M_MAJ
#undef SHA1M_PAR
#undef SHA1M_CH

// The schedule in a window of its last sixteen words, each made in the round
// that takes it. Written as a loop over a table of 80, the compiler makes the
// schedule two words at a time, and each pair is loaded across the two stores
// before it, which the CPU cannot forward: the portable code ran at a fifth of
// this speed.
struct TPortableSchedule {
  uint32_t W[16];
  const TSHA1RoundConstants& K;

  __attribute__((always_inline)) uint32_t operator[](int t) {
    if (t >= 16) W[t & 15] = std::rotl(W[(t - 3) & 15] ^ W[(t - 8) & 15] ^ W[(t - 14) & 15] ^ W[t & 15], 1);
    return W[t & 15] + K[size_t(t / 20)];
  }
};

void CompressPortable(uint32_t (&state)[5], const uint8_t* data, size_t blocks,
                      const TSHA1RoundConstants& k) {
  TPortableSchedule wk{{}, k};
  for (; blocks > 0; --blocks, data += 64) {
    for (int t = 0; t < 16; ++t) wk.W[t] = LoadBigEndian(data + 4 * t);
    ApplyRounds(state, wk);
  }
  // The schedule holds the input's words.
  Wipe(wk.W, sizeof wk.W);
}

#if defined(__x86_64__)

__attribute__((target("ssse3"))) inline __m128i RotateLeft1(__m128i x) {
  return _mm_or_si128(_mm_slli_epi32(x, 1), _mm_srli_epi32(x, 31));
}

// The schedule made four words at a time. W[t] = rotl1(W[t-3] ^ W[t-8] ^
// W[t-14] ^ W[t-16]): the last word of a group needs the group's first, which
// is xored in afterwards (rotl1 distributes over xor).
__attribute__((target("ssse3"))) void CompressVectorSchedule(uint32_t (&state)[5], const uint8_t* data,
                                                             size_t blocks, const TSHA1RoundConstants& k) {
  const __m128i byteSwap = _mm_set_epi64x(0x0C0D0E0F08090A0BLL, 0x0405060700010203LL);
  __m128i v[20];
  alignas(16) uint32_t wk[80];
  for (; blocks > 0; --blocks, data += 64) {
    for (int j = 0; j < 4; ++j)
      v[j] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * j)), byteSwap);
    for (int j = 4; j < 20; ++j) {
      // Words t-3..t-1 with a zero for t, t-8..t-5, t-14..t-11 and t-16..t-13 (t = 4j).
      __m128i x = _mm_xor_si128(_mm_srli_si128(v[j - 1], 4), v[j - 2]);
      x = _mm_xor_si128(x, _mm_alignr_epi8(v[j - 3], v[j - 4], 8));
      x = RotateLeft1(_mm_xor_si128(x, v[j - 4]));
      v[j] = _mm_xor_si128(x, RotateLeft1(_mm_slli_si128(x, 12)));
    }
    for (int j = 0; j < 20; ++j)
      _mm_store_si128(reinterpret_cast<__m128i*>(wk + 4 * j),
                      _mm_add_epi32(v[j], _mm_set1_epi32(int(k[size_t(j / 5)]))));
    ApplyRounds(state, wk);
  }
  // The schedule holds the input's words.
  Wipe(v, sizeof v);
  Wipe(wk, sizeof wk);
}

#endif

#if defined(__x86_64__)

// The SHA instructions add SHA-1's constants themselves; adding the difference
// to ours into every schedule word before it enters a round leaves exactly our
// constant in the sum.
struct TShaNiState {
  __m128i msg[4];
  __m128i e[2];
  __m128i abcd;
  __m128i delta[4];
};

// Rounds 4r..4r+3 with the schedule words of msg[r % 4], computing the later
// schedule words as soon as their inputs exist.
template <int R>
__attribute__((target("sha,sse4.1"), always_inline)) inline void ShaNiQuad(TShaNiState& s) {
  constexpr int m = R % 4;
  constexpr int cur = R % 2;
  const __m128i words = _mm_add_epi32(s.msg[m], s.delta[R / 5]);
  if constexpr (R == 0) {
    s.e[cur] = _mm_add_epi32(s.e[cur], words);
  } else {
    s.e[cur] = _mm_sha1nexte_epu32(s.e[cur], words);
  }
  s.e[1 - cur] = s.abcd;
  if constexpr (R >= 3 && R <= 18) s.msg[(R + 1) % 4] = _mm_sha1msg2_epu32(s.msg[(R + 1) % 4], s.msg[m]);
  s.abcd = _mm_sha1rnds4_epu32(s.abcd, s.e[cur], R / 5);
  if constexpr (R >= 1 && R <= 16) s.msg[(R + 3) % 4] = _mm_sha1msg1_epu32(s.msg[(R + 3) % 4], s.msg[m]);
  if constexpr (R >= 2 && R <= 17) s.msg[(R + 2) % 4] = _mm_xor_si128(s.msg[(R + 2) % 4], s.msg[m]);
}

template <int... R>
__attribute__((target("sha,sse4.1"), always_inline)) inline void ShaNiRounds(
    TShaNiState& s, std::integer_sequence<int, R...>) {
  (ShaNiQuad<R>(s), ...);
}

__attribute__((target("sha,sse4.1"))) void CompressShaNi(uint32_t (&state)[5], const uint8_t* data,
                                                         size_t blocks, const TSHA1RoundConstants& k) {
  const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
  TShaNiState s;
  for (int g = 0; g < 4; ++g) s.delta[g] = _mm_set1_epi32(int(k[g] - kSHA1RoundConstants[g]));
  s.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(int(state[4]), 0, 0, 0);
  for (; blocks > 0; --blocks, data += 64) {
    const __m128i abcdSaved = s.abcd;
    const __m128i eSaved = e0;
    for (int i = 0; i < 4; ++i)
      s.msg[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
    s.e[0] = e0;
    ShaNiRounds(s, std::make_integer_sequence<int, 20>());
    // After twenty quads the last working E sits in e[0].
    e0 = _mm_sha1nexte_epu32(s.e[0], eSaved);
    s.abcd = _mm_add_epi32(s.abcd, abcdSaved);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(s.abcd, 0x1B));
  state[4] = uint32_t(_mm_extract_epi32(e0, 3));
  Wipe(&s, sizeof s);
}

bool CpuHasSsse3() {
  unsigned eax, ebx, ecx, edx;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 9));
}

bool CpuHasShaExtensions() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool ssse3 = ecx & (1u << 9), sse41 = ecx & (1u << 19);
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return ssse3 && sse41 && (ebx & (1u << 29));
}

TCompress VectorCompress() {
  static const TCompress compress = CpuHasSsse3() ? CompressVectorSchedule : CompressPortable;
  return compress;
}

TCompress FastestCompress() {
  static const TCompress compress = CpuHasShaExtensions() ? CompressShaNi : VectorCompress();
  return compress;
}

#else

TCompress VectorCompress() { return CompressPortable; }
TCompress FastestCompress() { return CompressPortable; }

#endif

TCompress CompressFor(TSHA1Code code) {
  switch (code) {
    case TSHA1Code::Fastest: return FastestCompress();
    case TSHA1Code::VectorSchedule: return VectorCompress();
    case TSHA1Code::Portable: break;
  }
  return CompressPortable;
}

// The digest byte that work position i takes: |i - 52| mod kSHA1MSpreadModulus.
constexpr auto kSpreadSource = [] {
  std::array<uint8_t, 33> source{};
  for (int i = kSHA1MSpreadStart; i <= 32; ++i) source[size_t(i)] = uint8_t((52 - i) % kSHA1MSpreadModulus);
  return source;
}();

// i * i for work position i = 1..32, modulo 256.
constexpr auto kSquares = [] {
  std::array<uint8_t, 32> squares{};
  for (int i = 1; i <= 32; ++i) squares[size_t(i - 1)] = uint8_t(i * i);
  return squares;
}();

// Four passes of "s += sum of the 32 positions; every position += s", s from 0,
// add c * S to every position, S the positions' sum before them: with s_p and
// T_p the amount and the sum after pass p, s_p = s_(p-1) + T_(p-1) and
// T_p = T_(p-1) + 32 * s_p, so s = S, 34 S, 1155 S, 39236 S and c = 40426.
constexpr uint8_t kPassesFactor = [] {
  uint64_t s = 0, sum = 1, c = 0;
  for (int pass = 0; pass < 4; ++pass) {
    s += sum;
    sum += 32 * s;
    c += s;
  }
  return uint8_t(c % 256);
}();
static_assert(kPassesFactor == 40426 % 256);

}  // namespace

TSHA1Digest SHA1MDigest(const void* data, size_t length, const TSHA1RoundConstants& constants,
                        TSHA1Code code) {
  const TCompress compress = CompressFor(code);
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

  // An input that fits in two blocks with its padding (a chain record) is
  // copied whole and compressed in one call; a longer one has its whole blocks
  // read in place and only its tail copied.
  uint8_t last[128];
  const size_t inPlace = length + 9 > sizeof last ? length / 64 * 64 : 0;
  if (inPlace > 0) compress(state, bytes, inPlace / 64, constants);
  const size_t tail = length - inPlace;
  // The marker byte and the 64-bit bit count follow the tail, rounded up to a block.
  const size_t lastBlocks = (tail + 9 + 63) / 64;
  std::memset(last, 0, lastBlocks * 64);
  if (tail > 0) std::memcpy(last, bytes + inPlace, tail);
  last[tail] = 0x80;
  const uint64_t bitCount = uint64_t(length) * 8;
  for (int i = 0; i < 8; ++i) last[lastBlocks * 64 - 1 - i] = uint8_t(bitCount >> (8 * i));
  compress(state, last, lastBlocks, constants);

  TSHA1Digest digest;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = uint8_t(state[i] >> (24 - 8 * j));
  // The hash also digests passwords: no trace of the input stays on the stack.
  Wipe(last, lastBlocks * 64);
  Wipe(state, sizeof state);
  return digest;
}

void THashSHA1_mod::Update(const void* AData, uint32_t ALength) {
  const auto* bytes = static_cast<const uint8_t*>(AData);
  // Everything that holds the input or the digest, wiped at once at the end.
  struct {
    TSHA1Digest d;
    uint8_t t[33];
    uint8_t rows[32];
    uint8_t sum;
  } w;
  w.d = SHA1MDigest(bytes, ALength);

  // t[i - 1] is work position i; position 33 stays zero.
  std::memset(w.t, 0, sizeof w.t);
  std::memcpy(w.t, w.d.data(), w.d.size());
  for (int i = kSHA1MSpreadStart; i <= 32; ++i) w.t[i - 1] += w.d[kSpreadSource[size_t(i)]];
  // Each position adds its successor's old value and the square of its number.
  for (int i = 1; i <= 32; ++i) w.t[i - 1] = uint8_t(w.t[i - 1] + w.t[i] + kSquares[size_t(i - 1)]);
  // The four passes of "s += sum of the positions; every position += s" add
  // the same amount to every position: kPassesFactor times their first sum
  // (all of it modulo 256).
  w.sum = 0;
  for (int i = 0; i < 32; ++i) w.sum += w.t[i];
  const uint8_t passes = uint8_t(w.sum * kPassesFactor);

  // Byte k of the input lands on position (k mod 32) + 1: summing whole 32-byte
  // rows first lets the compiler add them a vector at a time.
  std::memset(w.rows, 0, sizeof w.rows);
  const size_t whole = size_t(ALength) / 32 * 32;
  for (size_t row = 0; row < whole; row += 32)
    for (int j = 0; j < 32; ++j) w.rows[j] += bytes[row + j];
  for (size_t k = whole; k < ALength; ++k) w.rows[k - whole] += bytes[k];
  for (int j = 0; j < 32; ++j) Hash[j] = uint8_t(w.t[j] + passes + w.rows[j]);
  Hash[32] = 0;
  // Passwords pass through here: the sums of the input and the digest go too.
  Wipe(&w, sizeof w);
}

TBytes THashSHA1_mod::HashAsBytes() const { return TBytes(Hash, Hash + 32); }
