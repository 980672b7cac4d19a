// The import of a synchronisation part (ReadFrom and Reindex of the part's
// 10,000 master entries, about 10 transfers for every new holding) beside a
// plain copy of the same bytes from file to file, flushed to the disk (the
// disk's limit) and into the system's cache only; and ApplyUpdates of a batch of
// 1,000 transfers under the commit journal beside the chains' own ApplyUpdates
// without it. Prints the ratios of wall-clock rates, since the disk is part of
// both sides. The producer's history is written with the ledger tests'
// fixture; every file lives in temporary folders.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "RatioReporter.h"

namespace {

constexpr int64_t kTransfersPerHolding = 10;
constexpr int kBatchRequests = 1000;
constexpr TAmount kIssued = 1'000'000'000;
constexpr int64_t kSupplyHolding = 1;  // Fund's first holding

// One token, its supply holding, and `holdings` more holdings (token IDs 2 on).
void Fund(TLedgerFixture& f, int64_t holdings) {
  const int64_t alice = f.Register("alice@example.com", "password", "phrase", "key");
  const int64_t token = f.CreateToken(alice, "BEN", "Bench", kIssued, 0, 0);
  const int64_t supply = f.NewHolding(alice, token, "supply");
  f.Transfer(0, supply, kIssued);
  for (int64_t i = 0; i < holdings; ++i) f.NewHolding(alice, token, "h" + std::to_string(i));
}

// The part "1-10000" of a producer that wrote holdings and transfers in batches
// of kBatchRequests requests, as the file GetPartBlocks keeps it.
struct TPart {
  TLedgerFixture Producer;
  std::string FileName;
  TBytes Bytes;

