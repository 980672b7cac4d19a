// The real account views inside the application core, on the core's own
// chain database: what the screens get at log-in and what IAppCore answers.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "AppChainFixture.h"
#include "ContractsResult.Core.h"
#include "Lib.Networks.h"
#include "Nft.Core.h"
#include "Staking.Core.h"
#include "Tasks.Royalty.h"
#include "ViewsFixture.h"

namespace {

// Rebuilds the base fixture's core with the real NFT, staking, contract result and royalty
// objects, while the remaining services stay recording doubles; the first three report to FUI,
// whose calls the tests look up in FLog.
class AppCoreViewsTest : public TAppChainFixture {
 protected:
  AppCoreViewsTest() {
    // The old core is unregistered before it is released, so nothing finds it through the global
    // while the new one is built.
    SetAppCore(nullptr);
    FCore.reset();
    TAppServiceFactories factories = MakeRecordingFactories(FDoubles);
    factories.NftCore = [this](TBlockchain& db, TQueriesCore& queries, TValuesStorage& values) {
      return std::make_unique<TNftCore>(db, queries, values, NftReportsTo(FUI));
    };
    factories.StakingCore = [this](TBlockchain& db, TQueriesCore& queries) {
      return std::make_unique<TStakingCore>(db, queries, StakingReportsTo(FUI));
    };
    factories.ContractsResultCore = [this](TBlockchain& db, TQueriesCore& queries, TValuesStorage& values) {
      return std::make_unique<TContractsResultCore>(db, queries, values, ContractsResultReportsTo(FUI));
    };
    factories.RoyaltyTask = [](TBlockchain& db, TQueriesCore& queries) {
      return std::make_unique<TRoyaltyTask>(db, queries);
    };
    FCore = std::make_shared<TTestAppCore>(factories);
    SetAppCore(FCore);
  }
};

TEST_F(AppCoreViewsTest, ALogInFillsTheViewsAndTheCoreAnswersForAnyNftOrItem) {
  const int64_t file = Ledger.AddFile(User, "sun.png", 4096, {});
  const int64_t nft = Ledger.Forge(User, "Sun", file, 0, 0);
  const int64_t item = Ledger.ForgeItem(nft, Other);
  Start();
  SignIn();
  EXPECT_TRUE(FLog.Has("UI.NftCreatedUpdate 1"));
  // The single item went to Other, so User has created one NFT and owns no item.
  EXPECT_TRUE(FLog.Has("UI.NftOwnedUpdate 0"));
  EXPECT_TRUE(FLog.Has("UI.SetStakingBalance QVX 0"));
  IAppCore& core = *FCore;
  const TNftCreated created = core.GetNftCreated(nft);
  EXPECT_EQ(created.Name, "Sun");
  EXPECT_EQ(created.DataFileName, "sun.png");
  EXPECT_EQ(created.CurrentNumber, 1u);
  const TNftItem copy = core.GetNftItem(item);
  EXPECT_EQ(copy.Name, "Sun #1");
  EXPECT_FALSE(copy.IsOwned);
  // The ledger holds one item, so the next id is past the end of the chain.
  EXPECT_THROW(core.GetNftItem(item + 1), std::exception);
}

// A log-out and a switch leave no screen with the lists of the account before.
TEST_F(AppCoreViewsTest, ALogOutAndASwitchHandTheScreensEmptyLists) {
  const int64_t file = Ledger.AddFile(User, "sun.png", 4096, {});
  Ledger.Forge(User, "Sun", file, 0, 0);
  Start();
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"log-out", [&] { FCore->Logout(); }},
      {"switch", [&] { FCore->DoSwitchNetwork(kMainNet); }},
  };
  // Each pass signs in anew; the NFT is still on the chain, so the list has one entry again before
  // the change empties it.
  for (const auto& [change, run] : changes) {
    SCOPED_TRACE(change);
    SignIn();
    ASSERT_TRUE(FLog.Has("UI.NftCreatedUpdate 1"));
    // Without this the sign-in's "UI.NftCreatedUpdate 1" would still be in the log and fail the
    // last check; the empty lists found below must come from run().
    FLog.Clear();
    run();
    for (const char* call : {"UI.NftCreatedUpdate 0", "UI.NftOwnedUpdate 0", "UI.NftMarketUpdate 0",
                             "UI.DoContractPayments", "UI.DoUpdateStakings 0", "WalletClient.Cancel"})
      EXPECT_TRUE(FLog.Has(call)) << call;
    EXPECT_FALSE(FLog.Has("UI.NftCreatedUpdate 1"));
  }
}

}  // namespace
