// The node network's two figures. The server's batch: signed transfers
// executed into one block stream and packed for the clients (execution,
// ApplyUpdates, WriteTo, compression), beside the bare signature checks of the
// same requests. End to end: three nodes on loopback in this one process (one
// main thread runs them all, as one core would); 10,000 signed transfers sent
// to one client until every node holds them, with the median delay from a
// transfer's send to its arrival at the other client.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Blockchain.Master.h"
#include "Blockchain.Transfer.h"
#include "Lib.PlainMainLoop.h"
#include "Net.Exchange.h"
#include "Net.StreamSocket.h"
#include "RatioReporter.h"
#include "Smartcontract.Core.h"
#include "TempFolder.h"
#include "TransferFixture.h"

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kAccounts = 100;
constexpr int kBatchRequests = 1000;
constexpr int kBatches = 5;  // measured runs of the server batch
constexpr TAmount kFunded = 1'000'000'000;
constexpr int kEndToEndTransfers = 10'000;
constexpr int kChunk = 500;          // transfers per message of the sending client
constexpr auto kChunkPeriod = 50ms;  // between its messages
// The bench's own loopback addresses, apart from the tests'.
const char* const kAddresses[] = {"127.0.27.2", "127.0.27.3", "127.0.27.4"};

void QuietLog(const std::string&) {}

void ServerBatch(benchmark::State& state) {
  TTransferFixture ledger(kAccounts, kFunded);
  TContractCore contracts(ledger.Db);
  TNetExchange exchange(ledger.Db, contracts, nullptr);
  exchange.Core().OnLog = QuietLog;
  const int64_t before = ledger.Db.TransferChain()->Count();
  int batches = 0;
  TData batch;
  for (auto _ : state) {
    // Each run signs a batch of its own: the dispatcher refuses a request it
    // executed before. The batch before goes outside the clock.
    state.PauseTiming();
    batch.clear();
    for (const TRequestSign& request : ledger.RingBatch(batches++, kBatchRequests))
      batch.push_back(request.ToBytes());
    state.ResumeTiming();
    exchange.ExecuteAccumulatedTransactions(batch);
  }
  const int64_t executed = ledger.Db.TransferChain()->Count() - before;
  if (executed != state.iterations() * kBatchRequests) state.SkipWithError("transfers were refused");
  state.SetItemsProcessed(executed);
}

void SignatureCheck(benchmark::State& state) {
  static const TTransferFixture ledger(2, kFunded);
  const TRequestSign request = ledger.RingTransfer(0);
  const TBytes publicKey = RSAPublicKeyOf(TTransferFixture::Key());
  for (auto _ : state) benchmark::DoNotOptimize(request.Verify(publicKey));
  state.SetItemsProcessed(state.iterations());
}

struct TNodeInProcess {
  std::unique_ptr<TTempFolder> Folder;
  TBlockchain* Db;
  std::unique_ptr<TBlockchain> OwnDb;
  std::unique_ptr<TContractCore> Contracts;
  std::unique_ptr<TNetExchange> Exchange;

  TNodeInProcess(TBlockchain* db, const std::string& address) : Db(db) {
    if (!Db) {
      Folder = std::make_unique<TTempFolder>("zt_bench");
      OwnDb = std::make_unique<TBlockchain>();
      OwnDb->Open("testnet", Folder->File("data"), nullptr);
      Db = OwnDb.get();
    }
    Contracts = std::make_unique<TContractCore>(*Db);
    Exchange = std::make_unique<TNetExchange>(*Db, *Contracts, nullptr);
    Exchange->Core().OnLog = QuietLog;
    Exchange->Core().ListenAddress = address;
    const nlohmann::json config = {{"servers", {kAddresses[0]}}, {"net", {{"ip4", address}}}};
    Exchange->DoSwitchNetwork("testnet", config, Db->DataPath() + "-temp");
  }
  int64_t Transfers() { return Exchange->Importing() ? -1 : Db->TransferChain()->Count(); }
};

