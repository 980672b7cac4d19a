#pragma once
// The draws of the system games and their stake rules. Every draw takes its
// uniform numbers from one source: the operating system's cryptographic
// generator, so that no one can foresee an outcome with money at stake. Only the
// node that executes a request draws; the others receive its results, so no
// draw needs to be repeatable.
//
// Main thread only: MixedRandom keeps process-wide state.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A source of uniform draws: an integer in 0 .. bound − 1, for a bound of 1 or more.
using TGameRandomSource = std::function<uint32_t(uint32_t bound)>;

// Replaces the source of every draw below (an empty one restores the
// cryptographic source) and restarts MixedRandom's count and mix seed. For tests.
void SetGameRandomSource(TGameRandomSource source);

// L(L(seed) + L(value) + L(r) + L(m)) in 32-bit wrap-around arithmetic, where
// L(x) = x × 1664525 + 1013904223, m and r are draws below 1000 (in that
// order) and seed is the mix seed: 0 for the first 50 calls, then a draw below
// 10000 made before the other two on the 51st call and every 50 calls after it.
int32_t MixedRandom(int32_t value);
// a + ((b − a + 1) × r) div 10000 for a draw r below 10000: a value in a .. b
// when a ≤ b.
int64_t GameRandomRange(int64_t a, int64_t b);
// One byte of `s`, which must not be empty; callers pass ASCII letters.
char RandomCharOf(std::string_view s);
// `n` decimal digits; "" for n ≤ 0.
std::string RandomDigits(int32_t n);
// `count` different numbers of lo .. hi (partial Fisher–Yates shuffle), in
// ascending order when `sorted`. Requires lo ≤ hi and count ≤ hi − lo + 1.
std::vector<uint8_t> RandomDistinctNumbers(uint8_t lo, uint8_t hi, uint8_t count, bool sorted);

// The smallest stake of a game in whole units of `currency` (ASCII letter case
// ignored): "ZBTC" 0.0001, "ZLTC" 0.02, "ZETH" 0.005, any other 1.
long double GetMinBet(const std::string& currency);
// What a won dice stake on `faces` faces pays back: 6 × stake / faces less 2 % of
// it and less 2 % of the stake; 0 for faces ≤ 0.
long double CalcDiceWin(int32_t faces, long double stake);
