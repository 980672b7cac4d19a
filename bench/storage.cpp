// The block store: Put of 10,000 blocks of 102,400 bytes spread over 1,000
// files, then Get of them in random order, beside plain positioned writes and
// reads of the same bytes at the same offsets of one file, measured in the
// same run, each side's reads right after its writes. The store's files and
// the plain file live in temporary folders.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "RatioReporter.h"
#include "Storage.DistributedStorage.h"
#include "TempFolder.h"

namespace {

constexpr int32_t kBlocks = 10'000;
constexpr int32_t kFiles = 1'000;
constexpr size_t kBlockSize = 102'400;
constexpr int64_t kBytes = int64_t(kBlocks) * int64_t(kBlockSize);

struct TWorkload {
  TBytes Block = TBytes(kBlockSize);
  std::vector<int32_t> ReadOrder;

  TWorkload() {
    std::mt19937 random(7);
    for (uint8_t& b : Block) b = uint8_t(random());
    ReadOrder.resize(kBlocks);
    for (int32_t i = 0; i < kBlocks; ++i) ReadOrder[size_t(i)] = i;
    std::shuffle(ReadOrder.begin(), ReadOrder.end(), random);
  }
};

TWorkload& Workload() {
  static TWorkload workload;
  return workload;
}

// Block i is part i / kFiles of file i % kFiles: consecutive blocks belong to different files.
int32_t FileOf(int32_t i) { return i % kFiles + 1; }
int32_t PartOf(int32_t i) { return i / kFiles; }

std::unique_ptr<TTempFolder> StoreFolder;
std::unique_ptr<TDistributedStorage> Store;
std::unique_ptr<TTempFolder> PlainFolder;
int Plain = -1;

void StorePut(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Store.reset();
    StoreFolder = std::make_unique<TTempFolder>("zt_bench_store");
    Store = std::make_unique<TDistributedStorage>(StoreFolder->Path());
    Store->Allocate(kBytes / 1024);
    Store->WaitAllocation();
    state.ResumeTiming();
    for (int32_t i = 0; i < kBlocks; ++i) Store->Put(FileOf(i), PartOf(i), Workload().Block);
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void StoreGet(benchmark::State& state) {
  size_t read = 0;
  for (auto _ : state) {
    for (const int32_t i : Workload().ReadOrder) read += Store->Get(FileOf(i), PartOf(i)).size();
  }
  if (read != size_t(state.iterations()) * size_t(kBytes)) state.SkipWithError("blocks missing");
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void PlainWrite(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    if (Plain >= 0) ::close(Plain);
    PlainFolder = std::make_unique<TTempFolder>("zt_bench_plain");
    Plain = ::open(PlainFolder->File("plain").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (Plain < 0 || ::fallocate(Plain, 0, 0, kBytes) != 0) state.SkipWithError("plain file");
    state.ResumeTiming();
    for (int32_t i = 0; i < kBlocks; ++i)
      if (::pwrite(Plain, Workload().Block.data(), kBlockSize, off_t(i) * off_t(kBlockSize)) !=
          ssize_t(kBlockSize))
        state.SkipWithError("plain write");
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void PlainRead(benchmark::State& state) {
  size_t read = 0;
  for (auto _ : state) {
    for (const int32_t i : Workload().ReadOrder) {
      // A buffer per block, as Get returns one.
      TBytes bytes(kBlockSize);
      read += size_t(
          std::max<ssize_t>(0, ::pread(Plain, bytes.data(), kBlockSize, off_t(i) * off_t(kBlockSize))));
    }
  }
  if (read != size_t(state.iterations()) * size_t(kBytes)) state.SkipWithError("plain read");
  state.SetBytesProcessed(state.iterations() * kBytes);
}

// Each side reads right after it wrote: where memory is short, the page cache
// drops the gigabyte written first, and the store, read after the plain file
// was written, read from the disk what the plain reads found in memory.
BENCHMARK(StorePut)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(StoreGet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("block store Put of 10,000 blocks (MB/s):", "StorePut", "PlainWrite", ">= 0.5x");
  reporter.PrintRatio("block store random Get (MB/s):", "StoreGet", "PlainRead", ">= 0.5x");
  Store.reset();
  StoreFolder.reset();
  if (Plain >= 0) ::close(Plain);
  PlainFolder.reset();
  benchmark::Shutdown();
  return 0;
}
