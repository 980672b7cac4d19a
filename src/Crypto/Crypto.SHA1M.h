#pragma once
// The block hash: the system's own 32-byte hash of block records, request
// digests and password digests. Every node must compute the same value, so the
// constants below are part of the network's format and never change.

#include <array>
#include <cstddef>
#include <cstdint>

#include "Lib.Stream.h"

using TSHA1Digest = std::array<uint8_t, 20>;
// The additive constants of the four groups of twenty rounds.
using TSHA1RoundConstants = std::array<uint32_t, 4>;

// SHA-1's recipe with cube roots for square roots: floor(2^30 * cbrt(n)) for
// n = 2, 3, 5, 10, so that they differ from SHA-1's and hide nothing.
inline constexpr TSHA1RoundConstants kSHA1MRoundConstants = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x89E24209};
// SHA-1's own constants, floor(2^30 * sqrt(n)) for the same n.
inline constexpr TSHA1RoundConstants kSHA1RoundConstants = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// Expansion of the digest over 32 bytes: work positions kSHA1MSpreadStart..32
// take digest byte |i - 52| mod kSHA1MSpreadModulus. The widest choices: every
// position takes a byte and every digest byte can be reached.
inline constexpr int kSHA1MSpreadStart = 1;
inline constexpr int kSHA1MSpreadModulus = 20;

// The code that computes the first stage; all give the same digest. Fastest
// takes the SHA instructions where the CPU has them, else the vector schedule;
// a code the CPU cannot run falls back to the portable one.
enum class TSHA1Code { Fastest, VectorSchedule, Portable };

// First stage: the SHA-1 construction over `length` bytes at `data` with the
// given round constants (SHA-1 itself with kSHA1RoundConstants).
TSHA1Digest SHA1MDigest(const void* data, size_t length,
                        const TSHA1RoundConstants& constants = kSHA1MRoundConstants,
                        TSHA1Code code = TSHA1Code::Fastest);

struct THashSHA1_mod {
  // The first 32 bytes hold the result of the last Update; the 33rd stays zero.
  uint8_t Hash[33] = {};

  // Hashes the `ALength` bytes at `AData` afresh (it does not continue an
  // earlier call). `AData` may be null when `ALength` is 0.
  void Update(const void* AData, uint32_t ALength);
  // The first 32 bytes of Hash.
  TBytes HashAsBytes() const;
};