  TPart() {
    TLedgerFixture& f = Producer;
    Fund(f, 0);
    std::mt19937_64 random(7);
    const int64_t supply = kSupplyHolding;
    std::vector<int64_t> holdings{supply};
    while (f.Db.MasterChain()->Count() <= kPartSize + 1) {
      f.Db.SetChainsCachedUpdates(true);
      for (int r = 0; r < kBatchRequests; ++r) {
        if (r % (kTransfersPerHolding + 1) == 0) {
          holdings.push_back(f.NewHolding(1, 1, "holding " + std::to_string(holdings.size())));
        } else {
          f.Transfer(supply, holdings[random() % holdings.size()], 1 + random() % 100);
        }
      }
      f.Db.ApplyUpdates();
      f.Db.SetChainsCachedUpdates(false);
    }
    TMemoryStream part;
    f.Db.GetPartBlocks(1, part);
    FileName = f.Db.PartDataPath() + "/1-" + std::to_string(kPartSize);
    std::ifstream file(FileName, std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
};

TPart& Part() {
  static TPart part;
  return part;
}

void ImportPart(benchmark::State& state) {
  TPart& part = Part();
  for (auto _ : state) {
    state.PauseTiming();
    auto importer = std::make_unique<TLedgerFixture>();
    TMemoryStream stream(part.Bytes);
    state.ResumeTiming();
    importer->Db.RememberCount();
    importer->Db.ReadFrom(stream);
    importer->Db.Reindex();
    state.PauseTiming();
    importer.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(part.Bytes.size()));
  state.counters["blocks_per_second"] =
      benchmark::Counter(double(state.iterations()) * double(kPartSize), benchmark::Counter::kIsRate);
}

// Reads the part file and writes it to a new file, 1 MiB at a time; with
// `toDisk` the copy is flushed to the disk before it counts as done.
void CopyPart(benchmark::State& state, bool toDisk) {
  TPart& part = Part();
  const std::string copy = part.Producer.Folder.File("copy");
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    // A new file each time: truncating one in place makes the file system flush it.
    ::unlink(copy.c_str());
    const int in = ::open(part.FileName.c_str(), O_RDONLY);
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
      if (::write(out, buffer.data(), size_t(n)) != n) state.SkipWithError("copy failed");
    if (toDisk && ::fdatasync(out) != 0) state.SkipWithError("sync failed");
    ::close(in);
    ::close(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(part.Bytes.size()));
}

void CopyPartToDisk(benchmark::State& state) { CopyPart(state, true); }
void CopyPartToCache(benchmark::State& state) { CopyPart(state, false); }

// The part's bytes hashed in pieces of a transfer block's size: the floor of
// any import that checks every block's link.
void HashPartBlocks(benchmark::State& state) {
  const TBytes& bytes = Part().Bytes;
  constexpr size_t kBlock = 112;
  for (auto _ : state)
    for (size_t at = 0; at + kBlock <= bytes.size(); at += kBlock)
      benchmark::DoNotOptimize(TBlockHash::Create(bytes.data() + at, kBlock));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// ApplyUpdates of kBatchRequests transfers among 1,000 funded holdings, through
// the database (`journal`) or chain by chain.
void ApplyBatch(benchmark::State& state, bool journal) {
  TLedgerFixture f;
  constexpr int64_t kHoldings = 1000;
  Fund(f, kHoldings);
  f.Db.SetChainsCachedUpdates(true);
  for (int64_t h = 2; h < 2 + kHoldings; ++h) f.Transfer(kSupplyHolding, h, 100'000);
  f.Db.ApplyUpdates();
  std::mt19937_64 random(11);
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 0; r < kBatchRequests; ++r) {
      const int64_t from = 2 + int64_t(random() % kHoldings);
      f.Transfer(from, 2 + (from - 2 + 1 + int64_t(random() % (kHoldings - 1))) % kHoldings, 1);
    }
    state.ResumeTiming();
    if (journal) {
      f.Db.ApplyUpdates();
    } else {
      for (const auto& chain : f.Db.Chains()) chain->ApplyUpdates();
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatchRequests);
}

void ApplyWithJournal(benchmark::State& state) { ApplyBatch(state, true); }
void ApplyWithoutJournal(benchmark::State& state) { ApplyBatch(state, false); }

// What flushing a journal of a batch to the disk would cost: a 64 KiB write
// and its fdatasync, in a new file.
void SyncJournalSizedFile(benchmark::State& state) {
  TTempFolder folder;
  const std::string name = folder.File("journal");
  const std::vector<char> bytes(64 << 10, 'j');
  for (auto _ : state) {
    const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(file, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fdatasync(file) != 0)
      state.SkipWithError("sync failed");
    ::close(file);
    ::unlink(name.c_str());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(ImportPart)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(CopyPartToDisk)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(CopyPartToCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HashPartBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ApplyWithJournal)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();
BENCHMARK(ApplyWithoutJournal)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();
BENCHMARK(SyncJournalSizedFile)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  const double megabytes = double(Part().Bytes.size()) / 1e6;
  std::printf("%-44s %.2f MB, %lld master entries\n", "synchronisation part:", megabytes,
              static_cast<long long>(kPartSize));
  reporter.PrintRatio("import of a part, ReadFrom + Reindex (MB/s):", "ImportPart", "CopyPartToDisk",
                      ">= 0.3x");
  reporter.PrintRatio("  the same beside a copy into the cache:", "ImportPart", "CopyPartToCache", "none");
  reporter.PrintRatio("  the part's block hashes alone:", "HashPartBlocks", "CopyPartToCache", "none");
  const double withJournal = reporter.Rate("ApplyWithJournal");
  const double withoutJournal = reporter.Rate("ApplyWithoutJournal");
  if (withJournal > 0 && withoutJournal > 0)
    std::printf("%-44s %6.2fx time without it (target <= 1.3x)\n",
                "ApplyUpdates of 1,000 transfers, journal:", withoutJournal / withJournal);
  const double syncs = reporter.Rate("SyncJournalSizedFile");
  if (syncs > 0 && withJournal > 0)
    std::printf("%-44s %6.2f ms beside %.2f ms of a journaled ApplyUpdates\n",
                "an fdatasync of a 64 KiB journal would add:", 1e3 / syncs,
                1e3 * kBatchRequests / withJournal);
  benchmark::Shutdown();
  return 0;
}
