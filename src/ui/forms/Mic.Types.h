#pragma once
// What a microphone reader delivers: blocks of 8-bit samples (128 is
// silence), and the range of a block's samples.

#include <cstdint>
#include <functional>

#include "Lib.Stream.h"

// Called with each block of captured samples.
using TMicDataProc = std::function<void(const TBytes& data)>;

struct TBytesRange {
  uint8_t MinValue = 0;
  uint8_t MaxValue = 0;
  // The smallest and the largest byte of `data`; both 0 when it is empty.
  static TBytesRange Create(const TBytes& data);
};
