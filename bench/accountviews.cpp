// The account's views kept current as blocks arrive, on chains of 1,000,000
// records each: the NFT view (items with their owner and condition blocks; the
// account owns 100 of them), the staking view (stakes; 1,000 of the account's),
// the contract results (1,000 payment requests of the account) and the royalty
// task (royalty blocks of account 3's two tokens). Each view's update after a
// batch of 100 new blocks is measured beside the full rescan of the same
// chains (the first scan after a log-in), in the same run. An update reads the
// batch's blocks and the states and records of the items they name; the
// chain files it holds for that are opened again and keep their mappings.
// Everything lives in a temporary folder that is removed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "AppDoubles.h"
#include "Blockchain.Account.h"
#include "Blockchain.Contracts.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Royalty.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Token.h"
#include "ChainFiles.h"
#include "ContractsResult.Core.h"
#include "Lib.Config.h"
#include "Lib.MainLoop.h"
#include "Nft.Core.h"
#include "Queries.Core.h"
#include "RatioReporter.h"
#include "Smartcontract.System.Payment.Types.h"
#include "Staking.Core.h"
#include "Tasks.Royalty.h"
#include "TempFolder.h"
#include "ViewsFixture.h"

namespace {

constexpr int64_t kRecords = 1'000'000;
constexpr int64_t kBatch = 100;
constexpr int64_t kAccounts = 10;
constexpr int64_t kViewer = 2, kOther = 5, kDealer = 4, kRoyaltyAccount = 3;
constexpr int64_t kItemsPerNft = 1000;
constexpr int64_t kOwnedEvery = 10'000;  // the viewer owns one item in so many
constexpr int64_t kStakeEvery = 1000;    // one stake in so many is the viewer's
constexpr int64_t kResultEvery = 1000;   // one result in so many is the viewer's
// Holdings: 1 the viewer's QVX, 2 another's QVX, 3 and 4 account 3's tokens.
constexpr int64_t kViewerQvx = 1, kOtherQvx = 2, kRoyaltyA = 3, kRoyaltyB = 4;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = MakeTempFolder("zt_bench_accountviews");
  return folder;
}
std::string DataPath() { return (Folder() / "data").string(); }

template <typename TBlock, typename TFill>
void WriteChain(const char* dataName, int64_t count, const TFill& fill) {
  WriteChainFile<TBlock>(DataPath() + "/" + dataName, count, [&](TBlock& block) {
    if constexpr (requires { block.TimeEvent; }) block.TimeEvent.Data = 1700000000 + block.ID;
    fill(block);
  });
}

TResultData Invoice() {
  TPaymentData data{};
  data.DataType = RESULT_TYPE_PAYMENT;
  data.ContractID = 1;
  return ToResultData(data);
}

