/*
 * Supplies the games with random values and stake rules. Every draw goes through Draw, which asks
 * the installed source or, without one, the system generator; letters, digits and distinct numbers
 * reach it through GameRandomRange. The source shares one static state with MixedRandom's call
 * count and seed.
 */
#include "Smartcontract.System.Utils.h"

#include <openssl/rand.h>

#include <algorithm>
#include <limits>

#include "Lib.Assert.h"
#include "Lib.Text.h"
#include "Lib.Types.h"

namespace {

// MixedRandom reseeds its mix from a new draw after this many calls.
constexpr int32_t kReseedCalls = 50;
// GameRandomRange's resolution: it places a draw below this in the range.
constexpr int64_t kRangeSteps = 10000;

// Uniform below `bound` from the operating system's generator; draws above the
// largest multiple of `bound` are drawn again, so that no value is favoured.
uint32_t CryptographicDraw(uint32_t bound) {
  // For a bound of 1000 the limit is 4294967000, so the top 296 of the 2^32 values are drawn
  // again. The sum needs 64 bits, and the bound must not be 0.
  const uint64_t limit = (uint64_t(std::numeric_limits<uint32_t>::max()) + 1) / bound * bound;
  for (;;) {
    uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
      RaiseError("random source failed");
    if (value < limit) return value % bound;
  }
}

struct TGameRandomState {
  TGameRandomSource Source;
  int32_t Calls = 0;
  int32_t MixSeed = 0;
};

TGameRandomState& State() {
  static TGameRandomState state;
  return state;
}

uint32_t Draw(uint32_t bound) {
  const TGameRandomSource& source = State().Source;
  return source ? source(bound) : CryptographicDraw(bound);
}

uint32_t Lcg(uint32_t x) { return x * 1664525u + 1013904223u; }

struct TMinBet {
  const char* Currency;
  long double Stake;
};
constexpr TMinBet kMinBets[] = {{"JXT", 1}, {"ZBTC", 0.0001L}, {"ZLTC", 0.02L}, {"ZETH", 0.005L}, {"QVX", 1}};

}  // namespace

void SetGameRandomSource(TGameRandomSource source) { State() = {std::move(source)}; }

int32_t MixedRandom(int32_t value) {
  TGameRandomState& state = State();
  if (state.Calls >= kReseedCalls) {
    state.Calls = 0;
    state.MixSeed = int32_t(Draw(kRangeSteps));
  }
  // Two statements fix the order of the draws, which a single expression would not; a test source
  // then gives repeatable results.
  const uint32_t milliseconds = Draw(1000);
  const uint32_t random = Draw(1000);
  ++state.Calls;
  return int32_t(Lcg(Lcg(uint32_t(state.MixSeed)) + Lcg(uint32_t(value)) + Lcg(random) + Lcg(milliseconds)));
}

int64_t GameRandomRange(int64_t a, int64_t b) {
  // With a = 0 and b = 9, a draw of 9999 gives 99990 / 10000, cut to 9, so b is reached but never
  // passed.
  const __int128 r = Draw(kRangeSteps);
  // 128 bits: (b − a + 1) × r cannot overflow, whatever the bounds.
  return int64_t(a + (__int128(b) - a + 1) * r / kRangeSteps);
}

char RandomCharOf(std::string_view s) {
  Assert(!s.empty(), "RandomCharOf of an empty text");
  return s[size_t(GameRandomRange(0, int64_t(s.size()) - 1))];
}

std::string RandomDigits(int32_t n) {
  std::string digits;
  while (int32_t(digits.size()) < n) digits += char('0' + GameRandomRange(0, 9));
  return digits;
}

std::vector<uint8_t> RandomDistinctNumbers(uint8_t lo, uint8_t hi, uint8_t count, bool sorted) {
  Assert(lo <= hi && count <= hi - lo + 1, "RandomDistinctNumbers out of range");
  std::vector<uint8_t> numbers;
  // The counter is an int because a uint8_t would wrap at hi = 255 and never end the loop.
  for (int number = lo; number <= hi; ++number) numbers.push_back(uint8_t(number));
  for (int j = 0; j < count; ++j) {
    // Picks from position j onwards, so numbers already placed before j cannot be chosen again.
    const auto e = uint8_t(GameRandomRange(j, int64_t(numbers.size()) - 1));
    std::swap(numbers[e], numbers[size_t(j)]);
  }
  numbers.resize(count);
  if (sorted) std::sort(numbers.begin(), numbers.end());
  return numbers;
}

long double GetMinBet(const std::string& currency) {
  for (const TMinBet& row : kMinBets)
    if (SameTextAscii(currency, row.Currency)) return row.Stake;
  return 1;
}

long double CalcDiceWin(int32_t faces, long double stake) {
  if (faces <= 0) return 0;
  // A stake of 10 on 3 faces has a base of 20 and pays 20 − 0.4 − 0.2 = 19.4.
  const long double base = stake * 6 / faces;
  return base - base * 0.02L - stake * 0.02L;
}
