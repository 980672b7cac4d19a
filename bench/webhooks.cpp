// The data webhook's delivery of one full window, 10,001 master entries that
// list 100,000 note blocks, from DoWebhook until the loopback receiver's
// acknowledgement is taken, beside building the same document in one go on
// the same chains; and the longest main-loop turn during the delivery. The
// receiver is the HTTPS test server on 127.0.0.1. Everything lives in a
// temporary folder that is removed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Blockchain.Core.h"
#include "Blockchain.Master.h"
#include "Blockchain.Notes.h"
#include "ChainFiles.h"
#include "Data.Webhook.h"
#include "HttpsTestServer.h"
#include "Lib.Config.h"
#include "Lib.JSON.h"
#include "Lib.PlainMainLoop.h"
#include "TempFolder.h"
#include "WebApi.BlockToJSON.h"

namespace {

constexpr int64_t kEntries = 10'001;     // master entries 1 .. 10,001
constexpr int64_t kBlocksPerEntry = 10;  // entry e names note e × 10
constexpr int32_t kNotesChainID = 17;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = MakeTempFolder("zt_bench_webhooks");
  return folder;
}

std::string DataPath() { return (Folder() / "data").string(); }

TBlockchain& Database() {
  static std::unique_ptr<TBlockchain> db = [] {
    std::filesystem::create_directories(DataPath());
    WriteChainFile<TNotesChain::TBlock>(DataPath() + "/notes", kEntries * kBlocksPerEntry, [](auto& b) {
      b.Data.OwnerID = 1;
      b.Data.Note = TString<301>::Create("note " + std::to_string(b.ID));
      b.Data.Hashtags = TString<51>::Create("#bench");
      b.TimeEvent.Data = 1'700'000'000 + b.ID;
    });
    WriteChainFile<TMasterChain::TBlock>(DataPath() + "/master", kEntries, [](auto& b) {
      b.Data.ChainID = kNotesChainID;
      b.Data.BlockIndex = b.ID * kBlocksPerEntry;
      b.TimeEvent.Data = 1'700'000'000 + b.ID;
    });
    return OpenChainFiles(DataPath());
  }();
  return *db;
}

void OneGoDocument(benchmark::State& state) {
  TBlockchain& db = Database();
  for (auto _ : state) {
    db.PrepareGetPartBlocks(1, kEntries);
    TJSON changes = TJSON::array();
    for (const auto& chain : db.Chains()) {
      if (!chain->Distributed() || !chain->ExistRangeData()) continue;
      TJSON element;
      ChainToJSON(*chain, element);
      changes.push_back(std::move(element));
    }
    db.RememberCount();
    TJSON body;
    body["changes"] = std::move(changes);
    const std::string text = JSONText(body);
    benchmark::DoNotOptimize(text.data());
  }
}

double LongestTurnMs = 0;
// The longest turn that built a slice of the document, that took the
// receiver's acknowledgement, and any other (the loop's empty turns while the
// POST is on its way, which only the machine's load makes long).
double LongestSliceMs = 0, LongestAckMs = 0, LongestOtherMs = 0;
double SetWebhookMs = 0;

void Delivery(benchmark::State& state) {
  TBlockchain& db = Database();
  const std::string caFile = (Folder() / "ca.pem").string();
  THttpsTestServer receiver(caFile);
  receiver.SetAnswer("/hook", {200, "OK", R"({"success":true,"status":200})"});
  TValuesStorage values;
  values.Open((Folder() / "values").string());
  TPlainMainLoop loop;
  TDataWebhook webhook(db, values, caFile);
  webhook.DoSwitchNetwork("testnet", {});
  using TClock = std::chrono::steady_clock;
  for (auto _ : state) {
    // Setting the address starts the delivery at once.
    TClock::time_point begin = TClock::now();
    webhook.SetWebhook(receiver.BaseURL() + "/hook", 1);
    // The command itself saves the address and the position to disk.
    SetWebhookMs = std::max(SetWebhookMs, std::chrono::duration<double>(TClock::now() - begin).count() * 1e3);
    while (webhook.MasterIndex() != kEntries + 1) {
      const bool building = webhook.Building();
      begin = TClock::now();
      loop.ProcessMessages();
      const double ms = std::chrono::duration<double>(TClock::now() - begin).count() * 1e3;
      LongestTurnMs = std::max(LongestTurnMs, ms);
      double& kind = building                                ? LongestSliceMs
                     : webhook.MasterIndex() == kEntries + 1 ? LongestAckMs
                                                             : LongestOtherMs;
      kind = std::max(kind, ms);
    }
  }
}

BENCHMARK(OneGoDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Delivery)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("data webhook delivery, 10,001 entries:", "Delivery/repeats:5/real_time_median",
                      "OneGoDocument/repeats:5_median", ">= 0.7x");
  std::printf(
      "%-44s %6.2f ms (target <= 20 ms): building a slice %.2f ms, the acknowledgement %.2f ms, other %.2f "
      "ms\n",
      "  longest main-loop turn:", LongestTurnMs, LongestSliceMs, LongestAckMs, LongestOtherMs);
  std::printf("%-44s %6.2f ms (two saves that reach the disk, and the first slice)\n",
              "  the address command before it:", SetWebhookMs);
  benchmark::Shutdown();
  Database().Close();
  std::filesystem::remove_all(Folder());
  return 0;
}
