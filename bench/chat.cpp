// The chat relay's throughput: 16 client pairs on loopback, each sender
// writing 200-byte chat messages to its partner through the relay, beside a
// plain TCP echo of the same messages in the same run (each client's bytes
// come back to it). Everything runs on one main thread, as in the node.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Chat.Relay.h"
#include "Lib.PlainMainLoop.h"
#include "RatioReporter.h"

namespace {

using namespace std::chrono_literals;

constexpr int kPairs = 16;
constexpr int kMessagesPerSender = 1000;
constexpr size_t kMessageSize = 200;
// The bench's own loopback address, apart from the tests'.
constexpr char kAddress[] = "127.0.41.1";

struct TPeer {
  explicit TPeer(uint16_t port) {
    Socket.OnReceived = [this](TTCPSocket& s) {
      const TBytes bytes = s.Receive();
      Received += bytes.size();
      if (Handle.empty()) Handle.assign(bytes.begin(), bytes.end());
    };
    Socket.OnExcept = [](TTCPSocket&) {};
    Socket.Connect(kAddress, port);
  }
  TTCPSocket Socket;
  size_t Received = 0;
  std::string Handle;
};

// A message of exactly kMessageSize bytes from `from` to `to`.
std::string Message(const std::string& to, const std::string& from) {
  const size_t frame = ChatMessage(to, "", from).size();
  return ChatMessage(to, std::string(kMessageSize - frame, 'A'), from);
}

// The bytes each sender writes in one round, copied outside the timing: making
// the senders' input is neither side's work, and it runs on the main thread
// that the relay (unlike the echo) needs.
std::vector<TBytes> Inputs(benchmark::State& state, const std::vector<std::string>& batches) {
  state.PauseTiming();
  std::vector<TBytes> inputs;
  for (const std::string& batch : batches) inputs.emplace_back(batch.begin(), batch.end());
  state.ResumeTiming();
  return inputs;
}

bool Wait(TPlainMainLoop& loop, const std::function<bool()>& done) { return loop.RunUntil(done, 60s); }

void Relay(benchmark::State& state) {
  TPlainMainLoop loop;
  TChatRelay relay;
  // Every client of the bench comes from one address.
  relay.MaxClientsPerAddress = kMaxChatClients;
  // The chat port lies in the range the system hands out to outgoing
  // connections: a moment's clash is waited out.
  for (int attempt = 0; !relay.Start(kChatPort, kAddress); ++attempt) {
    if (attempt == 50) return state.SkipWithError("the relay did not start");
    loop.RunUntil([] { return false; }, 100ms);
  }
  std::vector<std::unique_ptr<TPeer>> peers;
  for (int i = 0; i < 2 * kPairs; ++i) {
    peers.push_back(std::make_unique<TPeer>(kChatPort));
    // One at a time, so that each knows its ID from its first bytes.
    if (!Wait(loop, [&] { return !peers.back()->Handle.empty(); }))
      return state.SkipWithError("no connection");
  }
  loop.RunUntil([] { return false; }, 200ms);  // the last lists
  std::vector<std::string> batches(kPairs);
  for (int p = 0; p < kPairs; ++p) {
    const std::string message = Message(ExtractTagged(kTagHandle, peers[2 * p + 1]->Handle),
                                        ExtractTagged(kTagHandle, peers[2 * p]->Handle));
    for (int m = 0; m < kMessagesPerSender; ++m) batches[p] += message;
  }
  for (auto _ : state) {
    std::vector<TBytes> inputs = Inputs(state, batches);
    for (auto& peer : peers) peer->Received = 0;
    for (int p = 0; p < kPairs; ++p) peers[2 * p]->Socket.Send(std::move(inputs[p]));
    if (!Wait(loop, [&] {
          for (int p = 0; p < kPairs; ++p)
            if (peers[2 * p + 1]->Received < kMessagesPerSender * kMessageSize) return false;
          return true;
        }))
      return state.SkipWithError("messages were lost");
  }
  state.SetItemsProcessed(state.iterations() * kPairs * kMessagesPerSender);
  peers.clear();
  relay.Stop();
}

void Echo(benchmark::State& state) {
  TPlainMainLoop loop;
  TTCPSocket listener;
  std::vector<std::unique_ptr<TTCPSocket>> served;
  listener.OnAccept = [&](TTCPSocket& l) {
    auto socket = std::make_unique<TTCPSocket>(l.Accept());
    socket->OnReceived = [](TTCPSocket& s) { s.Send(s.Receive()); };
    socket->OnExcept = [](TTCPSocket&) {};
    socket->Connect();
    served.push_back(std::move(socket));
  };
  // A free port: a fixed one may be held by a client of the relay run.
  listener.Start(0, kAddress);
  std::vector<std::unique_ptr<TPeer>> peers;
  for (int i = 0; i < kPairs; ++i) peers.push_back(std::make_unique<TPeer>(listener.Port()));
  if (!Wait(loop, [&] { return served.size() == size_t(kPairs); }))
    return state.SkipWithError("no connection");
  std::string batch;
  for (int m = 0; m < kMessagesPerSender; ++m) batch += Message("1", "2");
  const std::vector<std::string> batches(kPairs, batch);
  for (auto _ : state) {
    std::vector<TBytes> inputs = Inputs(state, batches);
    for (auto& peer : peers) peer->Received = 0;
    for (int p = 0; p < kPairs; ++p) peers[p]->Socket.Send(std::move(inputs[p]));
    if (!Wait(loop, [&] {
          for (auto& peer : peers)
            if (peer->Received < kMessagesPerSender * kMessageSize) return false;
          return true;
        }))
      return state.SkipWithError("echoes were lost");
  }
  state.SetItemsProcessed(state.iterations() * kPairs * kMessagesPerSender);
}

// Each side's figure is the median of its rounds, and the rounds of the two
// alternate (see main): the echo's own pace swings by half from one run to the
// next as the scheduler places its threads, and one round of each would
// compare the two paces as much as the two programs.
#define CHAT_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true)
CHAT_BENCHMARK(Relay);
CHAT_BENCHMARK(Echo);
constexpr char kRelayMedian[] = "Relay/repeats:7/real_time_median";
constexpr char kEchoMedian[] = "Echo/repeats:7/real_time_median";

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  std::printf("%-44s %10.0f /s\n", "chat relay, 16 pairs, 200-byte messages:", reporter.Rate(kRelayMedian));
  reporter.PrintRatio("relay against a plain TCP echo:", kRelayMedian, kEchoMedian, ">= 0.5x");
  benchmark::Shutdown();
  return 0;
}
