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

// The second stage works on its 32 work positions as four 64-bit lanes of
// eight bytes, position i in byte (i - 1) mod 8 of lane (i - 1) / 8, so that
// it never stores bytes one at a time only to load them again as a vector:
// the processor cannot forward such stores, and waiting for them cost more
// than the arithmetic.
using TLanes = std::array<uint64_t, 4>;

uint64_t LoadLane(const uint8_t* bytes) {
  uint64_t lane;
  std::memcpy(&lane, bytes, sizeof lane);
  if constexpr (std::endian::native == std::endian::big) lane = __builtin_bswap64(lane);
  return lane;
}

// The `count` (below 8) bytes at `bytes` as the first bytes of a lane.
uint64_t LoadPartialLane(const uint8_t* bytes, size_t count) {
  uint64_t lane = 0;
  for (size_t i = 0; i < count; ++i) lane |= uint64_t(bytes[i]) << (8 * i);
  return lane;
}

void StoreLane(uint8_t* bytes, uint64_t lane) {
  if constexpr (std::endian::native == std::endian::big) lane = __builtin_bswap64(lane);
  std::memcpy(bytes, &lane, sizeof lane);
}

// The eight byte sums of two lanes, each modulo 256: the low seven bits of
// every byte add without reaching the next byte, the top bit is their xor.
constexpr uint64_t kTopBits = 0x8080808080808080;
uint64_t AddBytes(uint64_t a, uint64_t b) {
  return ((a & ~kTopBits) + (b & ~kTopBits)) ^ ((a ^ b) & kTopBits);
}

// The sum of a lane's eight bytes modulo 256, added in 16-bit pairs that
// cannot overflow.
uint8_t SumBytes(uint64_t lane) {
  constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FF;
  const uint64_t pairs = (lane & kLowBytes) + ((lane >> 8) & kLowBytes);
  return uint8_t((pairs * 0x0001000100010001) >> 48);
}

// The 32-bit word of the first stage's state (the digest's bytes in big-endian
// order) that each group of four work positions takes, low byte first:
// positions 1..32 take digest bytes 11 down to 0, then 19 down to 0.
constexpr std::array<int, 8> kSpreadWords = {2, 1, 0, 4, 3, 2, 1, 0};
static_assert([] {
  for (int i = kSHA1MSpreadStart; i <= 32; ++i) {
    const int j = i - 1;
    if ((52 - i) % kSHA1MSpreadModulus != 4 * kSpreadWords[size_t(j / 4)] + 3 - j % 4) return false;
  }
  return kSHA1MSpreadStart == 1;
}());

// i * i for work position i = 1..32, modulo 256, in lanes.
constexpr TLanes kSquares = [] {
  TLanes squares{};
  for (int i = 1; i <= 32; ++i)
    squares[size_t((i - 1) / 8)] |= uint64_t(uint8_t(i * i)) << (8 * ((i - 1) % 8));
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

// The SHA-1 construction of SHA1MDigest, leaving the state words in `state`.
void FirstStage(const void* data, size_t length, const TSHA1RoundConstants& constants, TSHA1Code code,
                uint32_t (&state)[5]) {
  const TCompress compress = CompressFor(code);
  const auto* bytes = static_cast<const uint8_t*>(data);
  state[0] = 0x67452301;
  state[1] = 0xEFCDAB89;
  state[2] = 0x98BADCFE;
  state[3] = 0x10325476;
  state[4] = 0xC3D2E1F0;

  // An input that fits in two blocks with its padding (a chain record) is
  // copied whole and compressed in one call; a longer one has its whole blocks
  // read in place and only its tail copied.
  uint8_t last[128];
  const size_t inPlace = length + 9 > sizeof last ? length / 64 * 64 : 0;
  if (inPlace > 0) compress(state, bytes, inPlace / 64, constants);
  const size_t tail = length - inPlace;
  // The marker byte and the 64-bit bit count follow the tail, rounded up to a block.
  const size_t lastBlocks = (tail + 9 + 63) / 64;
  // Zeroed a block at a time: a 64-byte fill compiles to a few vector stores,
  // a longer one to a string instruction that is slow to start.
  std::memset(last, 0, 64);
  std::memset(last + 64, 0, 64);
  if (tail > 0) std::memcpy(last, bytes + inPlace, tail);
  last[tail] = 0x80;
  const uint64_t bitCount = uint64_t(length) * 8;
  for (int i = 0; i < 8; ++i) last[lastBlocks * 64 - 1 - i] = uint8_t(bitCount >> (8 * i));
  compress(state, last, lastBlocks, constants);
  // The hash also digests passwords: no trace of the input stays on the stack.
  Wipe(last, lastBlocks * 64);
}

}  // namespace

