// The check of a chain database on opening, on a database of 1,000,000 blocks
// (a holding and its transfers, each with its master entry), beside the full
// Validate of the same database, which the check runs only on small ones; and
// the check of the largest database it still reads whole, and the background
// check of the large one to its end beside a plain read of its files. Prints
// each against its goal. The databases live in temporary folders removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "RatioReporter.h"

namespace {

// The large database, checked by its last blocks, and one just under the size
// up to which the check reads every block (its transfers and master entries
// are 216 bytes a block).
constexpr int64_t kBlocks = 1'000'000;
constexpr int64_t kWholeBlocks = kWholeCheckBytes / 216 - 1000;
constexpr int64_t kBatch = 10'000;
// The bytes a step of the background check reads in the node.
constexpr int64_t kFullCheckStep = int64_t(1) << 20;

// One holding, then transfers issuing one unit to it each, `blocks` blocks in
// all, written in commits of kBatch as the node writes its batches; the data
// folder of the closed database, made on first use and removed at the end.
std::string Database(int64_t blocks) {
  static std::map<int64_t, std::unique_ptr<TLedgerFixture>> made;
  std::unique_ptr<TLedgerFixture>& f = made[blocks];
  if (!f) {
    f = std::make_unique<TLedgerFixture>();
    const int64_t holding = f->NewHolding(1, 1, "holding");
    f->Db.SetChainsCachedUpdates(true);
    for (int64_t n = 2; n <= blocks; ++n) {
      f->Transfer(0, holding, 1);
      if (n % kBatch == 0) f->Db.ApplyUpdates();
    }
    f->Db.ApplyUpdates();
    f->Db.Close();
  }
  return f->Folder.File("data");
}

// What the program does when it switches to the network: open, then check.
void OpenAndCheck(benchmark::State& state) {
  const std::string path = Database(state.range(0));
  TBlockchain db;
  for (auto _ : state) {
    db.Open("testnet", path, nullptr);
    db.CheckOnOpen();
    db.Close();
  }
}

// The full Validate of the large database, which only a small one gets on opening.
void Validate(benchmark::State& state) {
  TBlockchain db;
  db.Open("testnet", Database(kBlocks), nullptr);
  for (auto _ : state) db.Validate();
}

// The bytes of the database's files, which the two benchmarks below each read.
int64_t FolderBytes(const std::string& path) {
  int64_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    if (entry.is_regular_file()) bytes += int64_t(entry.file_size());
  return bytes;
}

// The background check of the large database after its opening, in the steps
// the node runs (without the pauses between them), to its end.
void FullCheck(benchmark::State& state) {
  const std::string path = Database(kBlocks);
  TBlockchain db;
  for (auto _ : state) {
    db.Open("testnet", path, nullptr);
    db.CheckOnOpen();
    while (db.FullCheckStep(kFullCheckStep)) {
    }
    db.Close();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * FolderBytes(path));
}

// Its peer: a plain read of the same files, in pieces of a step's size.
void ReadFolder(benchmark::State& state) {
  const std::string path = Database(kBlocks);
  std::vector<char> buffer(static_cast<size_t>(kFullCheckStep));
  for (auto _ : state) {
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      std::ifstream file(entry.path(), std::ios::binary);
      while (file.read(buffer.data(), std::streamsize(buffer.size())) || file.gcount() > 0)
        benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * FolderBytes(path));
}

BENCHMARK(OpenAndCheck)
    ->Arg(kBlocks)
    ->Arg(kWholeBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(Validate)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(FullCheck)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReadFolder)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string quick = "OpenAndCheck/" + std::to_string(kBlocks) + "/repeats:5_median";
  const std::string whole = "OpenAndCheck/" + std::to_string(kWholeBlocks) + "/repeats:5_median";
  const std::string validate = "Validate/iterations:2/repeats:3_median";
  std::printf("open and check, 1,000,000 blocks (their last ones):  %8.1f ms  (goal: under 1000 ms)\n",
              reporter.Time(quick));
  std::printf(
      "open and check, %lld blocks (every one, %lld MiB):  %8.1f ms  (goal: about a second at most)\n",
      (long long)kWholeBlocks, (long long)(kWholeCheckBytes >> 20), reporter.Time(whole));
  std::printf("full Validate, 1,000,000 blocks:                     %8.1f ms\n", reporter.Time(validate));
  reporter.PrintRatio("  check of 1,000,000 blocks beside their Validate:", quick, validate, ">= 10x");
  const std::string full = "FullCheck/iterations:1/repeats:3/real_time_median";
  std::printf("background check, 1,000,000 blocks, to its end:      %8.1f ms  (%.0f MiB/s)\n",
              reporter.Time(full), reporter.Rate(full) / (1 << 20));
  // The node runs a step each 50 ms tick of its main thread; the figures are
  // the wall clock's, the progress file's writes included.
  const double rate = reporter.Rate(full);
  std::printf("  one step of 1 MiB:                                 %8.1f ms  (goal: under 10 ms)\n",
              rate > 0 ? 1000.0 * double(kFullCheckStep) / rate : 0.0);
  reporter.PrintRatio("  background check beside a plain read:", full,
                      "ReadFolder/iterations:2/repeats:3/real_time_median",
                      "none: the check hashes what the read copies");
  benchmark::Shutdown();
}
