// Accepting a signed web command (its signature checked against the key file
// and its digest kept for good, on disk first) with 1,000,000 digests in the
// used-commands store beside an empty store, in the same run: the store's
// size must not slow acceptance down. Everything lives in a temporary folder
// that is removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../tests/webapi/WebAccessStub.h"
#include "AppCoreDouble.h"
#include "Blockchain.Core.h"
#include "Lib.FileIO.h"
#include "Lib.PlainMainLoop.h"
#include "Queries.Core.h"
#include "RatioReporter.h"
#include "TempFolder.h"
#include "TestSigner.h"
#include "WebApi.Core.Replay.h"
#include "WebApi.Core.h"

namespace {

constexpr uint32_t kStored = 1'000'000;
constexpr char kKeyFile[] = "bench.pem";

// Fills the store faster: its records need not reach the disk one by one.
class TUnsyncedFileIO : public TFileIO {
 public:
  int FSync(int) override { return 0; }
};

struct TBench {
  TTempFolder Folder{"zt_bench_webapi_signed"};
  TPlainMainLoop Loop;
  TBlockchain Blockchain;
  TQueriesCore Queries{Blockchain};
  TWebAccessStub WebAccess;
  TAppCoreDouble AppCore;
  TWebApiCore Api{Blockchain, Queries, WebAccess, AppCore};
  TTestSigner Signer;
  uint64_t Next = 0;  // makes every signed text new

  std::string NetFolder(const char* name) { return Folder.Path() + "/" + name; }

  TBench() {
    for (const char* name : {"empty", "full"}) {
      std::filesystem::create_directories(NetFolder(name));
      Signer.WritePublicKey(NetFolder(name) + "/" + kKeyFile);
    }
    TUnsyncedFileIO io;
    TReplayStore store(io);
    store.Open(NetFolder("full"));
    for (uint32_t i = 0; i < kStored; ++i) {
      TBytes sign(128);
      for (size_t b = 0; b < 4; ++b) sign[b] = uint8_t(i >> (8 * b));
      store.UseSign(sign);
    }
  }
};

TBench& Bench() {
  static TBench bench;
  return bench;
}

void Accept(benchmark::State& state, const char* store) {
  TBench& bench = Bench();
  bench.Api.DoSwitchNetwork("devnet", bench.NetFolder(store), nlohmann::json());
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = "{\"command\":" + std::to_string(bench.Next++) + "}";
    const std::string sign = bench.Signer.Sign(text);
    state.ResumeTiming();
    bench.Api.CheckSign(text, sign, kKeyFile);
  }
}

void AcceptWithNoneKept(benchmark::State& state) { Accept(state, "empty"); }
void AcceptWithAMillionKept(benchmark::State& state) { Accept(state, "full"); }

#define ACCEPT_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true)
ACCEPT_BENCHMARK(AcceptWithNoneKept);
ACCEPT_BENCHMARK(AcceptWithAMillionKept);

std::string MedianOf(const char* name) { return std::string(name) + "/iterations:2000/repeats:5_median"; }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  Bench();  // the store is filled before the first run
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n%-48s %10.1f us per command, with none kept %10.1f us\n",
      "signed command accepted, 1,000,000 digests kept:", reporter.Time(MedianOf("AcceptWithAMillionKept")),
      reporter.Time(MedianOf("AcceptWithNoneKept")));
  // Wall time: a command waits for its record to reach the disk.
  reporter.PrintRatio("  speed beside an empty store:", MedianOf("AcceptWithAMillionKept"),
                      MedianOf("AcceptWithNoneKept"), "0.9x");
  benchmark::Shutdown();
  return 0;
}
