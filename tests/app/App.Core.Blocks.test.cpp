/*
 * Checks how the application core reacts to new blocks, to answers from confirmation dialogs and
 * to outgoing requests. The fixture records calls to the screens, the network and the services in
 * one shared log, and the tests compare its lines and their order. BlocksReceived hands each batch
 * to the services in turn, and an action it queues runs when the test pumps the main loop. Some
 * tests set the core's waiting flags and held procedures by hand, to start from a state that would
 * otherwise take a longer exchange.
 */
#include "Accounts.Core.h"
#include "AppCoreFixture.h"
#include "Crypto.RSA.h"
#include "LedgerFixture.h"

namespace {

using TAppCoreBlocks = TAppCoreFixture;

TEST_F(TAppCoreBlocks, AnActionRequestedDuringSyncRunsOnceAfterTheFirstBlocksAndASecondReplacesIt) {
  StartOn("testnet");
  int first = 0, second = 0;
  FCore->RunWhenChainReady([&first] { ++first; });
  // One action is held at a time: this call overwrites the first, which is dropped without
  // running. Each call still shows the waiting screen, hence the count of 2.
  FCore->RunWhenChainReady([&second] { ++second; });
  EXPECT_EQ(FLog.Count("UI.ShowWaitingBlockchain"), 2);

  FCore->BlocksReceived();
  EXPECT_TRUE(FLog.Has("UI.HideWaitingBlockchain"));
  // BlocksReceived only queues the action on the main loop, so it cannot run in between the
  // services that are still being given the batch.
  EXPECT_EQ(second, 0) << "never inside the fan-out";
  FLoop.ProcessMessages();
  // The first batch used up the action, so a second one neither runs it again nor hides the screen
  // again: both counts stay at 1.
  FCore->BlocksReceived();
  FLoop.ProcessMessages();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(FLog.Count("UI.HideWaitingBlockchain"), 1);

  // Once synchronised, an action runs at once without the waiting screen.
  FLog.Clear();
  int third = 0;
  FCore->RunWhenChainReady([&third] { ++third; });
  // The loop is not pumped here: with the chain ready, the action runs inside the call itself.
  EXPECT_EQ(third, 1);
  EXPECT_FALSE(FLog.Has("UI.ShowWaitingBlockchain"));
}

TEST_F(TAppCoreBlocks, EveryBatchIsFannedOutInOrderAndListChangesOnlyWhenCountsChange) {
  StartOn("testnet");
  FCore->BlocksReceived();
  FLoop.ProcessMessages();
  EXPECT_TRUE(FLog.Has("UI.DoTokensChange")) << "the first comparison sees the genesis blocks";
  EXPECT_TRUE(FLog.Has("UI.DoContractsChange"));

  FLog.Clear();
  FCore->BlocksReceived();
  // The whole log is compared, which fixes the order of the services and also proves that
  // UI.DoTokensChange and UI.DoContractsChange are absent, the counts being those of the first
  // batch. A service added to the fan-out needs its line here, at its place.
  EXPECT_EQ(FLog.Calls,
            (std::vector<std::string>{"ContractsResult.DoContractsResult", "Storage.ChangeStorage",
                                      "Storage.Upload", "Royalty.UpdateTimer", "WebAccess.BlocksReceived",
                                      "WebApi.BlocksReceived", "DEXNode.BlocksReceived", "Nft.Update",
                                      "DataWebhook.DoWebhook", "Staking.DoStaking", "Cloud.BlocksReceived"}));
}

TEST_F(TAppCoreBlocks, AServiceThatRaisesIsReportedAndTheLaterServicesStillGetTheBatch) {
  StartOn("testnet");
  // The two faults are set in the opposite order to the fan-out. The reports follow the fan-out,
  // so the storage failure is listed first.
  FLog.Faults["Nft.Update"] = [] { throw ERequireException("nft down", 0); };
  FLog.Faults["Storage.ChangeStorage"] = [] { throw EInOutError("disk gone"); };
  FCore->BlocksReceived();
  EXPECT_EQ(FUI.Exceptions, (std::vector<std::string>{"disk gone", "nft down"}));
  // ChangeStorage and Upload belong to one step: when the first raises, the second is skipped, and
  // the core goes on with the next step.
  EXPECT_FALSE(FLog.Has("Storage.Upload")) << "a step stops within itself";
  for (const char* later :
       {"Royalty.UpdateTimer", "DataWebhook.DoWebhook", "Staking.DoStaking", "Cloud.BlocksReceived"}) {
    EXPECT_TRUE(FLog.Has(later)) << later;
  }
}

TEST_F(TAppCoreBlocks, ACompletedRegistrationOrKeyImportShowsItsOwnScreen) {
  struct TCase {
    TWaitData Wait;
    const char* Screen;
    const char* Other;
  } cases[] = {
      {TWaitData::WaitRegistration, "UI.ShowCongrats", "UI.ShowImportKeySuccess"},
      {TWaitData::WaitSetKey, "UI.ShowImportKeySuccess", "UI.ShowCongrats"},
  };
  const std::string email = "new@x.com";
  const TBytes key = NewRSAKey();
  const TBytes publicKey = RSAPublicKeyOf(key);
  TLedgerFixture ledger;
  // The ledger holds the account with the public half of the key the core is given below, so the
  // awaited account is found in the chain with a matching key.
  ledger.Register(email, "p", "", std::string(publicKey.begin(), publicKey.end()));
  const auto chainFiles = ledger.DataFiles();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.Screen);
    // A different network for each case keeps the chain files in separate folders.
    const std::string network = c.Wait == TWaitData::WaitSetKey ? "mainnet" : "testnet";
    FCore = std::make_shared<TTestAppCore>(MakeRecordingFactories(FDoubles));
    FCore->Start();
    // The files have to be in place before the switch, which opens the chain from this folder.
    WriteFolderFiles(NetworkFile(network + "/data"), chainFiles);
    FCore->DoSwitchNetwork(network);
    FCore->AccountsCore()->SetPrivateKey(key);  // the pooled key
    FCore->AccountsCore()->SetCandidate(email);
    // Puts the core into the wait for exactly one event, without the request that would normally
    // start it.
    FCore->FRegistrationWait.Flags = static_cast<uint8_t>(c.Wait);
    FLog.Clear();

