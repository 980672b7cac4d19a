#include "Web.RateWindow.h"

#include <algorithm>

namespace {

// Ticks compared by their signed distance, as the 32-bit tick wraps.
int64_t Since(uint32_t from, uint32_t now) { return static_cast<int32_t>(now - from); }

// A sample spans at most this part of the window.
constexpr uint32_t kSamplesPerWindow = 16;

}  // namespace

TRateWindow::TRateWindow(uint32_t windowMs, int64_t leastBytesPerSecond)
    : FWindow(std::max<uint32_t>(windowMs, 1)), FNeeded(leastBytesPerSecond * int64_t(FWindow) / 1000) {}

void TRateWindow::Start(uint32_t now) {
  FStart = now;
  FSamples.clear();
}

void TRateWindow::Add(uint32_t now, int64_t bytes) {
  while (!FSamples.empty() && Since(FSamples.front().Tick, now) >= int64_t(FWindow)) FSamples.pop_front();
  // Counted at its latest arrival, a merged sample stays in the window a little
  // longer than its first bytes would: the rule errs for the peer.
  if (!FSamples.empty() && Since(FSamples.back().Tick, now) < int64_t(FWindow / kSamplesPerWindow)) {
    FSamples.back().Tick = now;
    FSamples.back().Bytes += bytes;
    return;
  }
  FSamples.push_back({now, bytes});
}

uint32_t TRateWindow::Due(uint32_t now) const {
  int64_t held = 0;
  for (const TSample& sample : FSamples)
    if (Since(sample.Tick, now) < int64_t(FWindow)) held += sample.Bytes;
  // The window falls short once enough of its oldest samples have left it.
  int64_t due = 0;
  for (const TSample& sample : FSamples) {
    if (held < FNeeded) break;
    const int64_t leaves = int64_t(FWindow) - Since(sample.Tick, now);
    if (leaves <= 0) continue;
    held -= sample.Bytes;
    due = leaves;
  }
  if (held >= FNeeded) due = INT32_MAX;  // nothing leaves short: only when nothing is needed
  const int64_t grace = int64_t(FWindow) - Since(FStart, now);
  return uint32_t(std::clamp<int64_t>(std::max(due, grace), 0, INT32_MAX));
}
