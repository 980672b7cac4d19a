// The chain engine beside LevelDB storing the same 88-byte records under 8-byte
// big-endian keys, and validation beside the bare block hash. Prints the ratios.
// Every file lives in a temporary folder that is removed at the end.

#include <benchmark/benchmark.h>
#include <leveldb/db.h>
#include <leveldb/write_batch.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "Blockchain.DataChain.h"
#include "RatioReporter.h"
#include "TempFolder.h"

namespace {

// Times appending, random reads, validation and block streaming of a chain with 32-byte payloads.
// The benchmarks that read share one chain and one LevelDB copy of it, each built on first use
// ahead of the timed loop, while those that write start from files of their own that they delete
// first. Each run sets an items or bytes count, from which the reporter keeps a rate, and main
// turns those rates into ratios once all runs are over. The shared stores must be closed before
// main removes the folder that holds their files.
struct TPayload {
  uint8_t Bytes[32];
};
using TChainT = TDataChain<TPayload>;
using TBlock = TChainT::TBlock;
// The record size is part of the comparison: LevelDB values, the byte counts and the name
// BlockHash88 all rest on it.
static_assert(sizeof(TBlock) == 88);

constexpr int64_t kBatch = 10'000;
constexpr int64_t kChainBlocks = 1'000'000;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = MakeTempFolder("zt_bench_chain");
  return folder;
}

std::string FilePath(const char* name) { return (Folder() / name).string(); }

// Builds a record without adding it. Payload byte i is (n + i) mod 256, so n = 250 gives 250 to
// 255, then 0 to 25; the time advances one second per n.
TBlock NewRecord(TChainT& chain, int64_t n) {
  TBlock b = chain.NewBlock();
  b.Status = 1;
  for (size_t i = 0; i < sizeof b.Data.Bytes; ++i) b.Data.Bytes[i] = uint8_t(n + int64_t(i));
  b.TimeEvent.Data = 1'700'000'000 + n;
  return b;
}

// Appends `count` blocks in cached batches of kBatch.
void AppendBatches(TChainT& chain, int64_t count) {
  chain.SetCachedUpdates(true);
  for (int64_t done = 0; done < count; done += kBatch) {
    // The second condition cuts the last batch short: for 999,999 blocks, 99 batches are full and
    // the last adds 9,999.
    for (int64_t i = 0; i < kBatch && done + i < count; ++i) {
      TBlock b = NewRecord(chain, done + i);
      chain.Add(b);
    }
    chain.ApplyUpdates();
  }
  chain.SetCachedUpdates(false);
}

// The chain of kChainBlocks blocks the reading benchmarks share, and its LevelDB
// peer; made on first use, dropped before the folder goes.
std::unique_ptr<TChainT> gMillionChain;
std::unique_ptr<leveldb::DB> gMillionLevelDb;

TChainT& MillionChain() {
  if (!gMillionChain) {
    gMillionChain = std::make_unique<TChainT>(FilePath("million"));
    // One less than kChainBlocks because block 0 counts too: the IDs then run from 0 to 999,999,
    // the range the readers draw from.
    AppendBatches(*gMillionChain, kChainBlocks - 1);
  }
  return *gMillionChain;
}

// LevelDB orders keys bytewise by default, so the most significant byte goes first to make key
// order equal number order. 258 becomes six zero bytes, then 1 and 2.
std::string BigEndianKey(uint64_t n) {
  std::string key(8, '\0');
  for (int i = 7; i >= 0; --i, n >>= 8) key[size_t(i)] = char(n & 0xFF);
  return key;
}

std::unique_ptr<leveldb::DB> OpenLevelDb(const char* name) {
  leveldb::Options options;
  options.create_if_missing = true;
  leveldb::DB* db = nullptr;
  const leveldb::Status status = leveldb::DB::Open(options, FilePath(name), &db);
  if (!status.ok()) {
    std::fprintf(stderr, "LevelDB: %s\n", status.ToString().c_str());
    std::exit(1);
  }
  // DB::Open hands the caller ownership of the raw pointer, so it is wrapped here to be closed on
  // reset.
  return std::unique_ptr<leveldb::DB>(db);
}

// Filled in key order with the blocks of MillionChain.
leveldb::DB& MillionLevelDb() {
  if (!gMillionLevelDb) {
    gMillionLevelDb = OpenLevelDb("million-leveldb");
    TChainT& chain = MillionChain();
    const TDefer hold = chain.OpenDefer();
    for (int64_t first = 0; first < kChainBlocks; first += kBatch) {
      leveldb::WriteBatch batch;
      // Both ends of the range are included, hence the - 1: the first batch takes IDs 0 to 9,999,
      // the last 990,000 to 999,999.
      for (const TBlock& b : chain.GetRange(first, std::min(first + kBatch, kChainBlocks) - 1))
        batch.Put(BigEndianKey(uint64_t(b.ID)), leveldb::Slice(reinterpret_cast<const char*>(&b), sizeof b));
      gMillionLevelDb->Write(leveldb::WriteOptions(), &batch);
    }
  }
  return *gMillionLevelDb;
}

// One iteration: a batch of kBatch Add calls and its ApplyUpdates.
void ChainAppend(benchmark::State& state) {
  std::filesystem::remove(FilePath("append"));
  TChainT chain(FilePath("append"));
  chain.SetCachedUpdates(true);
  // Runs on across iterations, so each batch continues the numbering of the one before and the
  // final value is the item count.
  int64_t n = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < kBatch; ++i) {
      TBlock b = NewRecord(chain, n++);
      chain.Add(b);
    }
    chain.ApplyUpdates();
  }
  state.SetItemsProcessed(n);
}