TBlockchain& Database() {
  static std::unique_ptr<TBlockchain> db = [] {
    std::filesystem::create_directories(DataPath());
    WriteChain<TAccountChain::TBlock>("accounts", kAccounts, [](auto&) {});
    WriteChain<TIcoChain::TBlock>("tokens", 3, [](auto& b) {
      b.Data.OwnerID = b.ID == 1 ? 1 : kRoyaltyAccount;
      b.Data.TokenType = TTokenType::Token;
      b.Data.Symbol = TString<8>::Create(b.ID == 1 ? "QVX" : b.ID == 2 ? "RTA" : "RTB");
      b.Data.Decimals = 8;
    });
    WriteChain<TOwnedTokenChain::TBlock>("tokens-owned", 4, [](auto& b) {
      b.Data.OwnerID = int32_t(b.ID == kViewerQvx ? kViewer : b.ID == kOtherQvx ? kOther : kRoyaltyAccount);
      b.Data.IcoID = int32_t(b.ID <= kOtherQvx ? 1 : b.ID - 1);
    });
    WriteChain<TStateTokenChain::TBlock>("tokens-state", 4, [](auto&) {});
    WriteChain<TContractsChain::TBlock>("contracts", 1, [](auto& b) {
      b.Data.OwnerID = 1;
      b.Data.URI = TString<101>::Create("system://payments");
      b.Data.Name = TString<255>::Create("payments");
    });

    // NFT n (from 1) has items (n - 1) * 1000 + 1 ... n * 1000.
    WriteChain<TNftChain::TBlock>("nft", kRecords / kItemsPerNft, [](auto& b) {
      b.Data.AuthorID = b.ID % kAccounts + 1;
      b.Data.Name = TString<32>::Create("NFT " + std::to_string(b.ID));
      b.Data.TotalSupply = kItemsPerNft;
    });
    WriteChain<TNftStateChain::TBlock>("nft-state", kRecords / kItemsPerNft, [](auto& b) {
      b.Data.LastItemBlock = b.ID * kItemsPerNft;
      b.Data.LastItemNumber = kItemsPerNft;
    });
    const auto owner = [](int64_t item) { return item % kOwnedEvery == 0 ? kViewer : kOther; };
    const auto code = [](int64_t item) {
      return item % 7 == 0 ? TNftCondition::CONDITION_CODE_SALE : TNftCondition::CONDITION_CODE_NONE;
    };
    WriteChain<TNftItemsChain::TBlock>("nft-items", kRecords, [](auto& b) {
      b.Data.NftID = (b.ID - 1) / kItemsPerNft + 1;
      b.Data.ItemNumber = uint64_t((b.ID - 1) % kItemsPerNft + 1);
    });
    WriteChain<TNftOwnerChain::TBlock>("nft-items-owner", kRecords, [&](auto& b) {
      b.Data.ItemID = b.ID;
      b.Data.OwnerID = owner(b.ID);
    });
    WriteChain<TNftConditionsChain::TBlock>("nft-items-conditions", kRecords, [&](auto& b) {
      b.Data.ItemID = b.ID;
      b.Data.Code = code(b.ID);
      b.Data.BidID = b.Data.Code == TNftCondition::CONDITION_CODE_NONE ? 0 : 1;
    });
    WriteChain<TNftItemsStateChain::TBlock>("nft-items-state", kRecords, [&](auto& b) {
      b.Data.LastOwnerBlock = b.ID;
      b.Data.LastConditionBlock = b.ID;
      b.Data.OwnerID = owner(b.ID);
      b.Data.ConditionCode = code(b.ID);
    });
    WriteChain<TNftBidsChain::TBlock>("nft-bids", 1, [](auto& b) {
      b.Data.DealerID = kDealer;
      b.Data.BidNumber = 1;
    });

    // The viewer's stakes link to its previous one, kStakeEvery apart.
    WriteChain<TStakingChain::TBlock>("staking", kRecords, [](auto& b) {
      const bool mine = b.ID % kStakeEvery == 0;
      b.Data.TokenID = mine ? kViewerQvx : kOtherQvx;
      b.Data.Amount = 100'000'000;
      b.Data.StakeDays = 30;
      b.Data.FromBlock = mine ? b.ID - kStakeEvery : 0;
    });
    WriteChain<TStateStakingChain::TBlock>("staking-state", 4, [](auto& b) {
      if (b.ID == kViewerQvx) b.Data.LastStakingBlock = kRecords;
    });
    WriteChain<TContractsResultChain::TBlock>("contracts-result", kRecords, [](auto& b) {
      b.Data.ContractID = 1;
      b.Data.AccountID = b.ID % kResultEvery == 0 ? kViewer : kOther;
      b.Data.Identity = TIdentity::Create("invoice " + std::to_string(b.ID));
      b.Data.ResultData = Invoice();
    });
    WriteChain<TRoyaltyChain::TBlock>(
        "royalty", kRecords, [](auto& b) { b.Data.TokenID = b.ID % 2 == 0 ? kRoyaltyA : kRoyaltyB; });
    return OpenChainFiles(DataPath());
  }();
  return *db;
}

TQueriesCore& Queries() {
  static TQueriesCore queries(Database());
  return queries;
}

TValuesStorage& Values() {
  static TValuesStorage values;
  values.Open((Folder() / "values").string());
  return values;
}

// The screens' calls are recorded and dropped.
struct TScreens {
  TScreens() { SetUI(&UI); }
  ~TScreens() { SetUI(nullptr); }
  TCallLog Log;
  TRecordingUI UI{Log};
};

// Timers are armed and never run.
class TIdleLoop : public IMainLoop {
 public:
  void Post(TThreadProcedure) override {}
  bool IsMainThread() const override { return true; }
  uint64_t StartTimer(std::chrono::milliseconds, TThreadProcedure) override { return ++FLastID; }
  void StopTimer(uint64_t) override {}

 private:
  uint64_t FLastID = 0;
};

TDateTime BlockTime() { return TUnixTime{1700000000 + 3 * kRecords}.ToDateTime(); }

