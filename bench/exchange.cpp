// The node network's two figures. The server's batch: signed transfers
// executed into one block stream and packed for the clients (execution,
// ApplyUpdates, WriteTo, compression), beside the bare signature checks of the
// same requests. End to end: three nodes on loopback in this one process (one
// main thread runs them all, as one core would); a steady stream of signed
// transfers sent to one client for more than twenty of the server's batch
// periods: the rate at which the other client received them over the stream's
// steady part, how many did not reach every node, and the median and 99th
// percentile of the delay from a transfer's send to its arrival at the other
// client.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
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
// The stream: its rate, and long enough for twenty-one batch periods of 1000 ms,
// so that it measures the nodes rather than where one period happens to end.
constexpr int kStreamRate = 50'000;  // transfers a second
constexpr int kStreamSeconds = 21;
constexpr int kStreamTransfers = kStreamRate * kStreamSeconds;
// The wait for the last transfers ends when no node has taken one for this long.
constexpr auto kStallLimit = 10s;
// The sustained rate is counted from here to the stream's end: arrivals start
// a batch period and its run after the first send, and the last ones come a
// delay after the stream ends, whatever the nodes' speed.
constexpr auto kSteadyFrom = 3s;
constexpr auto kSendTick = 10ms;  // the sending client's messages: what is due, every tick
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

struct TDelays {
  double MedianMs = 0;
  double P99Ms = 0;
};
TDelays gDelays;
int64_t gHeld = 0;       // transfers of the stream that every node came to hold
double gSteadyRate = 0;  // arrivals a second at the other client over the stream's steady part

// The stream's requests, signed on every core: a million signatures take a
// while on one.
std::vector<TBytes> SignStream(const TTransferFixture& ledger, int count) {
  std::vector<TBytes> requests(static_cast<size_t>(count));
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      for (size_t r = w; r < requests.size(); r += workers)
        requests[r] = ledger.RingTransfer(int(r)).ToBytes();
    });
  for (std::thread& t : threads) t.join();
  return requests;
}

double Percentile(std::vector<double>& values, double share) {
  const auto at = values.begin() + std::ptrdiff_t(double(values.size() - 1) * share);
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

void EndToEnd(benchmark::State& state) {
  TTransferFixture ledger(kAccounts, kFunded);
  const std::vector<TBytes> requests = SignStream(ledger, kStreamTransfers);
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

  TClock::time_point start;
  for (auto _ : state) {
    start = TClock::now();
    size_t next = 0;
    while (next < requests.size()) {
      // What the steady rate has made due by now goes out in one message.
      const double elapsed = std::chrono::duration<double>(TClock::now() - start).count();
      const size_t due = std::min(requests.size(), size_t(elapsed * kStreamRate) + 1);
      if (due > next) {
        TNetStream body;
        body.WriteHeader(int32_t(due - next));
        for (size_t r = next; r < due; ++r)
          body.WritePackage(int32_t(requests[r].size()), UNCONFIRMED_TRANSACTIONS, requests[r].data());
        const auto now = TClock::now();
        for (size_t r = next; r < due; ++r) sent[r] = now;
        client.SendStream(body);
        next = due;
      }
      loop.RunUntil([] { return false; }, kSendTick);
    }
    // Every node holds every transfer, or none has taken one for a while: what
    // a node dropped (its bounds reached) is counted, not waited for.
    const auto held = [&] {
      int64_t fewest = kStreamTransfers;
      for (TNodeInProcess* n : {&server, &sender, &other}) fewest = std::min(fewest, n->Transfers() - base);
      return std::max<int64_t>(0, fewest);
    };
    auto progressed = TClock::now();
    for (gHeld = held(); gHeld < kStreamTransfers && TClock::now() - progressed < kStallLimit;) {
      loop.RunUntil([&] { return level(base + kStreamTransfers); }, 100ms);
      if (held() > gHeld) gHeld = held(), progressed = TClock::now();
    }
    if (gHeld == 0) return state.SkipWithError("no transfer reached every node");
    state.SetIterationTime(std::chrono::duration<double>(progressed - start).count());
  }
  std::vector<double> delays;
  for (size_t r = 0; r < std::min(arrivedCount, size_t(gHeld)); ++r)
    delays.push_back(std::chrono::duration<double, std::milli>(arrived[r] - sent[r]).count());
  gDelays = {Percentile(delays, 0.5), Percentile(delays, 0.99)};
  const auto steadyFrom = start + kSteadyFrom, streamEnd = start + std::chrono::seconds(kStreamSeconds);
  const auto steady =
      std::count_if(arrived.begin(), arrived.begin() + std::ptrdiff_t(arrivedCount),
                    [&](TClock::time_point at) { return at >= steadyFrom && at < streamEnd; });
  gSteadyRate = double(steady) / std::chrono::duration<double>(streamEnd - steadyFrom).count();
  state.SetItemsProcessed(gHeld);
  state.counters["median_delay_ms"] = gDelays.MedianMs;
  state.counters["p99_delay_ms"] = gDelays.P99Ms;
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
  std::printf("%-44s %10.0f /s (sent at %d /s; target >= 50,000)\n",
              "end to end, a 21 s stream, 3 nodes:", gSteadyRate, kStreamRate);
  std::printf("%-44s %10lld (target 0)\n",
              "transfers not held by every node:", kStreamTransfers - (long long)gHeld);
  std::printf("%-44s %10.1f ms (target <= 600)\n",
              "median delay, send to the other client:", gDelays.MedianMs);
  std::printf("%-44s %10.1f ms (target <= 1200)\n", "99th percentile of that delay:", gDelays.P99Ms);
  reporter.PrintRatio("end to end against the server batch:", "EndToEnd", kServerBatch, "as measured");
  benchmark::Shutdown();
  return 0;
}
