#pragma once
// Walks a range of a chain in order a chunk at a time, so that a view reading
// a long chain after a log-in holds one chunk of it, not the whole range.

#include <algorithm>
#include <cstdint>
#include <type_traits>

// Blocks read at once.
inline constexpr int64_t kReadChunk = 4096;

// Calls `visit` with every block of `chain` from `from` to `count` - 1, in
// order; block 0 is no record and is skipped. A `visit` that returns a bool
// ends the walk by returning false.
template <typename TChain, typename TVisit>
void ReadBlocks(TChain& chain, int64_t from, int64_t count, const TVisit& visit) {
  for (int64_t start = std::max<int64_t>(from, 1); start < count; start += kReadChunk) {
    const int64_t end = std::min(count, start + kReadChunk) - 1;
    for (const auto& block : chain.GetRange(start, end)) {
      if constexpr (std::is_same_v<decltype(visit(block)), bool>) {
        if (!visit(block)) return;
      } else {
        visit(block);
      }
    }
  }
}
