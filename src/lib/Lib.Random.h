#pragma once
// The process's general-purpose pseudo-random generator: for identifiers and
// other texts that only need to look random, never for key material or padding.

#include <cstdint>
#include <mutex>
#include <random>

class TGeneralRandom {
 public:
  // Seeded from the operating system's entropy source.
  TGeneralRandom();
  // Replays the same sequence for the same seed.
  explicit TGeneralRandom(uint64_t seed);
  TGeneralRandom(const TGeneralRandom&) = delete;
  TGeneralRandom& operator=(const TGeneralRandom&) = delete;

  // A uniform fraction in [0, 1). Safe to call from several threads.
  double NextFraction();

 private:
  std::mutex FLock;
  std::mt19937_64 FEngine;
};

// The process-wide generator, seeded at its first use.
TGeneralRandom& GeneralRandom();
