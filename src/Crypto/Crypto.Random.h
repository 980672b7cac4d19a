#pragma once
// The process's own random source for key material and padding: a four-lag
// multiply-with-carry generator, seeded once per process from the operating
// system's entropy source at the first draw. Every draw is serialised by one
// process-wide lock, so any thread may draw.

#include <cstdint>

// The next 64-bit output of the generator.
uint64_t NextRandom64();
// A value in 0 .. n - 1 (the draw modulo n); 0 without a draw when n <= 1.
uint32_t RandomBelow(uint32_t n);
// The XOR of the four low bytes of one draw.
uint8_t NextRandomByte();
// As NextRandomByte, drawn again until the byte is not 0.
uint8_t NextNonZeroRandomByte();
// Bit 0 of one draw.
bool NextRandomBit();
