// Signed token transfers executed as the producing server executes a batch:
// each request through TContractCore.DoTransaction (signature check, contract,
// chain writes) in a chain transaction of its own, then one ApplyUpdates for the
// batch. Printed beside the bare signature check of the same request. The
// chain database is written with the ledger tests' fixture in a temporary folder.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Blockchain.Account.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Master.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Crypto.RSA.h"
#include "RatioReporter.h"
#include "Smartcontract.Core.h"
#include "TransferFixture.h"

namespace {

constexpr int kAccounts = 100;
constexpr int kBatchRequests = 1000;
constexpr TAmount kFunded = 1'000'000'000;

// Batches measured for each setting.
constexpr int kBatches = 5;

// Accounts 1 to kAccounts, all signing with one key, each holding kFunded units
// of a token without fee; batches of kBatchRequests signed transfers around the ring.
struct TBench {
  TTransferFixture Fixture{kAccounts, kFunded};
  std::vector<TRequestSign> Requests;
  int Batches = 0;

  TBench() { NextBatch(); }
  // Each batch is signed anew: the dispatcher refuses a request it executed before.
  // The batch before goes first, so that the new one takes its memory and the
  // measured run finds the allocator as it was.
  void NextBatch() {
    Requests.clear();
    Requests = Fixture.RingBatch(Batches++, kBatchRequests);
  }
};

TBench& Bench() {
  static TBench bench;
  return bench;
}

std::vector<TDefer> HoldTokenChains(TBlockchain& db) {
  std::vector<TDefer> holds;
  holds.push_back(db.MasterChain()->OpenDefer());
  holds.push_back(db.AccountChain()->OpenDefer());
  holds.push_back(db.StateAccountChain()->OpenDefer());
  holds.push_back(db.KeysAccountChain()->OpenDefer());
  holds.push_back(db.IcoChain()->OpenDefer());
  holds.push_back(db.StateIcoChain()->OpenDefer());
  holds.push_back(db.IcoFeeChain()->OpenDefer());
  holds.push_back(db.IcoDetailChain()->OpenDefer());
  holds.push_back(db.StateIcoDetailChain()->OpenDefer());
  holds.push_back(db.OwnedTokenChain()->OpenDefer());
  holds.push_back(db.StateTokenChain()->OpenDefer());
  holds.push_back(db.LockedTokenChain()->OpenDefer());
  holds.push_back(db.TransferChain()->OpenDefer());
  holds.push_back(db.StateStakingChain()->OpenDefer());
  return holds;
}

// Argument 1: the token chains' files are held open over the batch.
void TransferBatch(benchmark::State& state) {
  TBench& b = Bench();
  TBlockchain& db = b.Fixture.Db;
  TContractCore contracts(db);
  const bool filesHeld = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.NextBatch();
    state.ResumeTiming();
    // A producer may keep the files a batch reads open while it executes it;
    // otherwise every read opens and closes its file.
    std::vector<TDefer> holds;
    if (filesHeld) holds = HoldTokenChains(db);
    db.SetChainsCachedUpdates(true);
    for (const TRequestSign& request : b.Requests) {
      db.StartTransaction();
      contracts.DoTransaction(request);
      db.CommitTransaction();
    }
    db.ApplyUpdates();
    db.SetChainsCachedUpdates(false);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(b.Requests.size()));
}

void SignatureCheck(benchmark::State& state) {
  TBench& b = Bench();
  const TRequestSign& request = b.Requests.front();
  const TBytes publicKey = RSAPublicKeyOf(TTransferFixture::Key());
  for (auto _ : state) benchmark::DoNotOptimize(request.Verify(publicKey));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(TransferBatch)->Arg(1)->Arg(0)->Iterations(kBatches)->Unit(benchmark::kMillisecond);
BENCHMARK(SignatureCheck);

}  // namespace

constexpr char kBatchedWithHolds[] = "TransferBatch/1/iterations:5";
constexpr char kBatchedOpening[] = "TransferBatch/0/iterations:5";

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  std::printf("%-44s %10.0f /s (target >= 50,000)\n",
              "signed transfers, batches of 1,000:", reporter.Rate(kBatchedWithHolds));
  std::printf("%-44s %10.0f /s\n", "the same, every read opening its file:", reporter.Rate(kBatchedOpening));
  std::printf("%-44s %10.0f /s\n", "bare signature checks:", reporter.Rate("SignatureCheck"));
  reporter.PrintRatio("transfers against signature checks:", kBatchedWithHolds, "SignatureCheck",
                      "as measured");
  benchmark::Shutdown();
  return 0;
}
