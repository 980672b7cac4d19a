// Batches of 100, 500 and 2,000 signed transfers applied on the one-machine
// network (127.0.29.250, a host no test binds) by the program's own wiring, offscreen, with the main
// menu and wallets screens shown: account 1 sends QVX to account 2, so every
// block moves the balance the screens show. For each batch it prints the
// longest main-loop turn (the longest gap between ticks of a 1 ms timer: how
// long the window could not answer) beside the batch's own execution (the
// node's timer tick that executes it and sends the blocks) and the longest
// call posted to the main thread (the received blocks applied and reported to
// the services and screens). Goal: no turn longer than 50 ms for 2,000.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Accounts.Core.h"
#include "App.NetExchange.h"
#include "Form.NewMainMenu.h"
#include "Form.Wallets.h"
#include "Lib.MainLoop.h"
#include "Loopback.h"
#include "Main.Screens.h"
#include "ScreensOnNetwork.h"

using namespace std::chrono_literals;

namespace {

using TClock = std::chrono::steady_clock;
constexpr char kPassword[] = "secret";
constexpr int kBatches[] = {100, 500, 2000};
constexpr double kGoalMs = 50;

double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The process's main loop seen through its seam, with the longest timer tick
// and the longest posted call timed.
class TTimedMainLoop final : public IMainLoop {
 public:
  explicit TTimedMainLoop(IMainLoop& inner) : FInner(inner) {}
  void Post(TThreadProcedure proc) override {
    FInner.Post([this, proc = std::move(proc)] { Timed(LongestPosted, proc); });
  }
  bool IsMainThread() const override { return FInner.IsMainThread(); }
  uint64_t StartTimer(std::chrono::milliseconds interval, TThreadProcedure tick) override {
    return FInner.StartTimer(interval, [this, tick = std::move(tick)] { Timed(LongestTick, tick); });
  }
  void StopTimer(uint64_t id) override { FInner.StopTimer(id); }

  TClock::duration LongestPosted{0}, LongestTick{0};

 private:
  static void Timed(TClock::duration& longest, const TThreadProcedure& proc) {
    const TClock::time_point begin = TClock::now();
    try {
      proc();
    } catch (...) {
      longest = std::max(longest, TClock::now() - begin);
      throw;
    }
    longest = std::max(longest, TClock::now() - begin);
  }

  IMainLoop& FInner;
};

// The node's networking with the user's requests held back while a batch is
// signed, then handed over at once: one message, so one batch of the server.
class THeldRequests final : public INetExchange {
 public:
  explicit THeldRequests(std::unique_ptr<INetExchange> inner) : FInner(std::move(inner)) {}
  bool Holding = false;
  void Release() {
    Holding = false;
    FInner->SendUnconfirmedTransactions(std::exchange(FHeld, {}));
  }

  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig,
                       const std::string& downloadPath) override {
    FInner->DoSwitchNetwork(networkName, jsConfig, downloadPath);
  }
  void EndImport() override { FInner->EndImport(); }
  void DoSetConnected(bool active) override { FInner->DoSetConnected(active); }
  void SetAccount(int64_t accountID) override { FInner->SetAccount(accountID); }
  void DropConnections() override { FInner->DropConnections(); }
  void SendUnconfirmedTransactions(const std::vector<TBytes>& transactions) override {
    if (!Holding) return FInner->SendUnconfirmedTransactions(transactions);
    FHeld.insert(FHeld.end(), transactions.begin(), transactions.end());
  }
  std::string GetExternalAddress() override { return FInner->GetExternalAddress(); }
  std::string GetServerAddress() override { return FInner->GetServerAddress(); }
  std::string GetNetServers() override { return FInner->GetNetServers(); }
  std::string GetNetServices() override { return FInner->GetNetServices(); }
  std::string GetNetClients() override { return FInner->GetNetClients(); }
  bool IsOnlyServer() override { return FInner->IsOnlyServer(); }
  void DoDownload() override { FInner->DoDownload(); }
  void Unzip(const std::string& dataPath) override { FInner->Unzip(dataPath); }
  std::vector<std::pair<std::string, std::string>> Stop() override { return FInner->Stop(); }

 private:
  std::unique_ptr<INetExchange> FInner;
  std::vector<TBytes> FHeld;
};

struct TBatchFigures {
  int Size = 0;
  double ExecuteMs = 0, PostedMs = 0, TurnMs = 0;
  long double Moved = 0, Sent = 0;
};
std::vector<TBatchFigures> GFigures;
std::string GFailure;

class TNodeScreens final : public TScreensOnNetworkTest {
 public:
  TNodeScreens() : TScreensOnNetworkTest("offscreen") {}
  void TestBody() override {}
  void RegisterScreens() override { RegisterProgramScreens(); }
  TAppServiceFactories Factories() override {
    TAppServiceFactories factories = TScreensOnNetworkTest::Factories();
    factories.NetExchange = [this, inner = factories.NetExchange](
                                TBlockchain& blockchain, TContractCore& contractCore, TNetRating& rating) {
      auto held = std::make_unique<THeldRequests>(inner(blockchain, contractCore, rating));
      FNet = held.get();
      return held;
    };
    return factories;
  }