TSHA1Digest SHA1MDigest(const void* data, size_t length, const TSHA1RoundConstants& constants,
                        TSHA1Code code) {
  uint32_t state[5];
  FirstStage(data, length, constants, code, state);
  TSHA1Digest digest;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = uint8_t(state[i] >> (24 - 8 * j));
  Wipe(state, sizeof state);
  return digest;
}

void THashSHA1_mod::Update(const void* AData, uint32_t ALength) {
  const auto* bytes = static_cast<const uint8_t*>(AData);
  // What holds the input or the digest in memory, wiped at once at the end.
  // The sums of the input are made first: the first stage runs long enough for
  // their stores to have reached the cache when they are read back.
  struct {
    uint8_t rowSums[32];
    TLanes rows;
    uint32_t s[5];
  } w;

  // Byte k of the input lands on position (k mod 32) + 1: whole 32-byte rows
  // are summed a byte at a time, which the compiler does a vector at a time,
  // then what is left of the last row is added a lane at a time.
  std::memset(w.rowSums, 0, sizeof w.rowSums);
  const size_t whole = size_t(ALength) / 32 * 32;
  for (size_t row = 0; row < whole; row += 32)
    for (size_t j = 0; j < 32; ++j) w.rowSums[j] = uint8_t(w.rowSums[j] + bytes[row + j]);
  for (size_t lane = 0; lane < 4; ++lane) w.rows[lane] = LoadLane(w.rowSums + 8 * lane);
  for (size_t lane = 0, k = whole; k < ALength; ++lane, k += 8)
    w.rows[lane] = AddBytes(w.rows[lane],
                            ALength - k >= 8 ? LoadLane(bytes + k) : LoadPartialLane(bytes + k, ALength - k));

  FirstStage(bytes, ALength, kSHA1MRoundConstants, TSHA1Code::Fastest, w.s);
  // Position i holds digest byte i - 1 (zero past the 20th) plus its spread
  // byte. Digest bytes are the state words' in big-endian order.
  const auto word = [&w](size_t i) { return uint64_t(w.s[kSpreadWords[i]]); };
  const auto digestWord = [&w](int i) { return uint64_t(__builtin_bswap32(w.s[i])); };
  // Four lanes in four variables rather than an array, which the compiler
  // would write out to load back as vectors.
  uint64_t t0 = AddBytes(digestWord(0) | digestWord(1) << 32, word(0) | word(1) << 32);
  uint64_t t1 = AddBytes(digestWord(2) | digestWord(3) << 32, word(2) | word(3) << 32);
  uint64_t t2 = AddBytes(digestWord(4), word(4) | word(5) << 32);
  uint64_t t3 = word(6) | word(7) << 32;
  // Each position adds its successor's value (position 33's is zero) and the
  // square of its number; then the four passes add the same amount to every
  // position: kPassesFactor times their first sum (all of it modulo 256).
  const auto step = [](uint64_t lane, uint64_t successors, uint64_t squares) {
    return AddBytes(AddBytes(lane, successors), squares);
  };
  t0 = step(t0, t0 >> 8 | t1 << 56, kSquares[0]);
  t1 = step(t1, t1 >> 8 | t2 << 56, kSquares[1]);
  t2 = step(t2, t2 >> 8 | t3 << 56, kSquares[2]);
  t3 = step(t3, t3 >> 8, kSquares[3]);
  const uint8_t sum = uint8_t(SumBytes(t0) + SumBytes(t1) + SumBytes(t2) + SumBytes(t3));
  const uint64_t passes = uint64_t(uint8_t(sum * kPassesFactor)) * 0x0101010101010101;
  StoreLane(Hash, AddBytes(AddBytes(t0, passes), w.rows[0]));
  StoreLane(Hash + 8, AddBytes(AddBytes(t1, passes), w.rows[1]));
  StoreLane(Hash + 16, AddBytes(AddBytes(t2, passes), w.rows[2]));
  StoreLane(Hash + 24, AddBytes(AddBytes(t3, passes), w.rows[3]));
  Hash[32] = 0;
  // Passwords pass through here: the sums of the input and the digest go too.
  Wipe(&w, sizeof w);
}

TBytes THashSHA1_mod::HashAsBytes() const { return TBytes(Hash, Hash + 32); }
