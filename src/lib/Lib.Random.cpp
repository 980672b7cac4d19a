#include "Lib.Random.h"

namespace {

uint64_t SeedFromOS() {
  std::random_device device;
  return (uint64_t(device()) << 32) | device();
}

}  // namespace

TGeneralRandom::TGeneralRandom() : FEngine(SeedFromOS()) {}

TGeneralRandom::TGeneralRandom(uint64_t seed) : FEngine(seed) {}

double TGeneralRandom::NextFraction() {
  std::lock_guard<std::mutex> lock(FLock);
  // 53 random bits fill a double's mantissa exactly, so the result is below 1.
  return double(FEngine() >> 11) * 0x1.0p-53;
}

TGeneralRandom& GeneralRandom() {
  static TGeneralRandom random;
  return random;
}
