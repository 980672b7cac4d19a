#pragma once
// Byte strings the tests build their inputs from.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Lib.Stream.h"

// The characters of `text` as bytes.
inline TBytes BytesOf(std::string_view text) { return TBytes(text.begin(), text.end()); }

// `length` bytes counting up from `first`, wrapping at 256.
inline TBytes Sequence(size_t length, uint8_t first = 0) {
  TBytes bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(first + i);
  return bytes;
}
