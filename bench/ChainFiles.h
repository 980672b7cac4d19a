#pragma once
// What the benchmarks of whole-chain scans share: chain files written in large
// pieces and opened as a database, the plain sequential read of chain files that a scan is measured
// beside, and the line that prints a scan's median beside the read's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Blockchain.Core.h"
#include "Lib.Stream.h"
#include "RatioReporter.h"

// Records written at a time while a chain file is made.
constexpr size_t kChainWriteBatch = 65'536;

// Writes the chain file `fileName` of the all-zero block 0 and `count` records
// that `fill` sets up from zero, ID and Status 1 already set, in large writes
// rather than one Add each. The records are not hash-linked.
template <typename TBlock, typename TFill>
void WriteChainFile(const std::string& fileName, int64_t count, const TFill& fill) {
  TFileStream file(fileName, TFileMode::fmCreate);
  std::vector<TBlock> batch;
  batch.reserve(kChainWriteBatch);
  for (int64_t id = 0; id <= count; ++id) {
    TBlock block;
    std::memset(static_cast<void*>(&block), 0, sizeof block);
    if (id != 0) {
      block.ID = id;
      block.Status = 1;
      fill(block);
    }
    batch.push_back(block);
    if (batch.size() == kChainWriteBatch || id == count) {
      file.WriteBuffer(batch.data(), batch.size() * sizeof(TBlock));
      batch.clear();
    }
  }
}

// The database of the chain files written in `dataPath`.
inline std::unique_ptr<TBlockchain> OpenChainFiles(const std::string& dataPath) {
  auto opened = std::make_unique<TBlockchain>();
  opened->Open("testnet", dataPath, nullptr);
  return opened;
}

// A plain read of the chain files `dataNames` of `dataPath`, whole, from start
// to end in 1 MiB pieces.
inline void ReadChainFiles(benchmark::State& state, const std::string& dataPath,
                           std::initializer_list<const char*> dataNames) {
  std::vector<uint8_t> buffer(1 << 20);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const char* dataName : dataNames) {
      TFileStream file(dataPath + "/" + dataName, TFileMode::fmOpenRead);
      while (const size_t n = file.Read(buffer.data(), buffer.size())) {
        benchmark::DoNotOptimize(buffer.data());
        bytes += int64_t(n);
      }
    }
  }
  state.SetBytesProcessed(bytes);
}

// The name of a benchmark's median over its 5 repetitions.
inline std::string Median(const std::string& name) { return name + "/repeats:5_median"; }

// The scan's and the read's median time per call, in the runs' unit, and how
// many times faster than the read the scan ran, beside its `target`.
inline void PrintBesideRead(const TRatioReporter& reporter, const char* label, const char* unit,
                            const std::string& scan, const std::string& read, const char* target) {
  std::printf("%-48s %10.1f %s per call, the read %10.1f %s\n", label, reporter.Time(Median(scan)), unit,
              reporter.Time(Median(read)), unit);
  reporter.PrintRatio("  speed beside the read:", Median(scan), Median(read), target);
}
