/*
 * Follows the core through its life: a normal start, a start that ends at the install screen,
 * commands that come too early, a lost connection, shutdown and destruction. The services are
 * recording doubles that log calls such as "Net.Create" in FLog, so order is checked by comparing
 * log text. Shutdown clears the registered core, while the services are destroyed later, when
 * FCore is reset. The uptime test pumps FLoop, since it waits for a tick to be handled.
 */
#include "AppCoreFixture.h"

namespace {

using TAppCoreStart = TAppCoreFixture;

TEST_F(TAppCoreStart, FirstStartCreatesEveryServiceInOrderAndShowsTheWelcomePages) {
  FCore->Start();

  EXPECT_TRUE(std::filesystem::is_directory(NetworksPath()));
  // No network folder yet: only the lock that keeps a second program out.
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(NetworksPath()))
    entries.push_back(entry.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{".lock"});
  const std::vector<std::string> created = {"Update.Create",      "Net.Create",
                                            "DEXNode.Create",     "DEXClient.Create",
                                            "Stock.Create",       "Cloud.Create",
                                            "WebAccess.Create",   "WebApi.Create",
                                            "Storage.Create",     "Chat.Create",
                                            "ImportToken.Create", "News.Create",
                                            "Royalty.Create",     "ContractsResult.Create",
                                            "Nft.Create",         "Staking.Create",
                                            "DataWebhook.Create", "WalletClient.Create"};
  std::vector<std::string> seen;
  // Other calls are logged as well, so the log is filtered by suffix before the order is compared.
  for (const auto& call : FLog.Calls) {
    if (call.ends_with(".Create")) seen.push_back(call);
  }
  EXPECT_EQ(seen, created);
  EXPECT_TRUE(FLog.Has("Update.DoLaunch"));
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowWelcome");
  EXPECT_TRUE(FLog.Starting("Update.DoSwitchNetwork").empty()) << "no network during start";
  EXPECT_NE(FCore->Blockchain(), nullptr);
  EXPECT_FALSE(FCore->NetworkSwitched());
}

TEST_F(TAppCoreStart, AStartFromTheDownloadsFolderCreatesOnlyTheUpdateService) {
  // Has to be set before Start, which decides between the install screen and the services.
  FDoubles.RunFromDownloads = true;
  FCore->Start();

  // The whole log is compared, so one more service created here would fail the test.
  EXPECT_EQ(FLog.Calls,
            (std::vector<std::string>{"Update.Create", "Update.RunFromDownloads", "UI.ShowInstall"}));
  EXPECT_FALSE(std::filesystem::exists(NetworksPath()));
  EXPECT_EQ(FCore->Blockchain(), nullptr);
  FCore->Shutdown();
  EXPECT_FALSE(HasAppCore());
  FCore.reset();  // the empty fields are skipped
  EXPECT_EQ(FLog.Calls.back(), "Update.Destroy");
}

// The install screen shows instead of the wallet, or the core has not been
// started at all: a command that needs a service is refused with a clear
// error, never run on a service that was not made; one that needs none of
// them is ignored.
TEST_F(TAppCoreStart, CommandsBeforeTheServicesAreMadeAreRefused) {
  const struct {
    const char* Name;
    std::function<void(TAppCore&)> Command;
    const char* Refusal;  // nullptr: ignored
  } commands[] = {
      {"DoSwitchNetwork", [](TAppCore& core) { core.DoSwitchNetwork(kTestNet); }, kTextNotStarted},
      {"UpdateBalances", [](TAppCore& core) { core.UpdateBalances(); }, kTextNotStarted},
      {"ShowChat", [](TAppCore& core) { core.ShowChat(); }, kTextNotStarted},
      {"DoSignInto", [](TAppCore& core) { core.DoSignInto("alice@example.com", "secret"); },
       "during network initialization error occurred"},
      {"SendRequest",
       [](TAppCore& core) {
         core.SendRequest(TBytes{1, 2, 3});
       },
       "no connection"},
      {"Transfer", [](TAppCore& core) { core.Transfer("QVX", "2", 1.5L); }, "must logged in"},
      {"StartWork", [](TAppCore& core) { core.StartWork(); }, nullptr},
  };
  // The first pass uses the fixture's core, never started; the second replaces it with one that
  // stopped at the install screen. Both must answer alike.
  for (const bool installScreen : {false, true}) {
    if (installScreen) {
      FCore->Shutdown();
      FCore = std::make_shared<TTestAppCore>(MakeRecordingFactories(FDoubles));
      SetAppCore(FCore);
      FDoubles.RunFromDownloads = true;
      FCore->Start();
    }
    for (const auto& c : commands) {
      SCOPED_TRACE(std::string(c.Name) + (installScreen ? " on the install screen" : " before the start"));
      // An ignored command leaves "none" in place, which is what a null Refusal is compared with.
      // An exception of an unrelated type isn't caught below and fails the test.
      std::string refusal = "none";
      try {
        c.Command(*FCore);
      } catch (const ERequireException& e) {
        refusal = e.what();
      }
      EXPECT_EQ(refusal, c.Refusal != nullptr ? c.Refusal : "none");
    }
  }
}

