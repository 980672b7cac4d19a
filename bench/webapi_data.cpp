// The data API's whole-chain replies, each beside a plain sequential read of
// the chain files it must read, in the same run: the contract-results feed
// from its first block over 200,000 coin-game results (in one go; as the
// route writes it, a slice per main-loop turn, each handed on as a server
// connection streams it, with its longest turn; and as the server sends it to
// a client over loopback, with the longest main-loop turn meanwhile), and the
// balances CSV of
// a token with 100,000 holders among 1,000,000 holdings of 100,000 accounts.
// Prints the median time per reply and the ratio of the read's time to the
// reply's (1x: the reply runs at the speed of the read). The feed writes some
// twelve times the bytes it reads, so the ratio shows how long a whole-chain
// reply holds the main thread rather than a goal. Everything lives in a
// temporary folder that is removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/webapi/WebAccessStub.h"
#include "AppCoreDouble.h"
#include "Blockchain.Account.h"
#include "Blockchain.Contracts.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "ChainFiles.h"
#include "Lib.HTTPContent.h"
#include "Queries.Core.h"
#include "SlicedReplyTurns.h"
#include "Smartcontract.System.Coin.Types.h"
#include "StreamedReplyTurns.h"
#include "TempFolder.h"
#include "WebApi.ContractsResult.h"
#include "WebApi.Core.h"
#include "WebApi.Data.h"
#include "WebApi.SlicedReply.h"

namespace {

constexpr int64_t kResults = 200'000;
constexpr int64_t kAccounts = 100'000;
constexpr int64_t kHoldings = 1'000'000;
constexpr int64_t kTokens = 10;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = MakeTempFolder("zt_bench_webapi_data");
  return folder;
}

std::string DataPath() { return (Folder() / "data").string(); }
std::string ChainPath(const char* dataName) { return (Folder() / "data" / dataName).string(); }

// Holding h (from 1) belongs to account (h - 1) % kAccounts + 1 and token
// (h - 1) / kAccounts + 1, so each token has one holding per account.
int32_t OwnerOf(int64_t h) { return int32_t((h - 1) % kAccounts + 1); }
int32_t IcoOf(int64_t h) { return int32_t((h - 1) / kAccounts + 1); }

TBlockchain& Database() {
  static std::unique_ptr<TBlockchain> db = [] {
    std::filesystem::create_directories(DataPath());
    WriteChainFile<TContractsChain::TBlock>(
        ChainPath("contracts"), 1, [](auto& b) { b.Data.URI = TString<101>::Create("system://coin.games"); });
    WriteChainFile<TContractsResultChain::TBlock>(ChainPath("contracts-result"), kResults, [](auto& b) {
      TResultCoinData game{};
      game.DataType = RESULT_TYPE_GAME;
      game.WinSide = uint8_t(b.ID & 1);
      game.BetAmount = TAmount(b.ID) * 1'000'000;
      game.WinAmount = game.WinSide ? game.BetAmount * 2 : 0;
      game.Currency = TContractCurrency::Create("ZT");
      b.Data.ContractID = 1;
      b.Data.AccountID = b.ID % kAccounts + 1;
      b.Data.ResultData = ToResultData(game);
      b.TimeEvent.Data = 1'700'000'000 + b.ID;
    });
    WriteChainFile<TDetailAccountChain::TBlock>(ChainPath("accounts-detail"), kAccounts, [](auto& b) {
      b.Data.AccountID = b.ID;
      b.Data.Email = TString<40>::Create("user" + std::to_string(b.ID) + "@example.com");
    });
    WriteChainFile<TAddressAccountChain::TBlock>(ChainPath("accounts-addresses"), kAccounts, [](auto& b) {
      b.Data.AccountID = b.ID;
      b.Data.Address = TAddress::Create("Address" + std::to_string(b.ID));
    });
    WriteChainFile<TStateAccountChain::TBlock>(ChainPath("accounts-state"), kAccounts, [](auto& b) {
      b.Data.LastAccount = b.ID;
      b.Data.LastAddress = b.ID;
    });
    WriteChainFile<TIcoChain::TBlock>(ChainPath("tokens"), kTokens, [](auto& b) {
      b.Data.TokenType = TTokenType::Token;
      b.Data.Symbol = TString<8>::Create("T" + std::to_string(b.ID));
      b.Data.Decimals = 2;
    });
    WriteChainFile<TOwnedTokenChain::TBlock>(ChainPath("tokens-owned"), kHoldings, [](auto& b) {
      b.Data.OwnerID = OwnerOf(b.ID);
      b.Data.IcoID = IcoOf(b.ID);
    });
    WriteChainFile<TStateTokenChain::TBlock>(ChainPath("tokens-state"), kHoldings,
                                             [](auto& b) { b.Data.Amount = TAmount(b.ID); });
    return OpenChainFiles(DataPath());
  }();
  return *db;
}

