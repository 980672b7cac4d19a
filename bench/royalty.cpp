// The royalty report on a database of 100,000 accounts, 200,000 holdings and
// 1,000,000 transfers (each account's coin payout, 800,000 coin transfers, and
// one royalty paid to every account), beside a plain sequential read of the
// chain files the report's replay reads, in the same run. Measured twice: a
// replay from the first block (a new handler per call) and the replay kept
// between requests (one handler, no new blocks: the reply alone). The replay
// from the first block is measured once more as the server runs it, a slice
// per main-loop turn, for its longest turn.
// Everything lives in a temporary folder that is removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Royalty.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "ChainFiles.h"
#include "Lib.PlainMainLoop.h"
#include "Queries.Core.h"
#include "RatioReporter.h"
#include "SlicedReplyTurns.h"
#include "TempFolder.h"
#include "WebApi.Royalty.h"
#include "WebApi.SlicedReply.h"

namespace {

constexpr int64_t kAccounts = 100'000;
constexpr int64_t kTransfers = 1'000'000;
constexpr int64_t kCoinTransfers = kTransfers - 2 * kAccounts;
constexpr int32_t kRoyaltyAccount = 3;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = MakeTempFolder("zt_bench_royalty");
  return folder;
}

std::string DataPath() { return (Folder() / "data").string(); }
std::string ChainPath(const char* dataName) { return (Folder() / "data" / dataName).string(); }

// Account a (from 1) holds the coin in holding 2a - 1 and the royalty token in 2a.
int64_t CoinHolding(int64_t account) { return 2 * account - 1; }
int64_t TokenHolding(int64_t account) { return 2 * account; }

// Block times run one second apart from 1700000001.
template <typename TBlock, typename TFill>
void WriteChain(const char* dataName, int64_t count, const TFill& fill) {
  WriteChainFile<TBlock>(ChainPath(dataName), count, [&](TBlock& block) {
    block.TimeEvent.Data = 1700000000 + block.ID;
    fill(block);
  });
}

void SetSide(TTknFromTo& side, int64_t tokenID, TAmount balance) {
  side.TokenID = tokenID;
  side.Amount = balance;
}

TBlockchain& Database() {
  static std::unique_ptr<TBlockchain> db = [] {
    std::filesystem::create_directories(DataPath());
    WriteChain<TAccountChain::TBlock>("accounts", kAccounts, [](auto&) {});
    WriteChain<TIcoChain::TBlock>("tokens", 2, [](auto& b) {
      b.Data.OwnerID = b.ID == 1 ? 1 : kRoyaltyAccount;
      b.Data.TokenType = TTokenType::Token;
      b.Data.Symbol = TString<8>::Create(b.ID == 1 ? "QVX" : "RT");
      b.Data.Decimals = 8;
    });
    WriteChain<TOwnedTokenChain::TBlock>("tokens-owned", 2 * kAccounts, [](auto& b) {
      b.Data.OwnerID = int32_t((b.ID + 1) / 2);
      b.Data.IcoID = int32_t(b.ID % 2 == 1 ? 1 : 2);
    });
    // Transfer t (from 1): the coin owner pays account t; then coin transfers
    // between neighbours; then the royalty account pays every account.
    WriteChain<TTransferChain::TBlock>("tokens-transfer", kTransfers, [](auto& b) {
      const int64_t t = b.ID;
      b.Data.Delta = 100;
      if (t <= kAccounts) {
        SetSide(b.Data.Tkn[0], CoinHolding(1), TAmount(1'000'000'000'000 - t));
        SetSide(b.Data.Tkn[1], CoinHolding(t), 1'000'000);
      } else if (t <= kAccounts + kCoinTransfers) {
        const int64_t from = (t * 7919) % kAccounts + 1;
        SetSide(b.Data.Tkn[0], CoinHolding(from), TAmount(1'000'000 - t % 1000));
        SetSide(b.Data.Tkn[1], CoinHolding(from % kAccounts + 1), TAmount(1'000'000 + t % 1000));
      } else {
        const int64_t to = t - kAccounts - kCoinTransfers;
        SetSide(b.Data.Tkn[0], TokenHolding(kRoyaltyAccount), TAmount(kTransfers - t));
        SetSide(b.Data.Tkn[1], TokenHolding(to), 100);
      }
    });
    WriteChain<TRoyaltyChain::TBlock>("royalty", 1, [](auto& b) {
      b.Data.TokenID = TokenHolding(kRoyaltyAccount);
      b.Data.TransferLastBlock = kTransfers;
      b.Data.Royalty = 100 * kAccounts;
    });
    return OpenChainFiles(DataPath());
  }();
  return *db;
}

TQueriesCore& Queries() {
  static TQueriesCore queries(Database());
  return queries;
}

// The report must list every account but the coin's owner.
void CheckReport(benchmark::State& state, const std::string& report) {
  if (report.find("\"qvx_holders_count\":" + std::to_string(kAccounts - 1) + ",") == std::string::npos)
    state.SkipWithError("wrong report");
}

void RoyaltyReplayed(benchmark::State& state) {
  for (auto _ : state) {
    TWebApiRoyalty api(Database(), Queries());
    CheckReport(state, api.DoGet(""));
  }
}

TSlicedReplyTurns ReplayTurns;

void RoyaltyReplayedSliced(benchmark::State& state) {
  TPlainMainLoop loop;
  TSlicedReplies replies;
  for (auto _ : state) {
    TWebApiRoyalty api(Database(), Queries());
    const std::vector<std::string> parts =
        ReplayTurns.Run(loop, [&](Http::TResponse& response) { api.DoGet(response, replies, ""); });
    CheckReport(state, parts.empty() ? std::string() : parts.back());
  }
  state.counters["longest_turn_ms"] = ReplayTurns.LongestMs();
}

void RoyaltyKept(benchmark::State& state) {
  TWebApiRoyalty api(Database(), Queries());
  api.BlocksReceived();
  for (auto _ : state) CheckReport(state, api.DoGet(""));
}

// A plain read of the files the replay reads.
void ReadReplayFiles(benchmark::State& state) {
  Database();
  ReadChainFiles(state, DataPath(), {"tokens", "tokens-owned", "tokens-transfer", "royalty"});
}

#define ROYALTY_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
ROYALTY_BENCHMARK(RoyaltyReplayed);
ROYALTY_BENCHMARK(RoyaltyReplayedSliced);
ROYALTY_BENCHMARK(RoyaltyKept);
ROYALTY_BENCHMARK(ReadReplayFiles);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  PrintBesideRead(reporter, "Royalty report, replayed from block 0:", "ms", "RoyaltyReplayed",
                  "ReadReplayFiles", ">= 0.5x");
  PrintBesideRead(reporter, "Royalty report, replayed in slices:", "ms", "RoyaltyReplayedSliced",
                  "ReadReplayFiles", "no turn over 20 ms");
  ReplayTurns.Print("  the replay in slices:");
  PrintBesideRead(reporter, "Royalty report, replay kept:", "ms", "RoyaltyKept", "ReadReplayFiles",
                  "constant time");
  benchmark::Shutdown();
  Database().Close();
  std::filesystem::remove_all(Folder());
  return 0;
}