// Times `update` alone, on a clock of our own: pausing the benchmark's clocks
// around each batch's writes costs more than a small update does.
template <typename TUpdate>
void TimeUpdate(benchmark::State& state, const TUpdate& update) {
  const auto start = std::chrono::steady_clock::now();
  update();
  state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// 100 new blocks: owners and conditions of items of others, and now and then
// of the viewer's.
void AddNftBlocks(int64_t& next) {
  TBlockchain& db = Database();
  for (int64_t i = 0; i < kBatch; ++i, next += 9973) {
    const int64_t item = next % kRecords + 1;
    auto state = db.NftItemsStateChain()->Get(item);
    if (i % 2 == 0) {
      auto owner = db.NftOwnerChain()->NewBlock();
      owner.Status = 1;
      owner.Data.ItemID = item;
      owner.Data.OwnerID = i % 50 == 0 ? kViewer : kOther;
      owner.Data.FromBlock = state.Data.LastOwnerBlock;
      state.Data.LastOwnerBlock = db.NftOwnerChain()->Add(owner);
      state.Data.OwnerID = owner.Data.OwnerID;
    } else {
      auto condition = db.NftConditionsChain()->NewBlock();
      condition.Status = 1;
      condition.Data.ItemID = item;
      condition.Data.Code = TNftCondition::CONDITION_CODE_AVAILABLE;
      condition.Data.FromBlock = state.Data.LastConditionBlock;
      state.Data.LastConditionBlock = db.NftConditionsChain()->Add(condition);
      state.Data.ConditionCode = condition.Data.Code;
    }
    db.NftItemsStateChain()->Update(item, state);
  }
}

void NftUpdate(benchmark::State& state) {
  TScreens screens;
  TNftCore core(Database(), Queries(), Values(), NftReportsTo(screens.UI));
  core.SetAccount(kViewer);
  int64_t next = 0;
  for (auto _ : state) {
    AddNftBlocks(next);
    screens.Log.Clear();
    TimeUpdate(state, [&] { core.Update(); });
  }
}

void NftFullRescan(benchmark::State& state) {
  TScreens screens;
  TNftCore core(Database(), Queries(), Values(), NftReportsTo(screens.UI));
  for (auto _ : state) {
    core.SetAccount(kViewer);
    if (core.NftOwned().empty()) state.SkipWithError("nothing owned");
  }
}

void StakingUpdate(benchmark::State& state) {
  TScreens screens;
  TStakingCore core(Database(), Queries(), StakingReportsTo(screens.UI));
  core.SetAccount(kViewer);
  TBlockchain& db = Database();
  for (auto _ : state) {
    auto holding = db.StateStakingChain()->Get(kViewerQvx);
    for (int64_t i = 0; i < kBatch; ++i) {
      auto stake = db.StakingChain()->NewBlock();
      stake.Status = 1;
      stake.TimeEvent = TUnixTime::FromDateTime(BlockTime());
      stake.Data.TokenID = i % 10 == 0 ? kViewerQvx : kOtherQvx;
      stake.Data.Amount = 100'000'000;
      stake.Data.StakeDays = 30;
      if (i % 10 == 0) stake.Data.FromBlock = holding.Data.LastStakingBlock;
      const int64_t id = db.StakingChain()->Add(stake);
      if (i % 10 == 0) holding.Data.LastStakingBlock = id;
    }
    db.StateStakingChain()->Update(kViewerQvx, holding);
    screens.Log.Clear();
    TimeUpdate(state, [&] { core.DoStaking(); });
  }
}

// A view that keeps nothing between looks walks all of the account's stakes
// after every batch and orders them as the screens are handed them: the list
// sorted by date, oldest first, to number it, then by ID to hand it on. (The view's
// own first scan after a log-in numbers the stakes by merging their ranks.)
void StakingFullRescan(benchmark::State& state) {
  TScreens screens;
  TBlockchain& db = Database();
  const long double unit = TAmountHelper::Unit(db.IcoChain()->GetBySymbol("QVX").Data.Decimals);
  for (auto _ : state) {
    const TBlockStateStaking holding = db.StateStakingChain()->Get(kViewerQvx).Data;
    const TDefer hold = db.StakingChain()->OpenDefer();
    TStakings stakings;
    for (int64_t index = holding.LastStakingBlock; index > 0;) {
      const TStakingChain::TBlock stake = db.StakingChain()->Get(index);
      stakings.push_back({.ID = stake.ID,
                          .DelegateAccountID = stake.Data.DelegateAccountID,
                          .Amount = (long double)stake.Data.Amount / unit,
                          .Symbol = "QVX",
                          .StakeDate = stake.TimeEvent.ToLocalDateTime(),
                          .StakeDays = stake.Data.StakeDays});
      if (stake.Data.FromBlock >= index) break;
      index = stake.Data.FromBlock;
    }
    std::sort(stakings.begin(), stakings.end(), [](const TStaking& a, const TStaking& b) {
      return a.StakeDate != b.StakeDate ? a.StakeDate < b.StakeDate : a.ID < b.ID;
    });
    for (size_t i = 0; i < stakings.size(); ++i) stakings[i].Num = int32_t(i + 1);
    std::sort(stakings.begin(), stakings.end(),
              [](const TStaking& a, const TStaking& b) { return a.ID < b.ID; });
    UI().SetStakingBalance("QVX", (long double)holding.Amount / unit);
    UI().DoUpdateStakings(stakings);
  }
}

void StakingFirstScan(benchmark::State& state) {
  TScreens screens;
  TStakingCore core(Database(), Queries(), StakingReportsTo(screens.UI));
  for (auto _ : state) core.SetAccount(kViewer);
}

void ResultsUpdate(benchmark::State& state) {
  TScreens screens;
  TContractsResultCore core(Database(), Queries(), Values(), ContractsResultReportsTo(screens.UI));
  core.SetAccount(kViewer);
  TBlockchain& db = Database();
  int64_t made = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < kBatch; ++i) {
      auto result = db.ContractsResultChain()->NewBlock();
      result.Status = 1;
      result.TimeEvent = TUnixTime::FromDateTime(BlockTime());
      result.Data.ContractID = 1;
      result.Data.AccountID = i == 0 ? kViewer : kOther;
      result.Data.Identity = TIdentity::Create("new invoice " + std::to_string(++made));
      result.Data.ResultData = Invoice();
      db.ContractsResultChain()->Add(result);
    }
    screens.Log.Clear();
    TimeUpdate(state, [&] { core.DoContractsResult(); });
  }
}

