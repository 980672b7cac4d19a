// The scanning queries on a database of 100,000 accounts and 1,000,000
// holdings, each beside a plain sequential read of the chain files its scan
// must read, in the same run. The match is the last record, so every call
// scans to the end. Prints the median time per call and the ratio of the read's
// time to the query's (1x: the query runs at the speed of the read).
// Everything lives in a temporary folder that is removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "ChainFiles.h"
#include "Queries.Account.h"
#include "Queries.Tokens.h"
#include "TempFolder.h"

namespace {

constexpr int64_t kAccounts = 100'000;
constexpr int64_t kHoldings = 1'000'000;
constexpr int64_t kTokens = 1'000;
constexpr int64_t kHoldingsPerAccount = kHoldings / kAccounts;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = MakeTempFolder("zt_bench_queries");
  return folder;
}

std::string DataPath() { return (Folder() / "data").string(); }
std::string ChainPath(const char* dataName) { return (Folder() / "data" / dataName).string(); }

std::string Email(int64_t accountID) { return "user" + std::to_string(accountID) + "@example.com"; }
std::string Symbol(int64_t icoID) { return "T" + std::to_string(icoID); }
// Holding h (from 0) of account h / kHoldingsPerAccount + 1, each of another token.
int32_t OwnerOf(int64_t h) { return int32_t(h / kHoldingsPerAccount + 1); }
int32_t IcoOf(int64_t h) { return int32_t((h % kHoldingsPerAccount + OwnerOf(h)) % kTokens + 1); }

TBlockchain& Database() {
  static std::unique_ptr<TBlockchain> db = [] {
    std::filesystem::create_directories(DataPath());
    WriteChainFile<TAccountChain::TBlock>(ChainPath("accounts"), kAccounts,
                                          [](auto& b) { b.Data.RegDate.Data = b.ID; });
    WriteChainFile<TDetailAccountChain::TBlock>(ChainPath("accounts-detail"), kAccounts, [](auto& b) {
      b.Data.AccountID = b.ID;
      b.Data.Email = TString<40>::Create(Email(b.ID));
    });
    WriteChainFile<TStateAccountChain::TBlock>(ChainPath("accounts-state"), kAccounts,
                                               [](auto& b) { b.Data.LastAccount = b.ID; });
    WriteChainFile<TIcoChain::TBlock>(ChainPath("tokens"), kTokens, [](auto& b) {
      b.Data.OwnerID = b.ID;
      b.Data.TokenType = TTokenType::Token;
      b.Data.Symbol = TString<8>::Create(Symbol(b.ID));
      b.Data.Name = TString<255>::Create("Token " + Symbol(b.ID));
      b.Data.Decimals = 2;
    });
    WriteChainFile<TStateIcoDetailChain::TBlock>(ChainPath("tokens-detail-state"), kTokens, [](auto&) {});
    WriteChainFile<TOwnedTokenChain::TBlock>(ChainPath("tokens-owned"), kHoldings, [](auto& b) {
      b.Data.OwnerID = OwnerOf(b.ID - 1);
      b.Data.IcoID = IcoOf(b.ID - 1);
    });
    return OpenChainFiles(DataPath());
  }();
  return *db;
}

void ReadFiles(benchmark::State& state, std::initializer_list<const char*> dataNames) {
  Database();
  ReadChainFiles(state, DataPath(), dataNames);
}

void GetByEmail(benchmark::State& state) {
  TQueriesAccount queries(Database());
  const std::string email = Email(kAccounts);
  for (auto _ : state) {
    const Queries::TAccount found = queries.GetByEmail(email);
    if (found.AccountID != kAccounts) state.SkipWithError("wrong account");
  }
}

void ReadAccountFiles(benchmark::State& state) { ReadFiles(state, {"accounts-detail", "accounts-state"}); }

// The uncached path: the symbol cache is emptied before every call.
void GetBySymbol(benchmark::State& state) {
  TQueriesTokens queries(Database());
  const std::string symbol = Symbol(kTokens);
  for (auto _ : state) {
    queries.ResetCache();
    if (queries.GetBySymbol(symbol).ID != kTokens) state.SkipWithError("wrong token");
  }
}

void ReadTokenFile(benchmark::State& state) { ReadFiles(state, {"tokens"}); }

void GetTokenByAccount(benchmark::State& state) {
  TQueriesTokens queries(Database());
  const int64_t last = kHoldings - 1;
  for (auto _ : state)
    if (queries.GetTokenBy(OwnerOf(last), int64_t(IcoOf(last))) != kHoldings)
      state.SkipWithError("wrong holding");
}

void ReadHoldingFile(benchmark::State& state) { ReadFiles(state, {"tokens-owned"}); }

#define QUERY_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)
QUERY_BENCHMARK(GetByEmail);
QUERY_BENCHMARK(ReadAccountFiles);
QUERY_BENCHMARK(GetBySymbol);
QUERY_BENCHMARK(ReadTokenFile);
QUERY_BENCHMARK(GetTokenByAccount);
QUERY_BENCHMARK(ReadHoldingFile);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  PrintBesideRead(reporter, "GetByEmail, 100,000 accounts:", "us", "GetByEmail", "ReadAccountFiles",
                  ">= 0.5x");
  PrintBesideRead(reporter, "GetBySymbol, 1,000 tokens, uncached:", "us", "GetBySymbol", "ReadTokenFile",
                  ">= 0.5x");
  PrintBesideRead(reporter, "GetTokenByAccount, 1,000,000 holdings:", "us", "GetTokenByAccount",
                  "ReadHoldingFile", ">= 0.5x");
  benchmark::Shutdown();
  Database().Close();
  std::filesystem::remove_all(Folder());
  return 0;
}