TEST_F(TAppCoreStart, ShutdownBeforeStartIsClean) {
  FCore->Shutdown();
  EXPECT_FALSE(HasAppCore());
  FCore.reset();
  // No service was made, so neither a creation nor a destruction is logged.
  EXPECT_TRUE(FLog.Calls.empty());
}

TEST_F(TAppCoreStart, ShutdownReleasesThePendingDeferredActionWithoutRunningIt) {
  StartOn(kTestNet);
  auto ran = std::make_shared<int>(0);
  // The lambda holds its own copy of the shared pointer, so an action still stored in the core
  // would keep the counter alive after ran.reset().
  FCore->RunWhenChainReady([ran] { ++*ran; });
  FCore->Shutdown();
  std::weak_ptr<int> watch = ran;
  ran.reset();
  // With the test's own reference gone, the weak pointer expires only if Shutdown dropped the
  // action; FCore itself still exists here.
  EXPECT_TRUE(watch.expired()) << "the action is released";
  FLoop.ProcessMessages();
}

TEST_F(TAppCoreStart, DestructionReleasesTheServicesInTheirFixedOrder) {
  StartOn(kTestNet);
  FCore->Shutdown();
  FCore.reset();
  std::vector<std::string> destroyed;
  for (const auto& call : FLog.Calls) {
    if (call.ends_with(".Destroy")) destroyed.push_back(call);
  }
  // This isn't the reverse of the creation order: Storage is created ninth but destroyed third.
  EXPECT_EQ(destroyed,
            (std::vector<std::string>{
                "Update.Destroy", "Net.Destroy", "Storage.Destroy", "WebApi.Destroy", "Chat.Destroy",
                "Stock.Destroy", "Cloud.Destroy", "ImportToken.Destroy", "News.Destroy", "Royalty.Destroy",
                "ContractsResult.Destroy", "Nft.Destroy", "WebAccess.Destroy", "DEXNode.Destroy",
                "DEXClient.Destroy", "Staking.Destroy", "DataWebhook.Destroy", "WalletClient.Destroy"}));
}

TEST_F(TAppCoreStart, TheUptimeTickReportsTheStoppedStateOnceAfterTheConnectionIsLost) {
  StartOn(kTestNet);
  FCore->SetConnected(true, "127.0.0.2");
  EXPECT_TRUE(FCore->IsConnected());
  FCore->DoSetConnected(false);
  FCore->SetConnected(false, "");
  // Pumps the loop for up to five seconds until the tick reports. ASSERT ends the test if it
  // doesn't, as the checks below rely on that report.
  ASSERT_TRUE(FLoop.RunUntil([this] { return FLog.Has("UI.SetUptime false"); }, std::chrono::seconds(5)));
  EXPECT_EQ(FUI.LastUptime.count(), 0);
  EXPECT_TRUE(FLog.Has("Net.DoSetConnected false"));
  // Switched off by that tick: no second report.
  FLoop.RunUntil([] { return false; }, std::chrono::milliseconds(1300));
  // The wait above has a condition that is never met, so it just keeps the loop running for 1300
  // ms; a tick that still reported would raise the count to 2.
  EXPECT_EQ(FLog.Count("UI.SetUptime false"), 1);
}

}  // namespace

namespace {

TEST_F(TAppCoreStart, QueriesOfTheNodeAnswerFromTheirServices) {
  StartOn("testnet");
  EXPECT_EQ(FCore->GetAccountID(), 0);
  EXPECT_FALSE(FCore->IsLocked());
  EXPECT_EQ(MessageOf([this] { FCore->RequireLoggedIn(); }), "must logged in");
  EXPECT_EQ(FCore->GetServerAddress(), "127.0.0.2");
  EXPECT_EQ(FCore->GetExternalAddress(), "203.0.113.7");
  FCore->ShowMenu();
  FCore->ShowChat();
  // The exact match needs StartOn to leave the log empty of its own start calls, and the queries
  // above to log nothing.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"UI.ShowMenu", "Chat.Show"}));
}

}  // namespace
