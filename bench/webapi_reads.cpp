// The chain read replies on a database of 100,000 accounts, each with one
// holding of the coin, and 1,000,000 transfers between them, each beside a
// plain sequential read of the chain files a scan for it would read, in the
// same run: a transfer by hash (the oldest, the search's worst case) and one
// account's transactions, both answered through the read index; every
// account's transactions (account 0), which walks every holding and its
// transfers, in one go and as the route writes it, a slice per main-loop turn,
// each handed on as a server connection streams it (with the longest turn), and as the server sends it to a
// client over loopback (the longest main-loop turn meanwhile, target 20 ms); and the index's build from the
// first block, which the first request or block batch pays once. Everything lives in a temporary folder that
// is removed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/webapi/WebAccessStub.h"
#include "AppCoreDouble.h"
#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "ChainFiles.h"
#include "Net.IOService.h"
#include "Queries.Core.h"
#include "SlicedReplyTurns.h"
#include "StreamedReplyTurns.h"
#include "TempFolder.h"
#include "WebApi.Core.h"
#include "WebApi.ReadIndex.h"

namespace {

constexpr int64_t kAccounts = 100'000;
constexpr int64_t kTransfers = 1'000'000;
constexpr int64_t kAccount = kAccounts / 2;  // the account whose transactions are asked for

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = MakeTempFolder("zt_bench_webapi_reads");
  return folder;
}

std::string DataPath() { return (Folder() / "data").string(); }
std::string ChainPath(const char* dataName) { return (Folder() / "data" / dataName).string(); }

// The written records are not hash-linked; each transfer gets a distinct hash
// all the same, as a real chain's are.
TBlockHash HashOf(int64_t id) {
  uint64_t x = uint64_t(id) * 0x9E3779B97F4A7C15ull;
  TBlockHash hash;
  for (uint8_t& byte : hash.Data) {
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    byte = uint8_t(x >> 56);
  }
  return hash;
}

// Account a (from 1) holds the coin in holding a. Transfer t moves 1 coin unit
// between two holdings and links each side to its holding's previous transfer.
TBlockchain& Database() {
  static std::unique_ptr<TBlockchain> db = [] {
    std::filesystem::create_directories(DataPath());
    WriteChainFile<TAccountChain::TBlock>(ChainPath("accounts"), kAccounts, [](auto&) {});
    WriteChainFile<TAddressAccountChain::TBlock>(ChainPath("accounts-addresses"), kAccounts, [](auto& b) {
      b.Data.AccountID = b.ID;
      b.Data.Address = TAddress::Create("Address" + std::to_string(b.ID));
    });
    WriteChainFile<TStateAccountChain::TBlock>(ChainPath("accounts-state"), kAccounts, [](auto& b) {
      b.Data.LastAccount = b.ID;
      b.Data.LastAddress = b.ID;
    });
    WriteChainFile<TIcoChain::TBlock>(ChainPath("tokens"), 1, [](auto& b) {
      b.Data.TokenType = TTokenType::Token;
      b.Data.Symbol = TString<8>::Create("QVX");
      b.Data.Decimals = 8;
    });
    WriteChainFile<TOwnedTokenChain::TBlock>(ChainPath("tokens-owned"), kAccounts, [](auto& b) {
      b.Data.OwnerID = int32_t(b.ID);
      b.Data.IcoID = 1;
    });
    std::vector<TBlockStateToken> states(kAccounts + 1, TBlockStateToken{1'000'000, 0, TDirect::To});
    WriteChainFile<TTransferChain::TBlock>(ChainPath("tokens-transfer"), kTransfers, [&](auto& b) {
      const int64_t from = (b.ID * 7919) % kAccounts + 1;
      const int64_t to = from % kAccounts + 1;
      b.PreviousHash = HashOf(b.ID);
      b.TimeEvent.Data = 1'700'000'000 + b.ID;
      b.Data.Delta = 1;
      const int64_t sides[2] = {from, to};
      for (int side = 0; side < 2; ++side) {
        TBlockStateToken& state = states[size_t(sides[side])];
        side == 0 ? --state.Amount : ++state.Amount;
        b.Data.Tkn[side] = {sides[side], state.Amount, state.LastBlock};
        state.LastBlock = b.ID;
        state.Direct = side == 0 ? TDirect::From : TDirect::To;
      }
    });
    WriteChainFile<TStateTokenChain::TBlock>(ChainPath("tokens-state"), kAccounts,
                                             [&](auto& b) { b.Data = states[size_t(b.ID)]; });
    return OpenChainFiles(DataPath());
  }();
  return *db;
}

// The web API with its index built.
TWebApiCore& Api() {
  // The I/O threads first, so that they end after the server: statics end in
  // the reverse order of their making, and the server's last connections are
  // closed on those threads. The other way round, the process hung at exit.
  NetIOContext();
  static TQueriesCore queries(Database());
  static TWebAccessStub webAccess;
  static TAppCoreDouble appCore;
  static TWebApiCore api(Database(), queries, webAccess, appCore);
  static const bool built = (api.ReadIndex.BlocksReceived(), true);
  (void)built;
  return api;
}