void ReadFiles(benchmark::State& state, std::initializer_list<const char*> dataNames) {
  Database();
  ReadChainFiles(state, DataPath(), dataNames);
}

void ContractsResultFeed(benchmark::State& state) {
  TQueriesCore queries(Database());
  for (auto _ : state) {
    const std::string reply = ContractsResultJSON(Database(), queries.Contracts(), 1);
    benchmark::DoNotOptimize(reply.data());
  }
}

TSlicedReplyTurns FeedTurns;

void ContractsResultFeedSliced(benchmark::State& state) {
  TPlainMainLoop loop;
  TQueriesCore queries(Database());
  TWebApiData api(Database(), queries, VerifyTextSign, [](const std::string&, int64_t) {});
  TSlicedReplies replies;
  for (auto _ : state) {
    const std::vector<std::string> parts = FeedTurns.Run(
        loop, [&](Http::TResponse& response) { api.DoGet(response, replies, "contracts_result"); });
    benchmark::DoNotOptimize(parts.data());
  }
  state.counters["longest_turn_ms"] = FeedTurns.LongestMs();
}

// The server's address for the streamed feed.
constexpr char kServerAddress[] = "127.0.27.121";

TStreamedReplyTurns StreamedTurns;

void ContractsResultFeedStreamed(benchmark::State& state) {
  TQueriesCore queries(Database());
  TWebAccessStub webAccess;
  TAppCoreDouble appCore;
  TWebApiCore api(Database(), queries, webAccess, appCore);
  StreamedTurns.Measure(state, api.HTTPCore, kServerAddress, "/api/data/contracts_result", "]}");
}

void ReadResultFile(benchmark::State& state) { ReadFiles(state, {"contracts-result"}); }

void BalancesCSV(benchmark::State& state) {
  TQueriesCore queries(Database());
  TWebApiData api(Database(), queries, VerifyTextSign, [](const std::string&, int64_t) {});
  for (auto _ : state) {
    Http::TResponse response;
    api.DoGetBalances(response, "?token=T" + std::to_string(kTokens));
    benchmark::DoNotOptimize(response.Content.data());
  }
}

void ReadBalanceFiles(benchmark::State& state) {
  ReadFiles(state,
            {"tokens-owned", "tokens-state", "accounts-state", "accounts-detail", "accounts-addresses"});
}

#define REPLY_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
REPLY_BENCHMARK(ContractsResultFeed);
REPLY_BENCHMARK(ContractsResultFeedSliced);
REPLY_BENCHMARK(ContractsResultFeedStreamed);
REPLY_BENCHMARK(ReadResultFile);
REPLY_BENCHMARK(BalancesCSV);
REPLY_BENCHMARK(ReadBalanceFiles);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  PrintBesideRead(reporter, "contracts_result, 200,000 coin results:", "ms", "ContractsResultFeed",
                  "ReadResultFile", "none set");
  PrintBesideRead(reporter, "  the same streamed a slice per main-loop turn:", "ms",
                  "ContractsResultFeedSliced", "ReadResultFile", "none set");
  FeedTurns.Print("  of which");
  PrintBesideRead(reporter, "  the same sent to a client over loopback:", "ms", "ContractsResultFeedStreamed",
                  "ReadResultFile", "none set");
  std::printf("%-48s %10.2f ms (target 20 ms)\n",
              "  longest main-loop turn while it is sent:", StreamedTurns.LongestMs());
  PrintBesideRead(reporter, "balances CSV, 100,000 holders of 1,000,000:", "ms", "BalancesCSV",
                  "ReadBalanceFiles", "none set");
  benchmark::Shutdown();
  Database().Close();
  std::filesystem::remove_all(Folder());
  return 0;
}