    FCore->BlocksReceived();
    const auto at = std::find(FLog.Calls.begin(), FLog.Calls.end(), c.Screen);
    // Must stop the test when the screen is missing, because the next two checks read the entries
    // on both sides of the found one.
    ASSERT_NE(at, FLog.Calls.end());
    EXPECT_EQ(*(at - 1), "UI.WaitCancel");
    EXPECT_EQ(*(at + 1), "UI.WaitUnlock");
    EXPECT_FALSE(FLog.Has(c.Other));
    // The flag goes with the screen, so a later batch has nothing left to announce.
    EXPECT_EQ(FCore->FRegistrationWait.Flags, 0);
    FCore->Shutdown();
  }
}

TEST_F(TAppCoreBlocks, BalancesAreRefreshedOnlyForALoggedInAccount) {
  StartOn("testnet");
  // With nobody signed in this makes no recorded call, while the wallet list and the payments
  // below are refreshed all the same.
  FCore->UpdateBalances();
  EXPECT_TRUE(FLog.Calls.empty());
  FCore->UpdateWallets();
  EXPECT_EQ(FLog.Calls,
            (std::vector<std::string>{"UI.DoUpdateLastTransactions 0", "UI.DoChangeHiddenWallets"}));
  FLog.Clear();
  FCore->UpdatePayments();
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"ContractsResult.DoUpdatePayments"}));
}

