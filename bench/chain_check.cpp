// The check of a chain database on opening, on a database of 1,000,000 blocks
// (a holding and its transfers, each with its master entry), beside the full
// Validate of the same database, which the check runs only on small ones; and
// the check of the largest database it still reads whole. Prints both against
// their goals. The databases live in temporary folders removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "LedgerFixture.h"
#include "RatioReporter.h"

namespace {

// The large database, checked by its last blocks, and one just under the size
// up to which the check reads every block (its transfers and master entries
// are 216 bytes a block).
constexpr int64_t kBlocks = 1'000'000;
constexpr int64_t kWholeBlocks = kWholeCheckBytes / 216 - 1000;
constexpr int64_t kBatch = 10'000;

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

BENCHMARK(OpenAndCheck)
    ->Arg(kBlocks)
    ->Arg(kWholeBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(Validate)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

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
  benchmark::Shutdown();
}
