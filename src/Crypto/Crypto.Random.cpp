/*
 * Produces random numbers from one process-wide generator state guarded by gLock. The first draw
 * fills the state from the operating system; each public function then reduces a 64-bit draw to
 * the form it returns.
 */
#include "Crypto.Random.h"

#include <sys/random.h>

#include <cerrno>
#include <mutex>

#include <openssl/crypto.h>

#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"

namespace {

struct TGeneratorState {
  uint64_t X[4] = {};
  uint64_t Carry = 0;
  bool Seeded = false;

  // The lag words could let a later reader predict padding drawn before the end.
  ~TGeneratorState() { OPENSSL_cleanse(this, sizeof *this); }
};

std::mutex gLock;
TGeneratorState gState;

uint64_t LinearStep(uint64_t x) { return x * 29943829u - 1; }

uint64_t OsSeed() {
  uint64_t seed = 0;
  size_t got = 0;
  while (got < sizeof seed) {
    // getrandom may return fewer bytes than asked, so the loop continues at the offset reached; an
    // interrupted call is repeated.
    const ssize_t n = getrandom(reinterpret_cast<uint8_t*>(&seed) + got, sizeof seed - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EOSError(FormatString("getrandom failed: error %d", {errno}));
    }
    got += size_t(n);
  }
  return seed;
}

// Caller holds gLock.
uint64_t DrawLocked() {
  TGeneratorState& s = gState;
  if (!s.Seeded) {
    uint64_t seed = OsSeed();
    // Each word is the step of the one before it, and the carry continues the same chain.
    for (uint64_t& x : s.X) x = seed = LinearStep(seed);
    s.Carry = LinearStep(seed);
    // Set last, so when OsSeed throws, the next draw tries to seed again.
    s.Seeded = true;
  }
  const uint64_t t = 2111111111u * s.X[0] + 1492u * s.X[1] + 1776u * s.X[2] + 5115u * s.X[3] + s.Carry;
  s.Carry = t >> 32;
  s.X[0] = s.X[1];
  s.X[1] = s.X[2];
  s.X[2] = s.X[3];
  s.X[3] = t;
  return t;
}

}  // namespace

uint64_t NextRandom64() {
  // The mutex is not recursive: code already holding gLock must call DrawLocked instead.
  std::lock_guard<std::mutex> hold(gLock);
  return DrawLocked();
}

uint32_t RandomBelow(uint32_t n) {
  if (n <= 1) return 0;
  return uint32_t(NextRandom64() % n);
}

uint8_t NextRandomByte() {
  const uint64_t t = NextRandom64();
  // For example, low bytes 01 02 03 04 give 04.
  return uint8_t(t ^ (t >> 8) ^ (t >> 16) ^ (t >> 24));
}

uint8_t NextNonZeroRandomByte() {
  for (;;) {
    const uint8_t b = NextRandomByte();
    if (b != 0) return b;
  }
}

bool NextRandomBit() { return (NextRandom64() & 1) != 0; }