void ReadFiles(benchmark::State& state, std::initializer_list<const char*> dataNames) {
  Database();
  ReadChainFiles(state, DataPath(), dataNames);
}

void TransactionByHash(benchmark::State& state) {
  const std::string target = HashOf(1).ToString();
  for (auto _ : state) {
    const std::string reply = Api().GetTransaction(target);
    if (reply.find("\"txid\":1,") == std::string::npos) state.SkipWithError("wrong reply");
  }
}

void ReadTransferFile(benchmark::State& state) { ReadFiles(state, {"tokens-transfer"}); }

void AccountTransactions(benchmark::State& state) {
  for (auto _ : state) {
    const std::string reply = Api().GetAccountTransactions(kAccount, 20, "");
    if (reply.find("\"txid\"") == std::string::npos) state.SkipWithError("wrong reply");
  }
}

void ReadHoldingFiles(benchmark::State& state) { ReadFiles(state, {"tokens-owned", "tokens-state"}); }

void AllAccountsTransactions(benchmark::State& state) {
  for (auto _ : state) {
    const std::string reply = Api().GetAccountTransactions(0, 20, "");
    if (reply.find("\"account\":" + std::to_string(kAccounts) + ",") == std::string::npos)
      state.SkipWithError("wrong reply");
  }
}

TSlicedReplyTurns AllAccountsTurns;

void AllAccountsTransactionsSliced(benchmark::State& state) {
  Api();  // built before the first turn is timed
  TPlainMainLoop loop;
  Http::TRequest request;
  request.Method = "GET";
  request.Resource = "/api/account/0?type=transactions";
  for (auto _ : state) {
    const std::vector<std::string> parts = AllAccountsTurns.Run(
        loop, [&request](Http::TResponse& response) { Api().DoRequest(request, response); });
    // Checked outside the timing: a connection would not join the parts.
    state.PauseTiming();
    std::string reply;
    for (const std::string& part : parts) reply += part;
    const bool whole = reply.find("\"account\":" + std::to_string(kAccounts) + ",") != std::string::npos;
    state.ResumeTiming();
    if (!whole) state.SkipWithError("wrong reply");
  }
  state.counters["longest_turn_ms"] = AllAccountsTurns.LongestMs();
}

// The server's address for the streamed reply.
constexpr char kServerAddress[] = "127.0.27.120";

TStreamedReplyTurns StreamedTurns;

void AllAccountsTransactionsStreamed(benchmark::State& state) {
  StreamedTurns.Measure(state, Api().HTTPCore, kServerAddress, "/api/account/0?type=transactions", "]}");
}

void ReadAllHoldingFiles(benchmark::State& state) {
  ReadFiles(state,
            {"tokens-owned", "tokens-state", "tokens-transfer", "accounts-state", "accounts-addresses"});
}

void IndexBuild(benchmark::State& state) {
  for (auto _ : state) {
    TWebApiReadIndex index(Database());
    if (index.FindTransfer(HashOf(1), 10001) != 1) state.SkipWithError("wrong index");
  }
}

void ReadIndexedFiles(benchmark::State& state) {
  ReadFiles(state, {"tokens-owned", "tokens-transfer", "tokens-state"});
}

#define REPLY_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
REPLY_BENCHMARK(TransactionByHash);
REPLY_BENCHMARK(ReadTransferFile);
REPLY_BENCHMARK(AccountTransactions);
REPLY_BENCHMARK(ReadHoldingFiles);
REPLY_BENCHMARK(AllAccountsTransactions);
REPLY_BENCHMARK(AllAccountsTransactionsSliced);
REPLY_BENCHMARK(AllAccountsTransactionsStreamed);
REPLY_BENCHMARK(ReadAllHoldingFiles);
REPLY_BENCHMARK(IndexBuild);
REPLY_BENCHMARK(ReadIndexedFiles);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  PrintBesideRead(reporter, "transaction by hash, the oldest of 1,000,000:", "ms", "TransactionByHash",
                  "ReadTransferFile", "constant time");
  PrintBesideRead(reporter, "an account's 20 transactions, of 100,000:", "ms", "AccountTransactions",
                  "ReadHoldingFiles", "constant time");
  PrintBesideRead(reporter, "every account's 20 transactions (account 0):", "ms", "AllAccountsTransactions",
                  "ReadAllHoldingFiles", "none set");
  PrintBesideRead(reporter, "  the same streamed a slice per main-loop turn:", "ms",
                  "AllAccountsTransactionsSliced", "ReadAllHoldingFiles", "none set");
  AllAccountsTurns.Print("  of which");
  PrintBesideRead(reporter, "  the same sent to a client over loopback:", "ms",
                  "AllAccountsTransactionsStreamed", "ReadAllHoldingFiles", "none set");
  std::printf("%-48s %10.2f ms (target 20 ms)\n",
              "  longest main-loop turn while it is sent:", StreamedTurns.LongestMs());
  PrintBesideRead(reporter, "read index built from the first block:", "ms", "IndexBuild", "ReadIndexedFiles",
                  "none set: once, then per batch");
  benchmark::Shutdown();
  Database().Close();
  std::filesystem::remove_all(Folder());
  return 0;
}