TEST_F(TAppCoreBlocks, ConfirmationAnswersRunOrReleaseTheirProcedures) {
  StartOn("testnet");
  int forge = 0, burn = 0, exchange = 0;
  // The Kept fields tell whether a procedure is still held after the answer. Burn and exchange are
  // released by either answer to their own code, so one question runs them once at most, while
  // forge stays held even after it ran. Code 42 belongs to no procedure and changes nothing.
  struct TCase {
    bool Confirmed;
    int32_t Code;
    int Forge, Burn, Exchange;
    bool ForgeKept, BurnKept, ExchangeKept, ExchangeWait;
  } cases[] = {
      {false, kConfirmNftForge, 0, 0, 0, true, true, true, false},
      {true, kConfirmNftForge, 1, 0, 0, true, true, true, false},
      {false, kConfirmNftBurn, 0, 0, 0, true, false, true, false},
      {true, kConfirmNftBurn, 0, 1, 0, true, false, true, false},
      {false, kConfirmCloudExchange, 0, 0, 0, true, true, false, false},
      {true, kConfirmCloudExchange, 0, 0, 1, true, true, false, true},
      {true, 42, 0, 0, 0, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    forge = burn = exchange = 0;
    FCore->FCloudExchange.Waiting = false;
    // All three are set anew for each row, since an earlier row may have released them.
    FCore->FConfirmations.NftForge = [&forge] { ++forge; };
    FCore->FConfirmations.NftBurn = [&burn] { ++burn; };
    FCore->FConfirmations.CloudExchange = [&exchange] { ++exchange; };
    FCore->ConfirmResult(c.Confirmed, c.Code);
    EXPECT_EQ(forge, c.Forge);
    EXPECT_EQ(burn, c.Burn);
    EXPECT_EQ(exchange, c.Exchange);
    EXPECT_EQ(bool(FCore->FConfirmations.NftForge), c.ForgeKept);
    EXPECT_EQ(bool(FCore->FConfirmations.NftBurn), c.BurnKept);
    EXPECT_EQ(bool(FCore->FConfirmations.CloudExchange), c.ExchangeKept);
    // Only an agreed exchange starts the wait for the cloud's result.
    EXPECT_EQ(FCore->FCloudExchange.Waiting, c.ExchangeWait);
  }
}

TEST_F(TAppCoreBlocks, NetworkingReportsReachTheScreens) {
  StartOn("testnet");
  FCore->SetBindAddress("192.168.1.2", "203.0.113.7");
  FCore->DropConnections();
  FCore->DoDownload();
  FCore->Unzip("/tmp/archive.zip");
  EXPECT_EQ(FLog.Calls,
            (std::vector<std::string>{"UI.SetBindAddress 192.168.1.2 203.0.113.7", "Net.DropConnections",
                                      "Net.DoDownload", "Net.Unzip /tmp/archive.zip"}));
}

using TAppCoreSend = TAppCoreFixture;

TEST_F(TAppCoreSend, ARequestIsAlwaysHandedToNetworkingAndOfflineSendsShowTheToast) {
  FCore->Start();
  FLog.Clear();
  // The request is handed over although no network is open yet, and the missing connection is not
  // reported at this stage.
  FCore->SendRequest({1});  // before any switch has finished
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"Net.SendUnconfirmedTransactions 1"}));

  FCore->DoSwitchNetwork("testnet");
  FLog.Clear();
  FCore->SendRequest({2});
  FCore->SendRequest({3});
  // The hand-over comes first and the toast after it. The logged 1 is the same for different
  // requests, so the bytes themselves are compared at the end of the test.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{
                            "Net.SendUnconfirmedTransactions 1", "UI.ShowToastMessage no connection",
                            "Net.SendUnconfirmedTransactions 1", "UI.ShowToastMessage no connection"}));

  FCore->SetConnected(true, "127.0.0.2");
  FLog.Clear();
  FCore->SendRequest({4});
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"Net.SendUnconfirmedTransactions 1"}));
  EXPECT_EQ(FDoubles.Net->Sent, (std::vector<TBytes>{{1}, {2}, {3}, {4}}));
}

TEST_F(TAppCoreSend, AFailedHandOverPassesToTheCallerWithoutTheToast) {
  StartOn("testnet");
  // The toast comes after the hand-over, so an exception raised there leaves SendRequest before
  // the toast is reached.
  FLog.Faults["Net.SendUnconfirmedTransactions"] = [] { throw Exception("queue full"); };
  EXPECT_THROW(FCore->SendRequest({1}), Exception);
  EXPECT_FALSE(FLog.Has("UI.ShowToastMessage no connection"));
}

}  // namespace
