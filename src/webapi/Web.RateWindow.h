#pragma once
// The least rate of a transfer measured over a sliding window: the bytes moved
// in every window of the last WindowMs must reach the least rate, once a first
// window has passed since the start. A burst at the start buys no time beyond
// its window, unlike an average since the start.

#include <cstdint>
#include <deque>

class TRateWindow {
 public:
  TRateWindow(uint32_t windowMs, int64_t leastBytesPerSecond);
  // Starts measuring at `now`, forgetting what moved before: the first window
  // is a grace.
  void Start(uint32_t now);
  // Counts `bytes` moved at `now`.
  void Add(uint32_t now, int64_t bytes);
  // The milliseconds from `now` until the rate falls below the least if
  // nothing more moves; 0 when it already has.
  uint32_t Due(uint32_t now) const;

 private:
  struct TSample {
    uint32_t Tick;  // the last arrival counted in it
    int64_t Bytes;
  };
  uint32_t FWindow;
  int64_t FNeeded;  // the bytes a window must hold
  uint32_t FStart = 0;
  // Arrivals close together share a sample, so that a window holds a few
  // samples whatever the number of reads.
  std::deque<TSample> FSamples;
};