double gMedianDelayMs = 0;

void EndToEnd(benchmark::State& state) {
  TTransferFixture ledger(kAccounts, kFunded);
  std::vector<TBytes> requests;
  for (int r = 0; r < kEndToEndTransfers; ++r) requests.push_back(ledger.RingTransfer(r).ToBytes());
  TPlainMainLoop loop;
  TNodeInProcess server(&ledger.Db, kAddresses[0]), sender(nullptr, kAddresses[1]),
      other(nullptr, kAddresses[2]);
  const int64_t base = ledger.Db.TransferChain()->Count();
  const auto level = [&](int64_t count) {
    for (TNodeInProcess* n : {&server, &sender, &other})
      if (n->Exchange->UseRequestPartBlocks() || n->Transfers() != count) return false;
    return true;
  };
  if (!loop.RunUntil([&] { return level(base); }, 120s))
    return state.SkipWithError("the nodes did not synchronise");

  std::vector<TClock::time_point> sent(requests.size()), arrived(requests.size());
  size_t arrivedCount = 0;
  other.Exchange->OnBlocksReceived = [&] {
    const auto now = TClock::now();
    const size_t count = size_t(std::max<int64_t>(0, other.Db->TransferChain()->Count() - base));
    for (; arrivedCount < std::min(count, requests.size()); ++arrivedCount) arrived[arrivedCount] = now;
  };
  TStreamSocket client;
  client.OnExcept = [](TTCPSocket&) {};
  client.Connect(kAddresses[1], kNetPort);
  if (!loop.RunUntil([&] { return client.Connected(); }, 10s)) return state.SkipWithError("no connection");

  for (auto _ : state) {
    const auto start = TClock::now();
    for (size_t first = 0; first < requests.size(); first += kChunk) {
      const size_t end = std::min(requests.size(), first + kChunk);
      TNetStream body;
      body.WriteHeader(int32_t(end - first));
      for (size_t r = first; r < end; ++r)
        body.WritePackage(int32_t(requests[r].size()), UNCONFIRMED_TRANSACTIONS, requests[r].data());
      const auto now = TClock::now();
      for (size_t r = first; r < end; ++r) sent[r] = now;
      client.SendStream(body);
      loop.RunUntil([] { return false; }, kChunkPeriod);
    }
    if (!loop.RunUntil([&] { return level(base + kEndToEndTransfers); }, 300s))
      return state.SkipWithError("the transfers did not reach every node");
    state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
  }
  std::vector<double> delays;
  for (size_t r = 0; r < requests.size(); ++r)
    delays.push_back(std::chrono::duration<double, std::milli>(arrived[r] - sent[r]).count());
  std::nth_element(delays.begin(), delays.begin() + std::ptrdiff_t(delays.size() / 2), delays.end());
  gMedianDelayMs = delays[delays.size() / 2];
  state.SetItemsProcessed(kEndToEndTransfers);
  state.counters["median_delay_ms"] = gMedianDelayMs;
}

BENCHMARK(ServerBatch)->Iterations(kBatches)->Unit(benchmark::kMillisecond);
BENCHMARK(SignatureCheck);
BENCHMARK(EndToEnd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

constexpr char kServerBatch[] = "ServerBatch/iterations:5";

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  std::printf("%-44s %10.0f /s (target >= 20,000)\n",
              "server batch of 1,000 signed transfers:", reporter.Rate(kServerBatch));
  reporter.PrintRatio("batch against signature checks:", kServerBatch, "SignatureCheck", "as measured");
  std::printf("%-44s %10.0f /s\n", "end to end, 10,000 transfers, 3 nodes:", reporter.Rate("EndToEnd"));
  std::printf("%-44s %10.1f ms\n", "median delay, send to the other client:", gMedianDelayMs);
  reporter.PrintRatio("end to end against the server batch:", "EndToEnd", kServerBatch, "as measured");
  benchmark::Shutdown();
  return 0;
}
