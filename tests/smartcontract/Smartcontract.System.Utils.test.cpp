/*
 * Checks the random helpers and payout formulas of the games against exact values. GameRandom
 * replaces the process-wide random source with one that plays back Script, so a test can choose
 * each draw and see in Bounds which range was asked for. Where no script is set, a seeded
 * generator supplies draws for checks of ranges and ordering. The last test uses the real source
 * and judges its distribution.
 */
#include "Smartcontract.System.Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <utility>

namespace {

// Every draw comes from a scripted list (its bound recorded) or, past its end,
// from a seeded generator; the cryptographic source is restored afterwards.
class GameRandom : public testing::Test {
 protected:
  GameRandom() {
    SetGameRandomSource([this](uint32_t bound) -> uint32_t {
      Bounds.push_back(bound);
      if (!Script.empty()) {
        const uint32_t value = Script.front();
        Script.pop_front();
        return value;
      }
      // The distribution includes both ends, hence bound - 1. A bound of 0 would wrap around to
      // the largest value.
      return std::uniform_int_distribution<uint32_t>(0, bound - 1)(Engine);
    });
  }
  // The installed lambda holds this fixture's address, so it must be removed before the fixture is
  // gone.
  ~GameRandom() override { SetGameRandomSource(nullptr); }

  std::deque<uint32_t> Script;
  std::vector<uint32_t> Bounds;
  std::mt19937 Engine{20261217};
};

// Works out the expected result separately from the tested code. Unsigned arithmetic wraps modulo
// 2^32, so negative values and large products are well defined.
int32_t Mixed(uint32_t seed, int32_t value, uint32_t milliseconds, uint32_t random) {
  const auto lcg = [](uint32_t x) { return x * 1664525u + 1013904223u; };
  return int32_t(lcg(lcg(seed) + lcg(uint32_t(value)) + lcg(random) + lcg(milliseconds)));
}

// Relies on the generator starting with seed 0 and no calls counted. Calls 1 to 50 take two draws
// each, which makes 100 bounds of 1000. Call 51 first draws a new seed below 10000, which serves
// up to call 100; call 101 draws the next.
TEST_F(GameRandom, MixedRandomReseedsOnTheFiftyFirstCallAndEveryFiftyAfter) {
  for (int call = 1; call <= 50; ++call) {
    Script = {uint32_t(call % 1000), 7};
    ASSERT_EQ(MixedRandom(call), Mixed(0, call, uint32_t(call % 1000), 7)) << call;
  }
  EXPECT_EQ(Bounds, std::vector<uint32_t>(100, 1000));

  Bounds.clear();
  Script = {1234, 5, 6};
  EXPECT_EQ(MixedRandom(-3), Mixed(1234, -3, 5, 6));
  EXPECT_EQ(Bounds, (std::vector<uint32_t>{10000, 1000, 1000}));
  for (int call = 52; call <= 100; ++call) {
    Script = {0, 0};
    ASSERT_EQ(MixedRandom(0), Mixed(1234, 0, 0, 0)) << call;
  }
  Script = {9999, 0, 0};
  EXPECT_EQ(MixedRandom(0), Mixed(9999, 0, 0, 0));
}

TEST_F(GameRandom, RangeMapsTheDrawOntoItsBounds) {
  const struct {
    int64_t A, B;
    uint32_t Draw;
    int64_t Result;
  } cases[] = {
      {1, 6, 0, 1},    {1, 6, 9999, 6}, {1, 6, 1666, 1}, {1, 6, 1667, 2},
      {0, 9, 5000, 5}, {7, 7, 9999, 7}, {-5, 5, 0, -5},  {0, 48, 9999, 48},
  };
  for (const auto& c : cases) {
    Script = {c.Draw};
    EXPECT_EQ(GameRandomRange(c.A, c.B), c.Result) << c.A << ".." << c.B << " draw " << c.Draw;
  }
  // Even the single-value range 7 to 7 takes one draw. This is checked before the loop below adds
  // more bounds.
  EXPECT_EQ(Bounds, std::vector<uint32_t>(std::size(cases), 10000));
  for (int i = 0; i < 1000; ++i) {
    const int64_t die = GameRandomRange(1, 6);
    ASSERT_TRUE(die >= 1 && die <= 6) << die;
  }
}

TEST_F(GameRandom, DerivedDraws) {
  // With four letters each covers 2500 draws, so 2500 and 5000 are the first draws of the second
  // and third letter.
  Script = {0, 2500, 5000, 9999};
  std::string letters;
  for (int i = 0; i < 4; ++i) letters += RandomCharOf("REZI");
  EXPECT_EQ(letters, "REZI");
  Script = {0, 9999, 5000};
  EXPECT_EQ(RandomDigits(3), "095");
  EXPECT_EQ(RandomDigits(0), "");
  EXPECT_EQ(RandomDigits(-1), "");
  for (int i = 0; i < 100; ++i) {
    const std::string digits = RandomDigits(7);
    ASSERT_EQ(digits.size(), 7u);
    ASSERT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
  }
}

TEST_F(GameRandom, DistinctNumbers) {
  for (int i = 0; i < 200; ++i) {
    const std::vector<uint8_t> numbers = RandomDistinctNumbers(1, 49, 6, true);
    ASSERT_EQ(numbers.size(), 6u);
    ASSERT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // Finding duplicates by comparing neighbours works only because the numbers are sorted.
    ASSERT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    ASSERT_TRUE(numbers.front() >= 1 && numbers.back() <= 49);
  }
  // A whole range unsorted is a permutation of it.
  std::vector<uint8_t> all = RandomDistinctNumbers(3, 18, 16, false);
  std::sort(all.begin(), all.end());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(all[size_t(i)], 3 + i);
  // The first draw brings the end to the front; the second leaves place 1 alone.
  Script = {9999, 0};
  // From 1, 2, 3, 4 the first draw picks the last place and swaps it forward, giving 4, 2, 3, 1.
  // The second picks among the remaining three and keeps the 2.
  EXPECT_EQ(RandomDistinctNumbers(1, 4, 2, false), (std::vector<uint8_t>{4, 2}));
}

TEST(GamePayouts, MinimumStakesIgnoreLetterCase) {
  const struct {
    const char* Currency;
    long double Stake;
  } cases[] = {{"JXT", 1},       {"ZBTC", 0.0001L}, {"zbtc", 0.0001L}, {"ZLTC", 0.02L}, {"ZETH", 0.005L},
               {"zEtH", 0.005L}, {"ETH", 1},        {"QVX", 1},        {"", 1}};
  // Unlisted currencies and an empty name fall back to 1. The comparison is exact, so the table
  // needs its L suffixes.
  for (const auto& c : cases) EXPECT_EQ(GetMinBet(c.Currency), c.Stake) << c.Currency;
}

// The positive rows fit stake * 6 / faces, less 2 % of that and 2 % of the stake: for 3 faces and
// 10, 20 - 0.4 - 0.2 = 19.4. No faces or a negative number pays 0.
TEST(GamePayouts, DiceWin) {
  const struct {
    int32_t Faces;
    long double Stake, Win;
  } cases[] = {{3, 10, 19.4L}, {6, 10, 9.6L}, {1, 1, 5.86L}, {0, 10, 0}, {-2, 10, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(double(CalcDiceWin(c.Faces, c.Stake)), double(c.Win), 1e-12) << c.Faces;
}

TEST(GameRandomSource, TheCryptographicSourceIsUniformOverASmallRange) {
  SetGameRandomSource(nullptr);
  constexpr int kDraws = 60000;
  int counts[6] = {};
  for (int i = 0; i < kDraws; ++i) ++counts[GameRandomRange(1, 6) - 1];
  // The range formula itself gives faces 3 and 6 1666 of its 10000 steps, the others 1667. A
  // chi-square above 30 (5 degrees of freedom) happens with odds below 1 in 50,000.
  double chiSquare = 0;
  for (int face = 0; face < 6; ++face) {
    // Indexes 2 and 5 are faces 3 and 6. They expect 9996 of the 60000 draws, the other four
    // 10002.
    const double expected = kDraws * (face == 2 || face == 5 ? 1666 : 1667) / 10000.0;
    chiSquare += std::pow(counts[face] - expected, 2) / expected;
  }
  EXPECT_LT(chiSquare, 30) << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3] << " "
                           << counts[4] << " " << counts[5];
}

}  // namespace