  // The two accounts, account 1 logged in with its QVX, the wallets screen
  // over the main menu; false (with GFailure) when a step did not come.
  bool Prepare() {
    SetUp();
    FTimed = std::make_unique<TTimedMainLoop>(MainLoop());
    SetMainLoop(FTimed.get());
    CreateLocalNetwork(NetworksFolder());
    MoveLocalNetwork(NetworksFolder(), Loopback(29, 250));
    Core().DoSwitchNetwork("local");
    if (!Register("alice@example.com") || !Register("bob@example.com")) return false;
    Core().DoSignInto("alice@example.com", kPassword);
    if (!RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr && Core().GetAccountID() == 1; }, 30s))
      return Fail("no log-in: " + Asked());
    // Days since 30 December 1899, as the administration screen gives them.
    const auto today = static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    Core().DoCrowdsale("Vasqen token", "Vasqen token", "QVX", 7, 10000000000, 0, today, today + 1000, 0.0045L,
                       1, 0);
    if (!RunUntil([&] { return Core().GetBalance("QVX", false) > 0; }, 60s))
      return Fail("no QVX: " + Asked());
    FUI->ShowListWallet();
    if (Active<TWalletsForm>() == nullptr) return Fail("the wallets screen did not open: " + Asked());
    // Every screen settled before the first batch.
    RunUntil([] { return false; }, 2s);
    return true;
  }
  void Finish() {
    TearDown();
    SetMainLoop(nullptr);
  }

  // One batch of `size` transfers from account 1 to account 2, each of its own amount.
  TBatchFigures Batch(int size) {
    TBatchFigures figures;
    figures.Size = size;
    const long double before = Core().GetBalance("QVX", false);
    FNet->Holding = true;
    for (int i = 0; i < size; ++i) {
      const long double amount = (++FTransfers) / 1e7L;
      Core().Transfer("QVX", "2", amount);
      figures.Sent += amount;
    }
    // The longest gap between heartbeats, from the hand-over on.
    TClock::duration longest{0};
    TClock::time_point last = TClock::now();
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      const TClock::time_point now = TClock::now();
      longest = std::max(longest, now - last);
      last = now;
    });
    FTimed->LongestPosted = FTimed->LongestTick = TClock::duration(0);
    heartbeat.start();
    last = TClock::now();
    FNet->Release();
    if (!RunUntil([&] { return Core().GetBalance("QVX", false) != before; }, 60s))
      Fail("batch of " + std::to_string(size) + " did not land: " + Asked());
    // What the block set off in the services and on the screens after it landed.
    RunUntil([] { return false; }, 2s);
    heartbeat.stop();
    figures.Moved = before - Core().GetBalance("QVX", false);
    figures.ExecuteMs = Ms(FTimed->LongestTick);
    figures.PostedMs = Ms(FTimed->LongestPosted);
    figures.TurnMs = Ms(longest);
    return figures;
  }

 private:
  bool Register(const std::string& email) {
    FUI->Asked.clear();
    Core().ShowRegistration();
    Core().AccountsCore()->GeneratePoolPrivateKeySync();
    const auto until = TClock::now() + 60s;
    for (;;) {
      try {
        Core().DoRegistration(email, kPassword, kPassword, "");
        break;
      } catch (const std::exception& e) {
        if (TClock::now() > until) return Fail(email + ": " + e.what());
        RunUntil([] { return false; }, 500ms);
      }
    }
    if (!RunUntil([&] { return FUI->WasAsked("ShowCongrats"); }, 60s))
      return Fail(email + " not registered: " + Asked());
    return true;
  }
  static bool Fail(const std::string& why) {
    if (GFailure.empty()) GFailure = why;
    return false;
  }

  THeldRequests* FNet = nullptr;
  std::unique_ptr<TTimedMainLoop> FTimed;
  int FTransfers = 0;
};

void BM_TransferBatches(benchmark::State& state) {
  for (auto _ : state) {
    TNodeScreens bench;
    if (bench.Prepare()) {
      for (int size : kBatches) GFigures.push_back(bench.Batch(size));
    }
    bench.Finish();
  }
  if (!GFailure.empty()) state.SkipWithError(GFailure.c_str());
}

BENCHMARK(BM_TransferBatches)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!GFailure.empty()) std::printf("failed: %s\n", GFailure.c_str());
  std::printf("signed transfers on the one-machine network, main menu and wallets shown (offscreen):\n");
  for (const TBatchFigures& f : GFigures) {
    std::printf(
        "  %5d transfers: longest main-loop turn %8.2f ms | batch executed and sent %8.2f ms | "
        "longest posted call %8.2f ms | %s\n",
        f.Size, f.TurnMs, f.ExecuteMs, f.PostedMs,
        std::fabs(static_cast<double>(f.Moved - f.Sent)) < 0.5e-7 ? "all landed" : "NOT all landed");
  }
  if (!GFigures.empty())
    std::printf("  goal: no turn longer than %.0f ms for %d transfers: %s\n", kGoalMs, GFigures.back().Size,
                GFigures.back().TurnMs <= kGoalMs ? "met" : "not met");
  return 0;
}