// One Put per record, in key order, as LevelDB's own fillseq.
void LevelDbFillSeq(benchmark::State& state) {
  // The library may call this function several times while it settles on an iteration count.
  // Starting without the old database keeps every Put an insert rather than an overwrite.
  std::filesystem::remove_all(FilePath("fillseq-leveldb"));
  auto db = OpenLevelDb("fillseq-leveldb");
  TChainT& chain = MillionChain();
  // Built once outside the loop, so only the key changes between calls and making the record is
  // not timed.
  const TBlock record = NewRecord(chain, 1);
  uint64_t n = 0;
  for (auto _ : state)
    db->Put(leveldb::WriteOptions(), BigEndianKey(n++),
            leveldb::Slice(reinterpret_cast<const char*>(&record), sizeof record));
  state.SetItemsProcessed(int64_t(n));
}

void ChainRandomGet(benchmark::State& state) {
  TChainT& chain = MillionChain();
  const TDefer hold = chain.OpenDefer();
  // The same fixed seed as in LevelDbReadRandom, so both stores are asked for the same sequence of
  // IDs.
  std::mt19937_64 random(1);
  for (auto _ : state) {
    const TBlock b = chain.Get(int64_t(random() % kChainBlocks));
    benchmark::DoNotOptimize(b);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void LevelDbReadRandom(benchmark::State& state) {
  leveldb::DB& db = MillionLevelDb();
  std::mt19937_64 random(1);
  std::string value;
  for (auto _ : state) {
    db.Get(leveldb::ReadOptions(), BigEndianKey(random() % kChainBlocks), &value);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void ChainValidate(benchmark::State& state) {
  TChainT& chain = MillionChain();
  for (auto _ : state) chain.Validate();
  // Each pass covers the whole chain, 1,000,000 * 88 = 88,000,000 bytes, counted in bytes to be
  // comparable with BlockHash88.
  state.SetBytesProcessed(int64_t(state.iterations()) * kChainBlocks * int64_t(sizeof(TBlock)));
}

// The hash validation cannot do without: one block hash per 88-byte record.
void BlockHash88(benchmark::State& state) {
  TChainT& chain = MillionChain();
  const TBlock b = NewRecord(chain, 7);
  for (auto _ : state) {
    const TBlockHash hash = b.GetHash();
    benchmark::DoNotOptimize(hash);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(TBlock)));
}

// The blocks 1 to kBatch of the shared chain as one block stream.
TBytes PartStream() {
  TChainT& chain = MillionChain();
  // WriteTo takes no bounds itself; they are set on the shared chain beforehand. Starting at 1
  // leaves out block 0 and gives exactly kBatch blocks.
  chain.SetRangeStart(1);
  chain.SetRangeEnd(kBatch);
  TMemoryStream stream;
  chain.WriteTo(stream);
  return stream.TakeBytes();
}

void ChainWriteTo(benchmark::State& state) {
  TChainT& chain = MillionChain();
  for (auto _ : state) {
    chain.SetRangeStart(1);
    chain.SetRangeEnd(kBatch);
    TMemoryStream stream;
    chain.WriteTo(stream);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}

// Appends the part to an empty copy, as a node that synchronises does.
void ChainReadFrom(benchmark::State& state) {
  const TBytes part = PartStream();
  for (auto _ : state) {
    // Keeps deleting the last copy, opening an empty one and duplicating the stream out of the
    // figure. Without the removal the next copy would open a file that already holds these blocks.
    state.PauseTiming();
    std::filesystem::remove(FilePath("copy"));
    TChainT copy(FilePath("copy"));
    TMemoryStream stream(part);
    state.ResumeTiming();
    copy.ReadFrom(stream);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}

// The fixed count makes every run grow the chain to the same size, 100 * 10,000 = 1,000,000 added
// records.
BENCHMARK(ChainAppend)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(LevelDbFillSeq);
BENCHMARK(ChainRandomGet);
BENCHMARK(LevelDbReadRandom);
BENCHMARK(ChainValidate)->Unit(benchmark::kMillisecond);
BENCHMARK(BlockHash88);
BENCHMARK(ChainWriteTo)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainReadFrom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  // The run is named "ChainAppend/iterations:100", which the reporter finds by its prefix. A line
  // is left out when either side did not run, as under a benchmark filter.
  reporter.PrintRatio("append, batches of 10,000 (records/s):", "ChainAppend", "LevelDbFillSeq", ">= 8x");
  reporter.PrintRatio("random get, 1,000,000 blocks (reads/s):", "ChainRandomGet", "LevelDbReadRandom",
                      ">= 3x");
  reporter.PrintRatio("validate, 1,000,000 blocks (MB/s):", "ChainValidate", "BlockHash88", ">= 0.8x");
  // These two have no peer, so the plain rate is printed; it is 0 when the benchmark did not run.
  std::printf("%-44s %10.0f blocks/s\n", "WriteTo of 10,000 blocks:", reporter.Rate("ChainWriteTo"));
  std::printf("%-44s %10.0f blocks/s\n", "ReadFrom of 10,000 blocks:", reporter.Rate("ChainReadFrom"));
  benchmark::Shutdown();
  // Both are globals that would otherwise live until after main returns, so they are closed here,
  // before their files are removed.
  gMillionLevelDb.reset();
  gMillionChain.reset();
  std::filesystem::remove_all(Folder());
  return 0;
}
