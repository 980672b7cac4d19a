/*
 * Checks that leaving an account or a network ends whatever the core was still waiting for. Two
 * tables, the busy flows and the ways to leave, are crossed: for each pair the test signs in,
 * makes one flow busy by setting its fields directly, leaves, and asks all six flows whether they
 * are still alive. The rounds share one core, so each must first return to the test network and
 * sign in again.
 */
#include <functional>

#include "AppChainFixture.h"
#include "Lib.Networks.h"

namespace {

class TAppCoreFlows : public TAppChainFixture {
 protected:
  // Must name each flow of the core: one left out here could outlive its account unnoticed.
  bool AnyFlowAlive() const {
    return FCore->FSigningKey.Alive() || FCore->FRegistrationWait.Alive() || FCore->FNftCreation.Alive() ||
           FCore->FCloudExchange.Alive() || FCore->FAddTokenRun.Alive() || FCore->FConfirmations.Alive();
  }
};

TEST_F(TAppCoreFlows, LogOutAccountChangeAndSwitchEndEveryFlow) {
  // Still null while the tables are built. The lambdas hold it by reference and read it when
  // called, after it has been set below.
  TTestAppCore* core = nullptr;
  // Each flow made busy in the signed-in account, and its own answer whether it is.
  const struct {
    const char* Name;
    std::function<void()> Start;
    std::function<bool()> Alive;
  } flows[] = {
      {"signing key", [] {}, [&] { return core->FSigningKey.Alive(); }},
      {"registration wait",
       [&] {
         core->FRegistrationWait.Set(TWaitData::WaitSetAddress);
         core->FRegistrationWait.Timer.SetEnabled(true);
       },
       [&] { return core->FRegistrationWait.Alive(); }},
      {"NFT creation",
       [&] {
         core->FNftCreation.DataIdentity = "uploading";
         core->FNftCreation.AfterUploaded = [] {};
         core->FNftCreation.AwaitedDataFileID = 7;
         core->FNftCreation.Timer.SetEnabled(true);
       },
       [&] { return core->FNftCreation.Alive(); }},
      {"cloud exchange",
       [&] {
         core->FCloudExchange.Waiting = true;
         core->FCloudExchange.Agreements.Add({TCloudPaymentKind::Exchange, "QVX", 5});
       },
       [&] { return core->FCloudExchange.Alive(); }},
      {"AddToken run",
       [&] {
         core->FAddTokenRun.Holdings = {0, 0, 0};
         core->FAddTokenRun.Index = 1;
         core->FAddTokenRun.Timer.SetEnabled(true);
       },
       [&] { return core->FAddTokenRun.Alive(); }},
      {"confirmations",
       [&] {
         core->FConfirmations.NftForge = [] {};
         core->FConfirmations.NftBurn = [] {};
         core->FConfirmations.CloudExchange = [] {};
       },
       [&] { return core->FConfirmations.Alive(); }},
  };
  const struct {
    const char* Name;
    std::function<void()> End;
  } endings[] = {
      {"log-out", [&] { core->Logout(); }},
      {"account change", [&] { core->SetAccount("other@example.com"); }},
      {"switch", [&] { core->DoSwitchNetwork(kMainNet); }},
  };
  Start();
  core = FCore.get();
  for (const auto& ending : endings) {
    for (const auto& flow : flows) {
      SCOPED_TRACE(std::string(ending.Name) + " from the busy " + flow.Name);
      // The "switch" ending leaves the core on kMainNet, so the next round goes back before it
      // signs in.
      if (FCore->Network() != kTestNet) FCore->DoSwitchNetwork(kTestNet);
      SignIn();
      flow.Start();
      // Without this a flow that was not busy to begin with would pass. The signing key has an
      // empty Start because signing in alone must bring it to life.
      ASSERT_TRUE(flow.Alive());
      ending.End();
      EXPECT_FALSE(AnyFlowAlive());
    }
  }
}

}  // namespace