void ResultsFullRescan(benchmark::State& state) {
  TScreens screens;
  TContractsResultCore core(Database(), Queries(), Values(), ContractsResultReportsTo(screens.UI));
  for (auto _ : state) core.SetAccount(kViewer);
}

TRoyaltyTaskEnv RoyaltyEnv() {
  // Long after every block: the task reads at every batch.
  return {[] { return TUnixTime{4'000'000'000}.ToDateTime(); }, [](const std::string&) {},
          [](int64_t, const std::string&) {}};
}

void RoyaltyUpdate(benchmark::State& state) {
  TIdleLoop loop;
  SetMainLoop(&loop);
  TRoyaltyTask task(Database(), Queries(), RoyaltyEnv());
  task.DoSwitchNetwork("testnet", nullptr);
  task.SetAccount(kRoyaltyAccount);
  TBlockchain& db = Database();
  for (auto _ : state) {
    for (int64_t i = 0; i < kBatch; ++i) {
      auto royalty = db.RoyaltyChain()->NewBlock();
      royalty.Status = 1;
      royalty.Data.TokenID = i % 2 == 0 ? kRoyaltyA : kRoyaltyB;
      db.RoyaltyChain()->Add(royalty);
    }
    TimeUpdate(state, [&] { task.UpdateTimer(); });
  }
  task.SetAccount(0);
  SetMainLoop(nullptr);
}

void RoyaltyFullRescan(benchmark::State& state) {
  TIdleLoop loop;
  SetMainLoop(&loop);
  TRoyaltyTask task(Database(), Queries(), RoyaltyEnv());
  task.DoSwitchNetwork("testnet", nullptr);
  for (auto _ : state) task.SetAccount(kRoyaltyAccount);
  task.SetAccount(0);
  SetMainLoop(nullptr);
}

#define VIEW_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true)
#define UPDATE_BENCHMARK(name) VIEW_BENCHMARK(name)->Iterations(50)->UseManualTime()
UPDATE_BENCHMARK(NftUpdate);
VIEW_BENCHMARK(NftFullRescan);
UPDATE_BENCHMARK(StakingUpdate);
VIEW_BENCHMARK(StakingFullRescan);
VIEW_BENCHMARK(StakingFirstScan);
UPDATE_BENCHMARK(ResultsUpdate);
VIEW_BENCHMARK(ResultsFullRescan);
UPDATE_BENCHMARK(RoyaltyUpdate);
VIEW_BENCHMARK(RoyaltyFullRescan);

// The medians of `<view>Update` and `<view>FullRescan`, their ratio, and the
// view's first scan after a log-in: `<view>FirstScan` where the view's full
// rescan is not its first scan.
void PrintRatio(const TRatioReporter& reporter, const char* title, const std::string& view) {
  const std::string update = view + "Update/iterations:50/repeats:3/manual_time_median";
  const std::string full = view + "FullRescan/repeats:3_median";
  const std::string first = view + "FirstScan/repeats:3_median";
  const double firstScan = reporter.Time(first) > 0 ? reporter.Time(first) : reporter.Time(full);
  std::printf(
      "%-18s update %7.3f ms, full rescan %9.3f ms, %8.1fx (target >= 100x); first scan after log-in %9.3f "
      "ms\n",
      title, reporter.Time(update), reporter.Time(full), reporter.Ratio(update, full), firstScan);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Database();
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nAfter a batch of %lld new blocks, on chains of %lld records:\n", (long long)kBatch,
              (long long)kRecords);
  PrintRatio(reporter, "NFT view:", "Nft");
  PrintRatio(reporter, "Staking view:", "Staking");
  PrintRatio(reporter, "Contract results:", "Results");
  PrintRatio(reporter, "Royalty task:", "Royalty");
  benchmark::Shutdown();
  Database().Close();
  std::filesystem::remove_all(Folder());
  return 0;
}
