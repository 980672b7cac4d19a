#pragma once
// Chain files for the benchmarks that scan whole chains: written straight, in
// large writes, and read back plainly as the peer the scans are measured beside.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Lib.Stream.h"

// Writes the chain file `path` of the all-zero block 0 and `count` records that
// `fill` sets up from zero, ID and Status 1 already set, in large writes rather
// than one Add each. The records are not hash-linked.
template <typename TBlock, typename TFill>
void WriteChainFile(const std::string& path, int64_t count, const TFill& fill) {
  constexpr size_t kWriteBatch = 65'536;
  TFileStream file(path, TFileMode::fmCreate);
  std::vector<TBlock> batch;
  batch.reserve(kWriteBatch);
  for (int64_t id = 0; id <= count; ++id) {
    TBlock block;
    std::memset(static_cast<void*>(&block), 0, sizeof block);
    if (id != 0) {
      block.ID = id;
      block.Status = 1;
      fill(block);
    }
    batch.push_back(block);
    if (batch.size() == kWriteBatch || id == count) {
      file.WriteBuffer(batch.data(), batch.size() * sizeof(TBlock));
      batch.clear();
    }
  }
}

// A plain read of whole files from start to end in 1 MiB pieces, per iteration.
inline void ReadChainFiles(benchmark::State& state, const std::vector<std::string>& paths) {
  std::vector<uint8_t> buffer(1 << 20);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& path : paths) {
      TFileStream file(path, TFileMode::fmOpenRead);
      while (const size_t n = file.Read(buffer.data(), buffer.size())) {
        benchmark::DoNotOptimize(buffer.data());
        bytes += int64_t(n);
      }
    }
  }
  state.SetBytesProcessed(bytes);
}
