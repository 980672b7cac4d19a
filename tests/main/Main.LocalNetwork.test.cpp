// The one-machine network: the configuration scripts/run writes, and the real
// core with the program's services on it, in this process on 127.0.29.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "App.Core.h"
#include "AppDoubles.h"
#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "Lib.PlainMainLoop.h"
#include "Loopback.h"
#include "Main.Factories.h"
#include "MainTestSupport.h"
#include "Queries.Account.h"
#include "Transaction.Request.h"
#include "Transaction.Types.Storage.h"
#include "UI.Core.h"

using namespace std::chrono_literals;

namespace {

TEST(LocalNetwork, TheScriptWritesTheConfigurationAndKeepsTheCode) {
  TTempFolder temp("zt_main_local");
  const std::string networks = temp.File("networks");
  const std::string output = CreateLocalNetwork(networks);
  const std::string code = PrintedCode(output);
  ASSERT_EQ(code.size(), 20u) << output;
  EXPECT_EQ(ReadFile(networks + "/local/admin-code"), code);
  struct stat info {};
  ASSERT_EQ(stat((networks + "/local/admin-code").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "readable by the user only";

  const nlohmann::json config = nlohmann::json::parse(ReadFile(networks + "/local/config"));
  const nlohmann::json expected = {{"servers", {"127.0.0.1"}},
                                   {"services", nlohmann::json::array()},
                                   {"net", {{"ip4", "127.0.0.1"}, {"server-enabled", true}}},
                                   {"admin", {{"code_check", AdminCodeHash(code)}}}};
  EXPECT_EQ(config, expected);
  EXPECT_FALSE(std::filesystem::exists(networks + "/use")) << "the first start offers the list";

  // A second run leaves the network and its code as they are.
  EXPECT_EQ(CreateLocalNetwork(networks), "");
  EXPECT_EQ(ReadFile(networks + "/local/admin-code"), code);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(networks + "/local/config")), expected);
}

class OneMachineNetwork : public testing::Test {
 protected:
  void SetUp() override {
    SetUI(&FUI);
    SetAppCore(std::make_shared<TAppCore>(ProgramFactories(TProgramSettings{}, {})));
  }
  void TearDown() override {
    // The core goes first: it closes the chain database and stops networking.
    SetAppCore(nullptr);
    SetUI(nullptr);
    SetLogFolder("");
  }
  TAppCore& Core() { return static_cast<TAppCore&>(AppCore()); }
  bool WaitForCall(const std::string& call, std::chrono::milliseconds timeout) {
    return FLoop.RunUntil([&] { return FLog.Has(call); }, timeout);
  }
  // Registers `email` once the key pair the registration screen has made in
  // the background is ready, and logs in as the new account once it landed.
  void Register(const std::string& email, int64_t accountID) {
    Core().ShowRegistration();
    const size_t congratulated = FLog.Starting("UI.ShowCongrats").size();
    const auto until = std::chrono::steady_clock::now() + 60s;
    for (;;) {
      try {
        Core().DoRegistration(email, "secret", "secret", "");
        break;
      } catch (const std::exception& e) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << e.what();
        FLoop.RunUntil([] { return false; }, 500ms);
      }
    }
    ASSERT_TRUE(
        FLoop.RunUntil([&] { return FLog.Starting("UI.ShowCongrats").size() == congratulated + 1; }, 60s))
        << "the registration did not land: " << testing::PrintToString(FLog.Calls);
    Core().DoSignInto(email, "secret");
    ASSERT_EQ(Core().GetAccountID(), accountID);
  }

  TTempDataHome FDataHome{"zt_main_network"};
  TPlainMainLoop FLoop;
  TCallLog FLog;
  TRecordingUI FUI{FLog};
};

TEST_F(OneMachineNetwork, TheNodeIsItsOwnServerAndTheFirstRegistrationIsAccount1) {
  Core().Start();
  EXPECT_TRUE(FLog.Has("UI.ShowWelcome")) << "no network chosen yet";
  const std::string networks = TFolder::Combine(TFolder::GetDataPath(""), "networks");
  CreateLocalNetwork(networks);
  const std::string address = Loopback(29, 1);
  MoveLocalNetwork(networks, address);

  Core().DoSwitchNetwork("local");
  // Without an automatic log-in the first blocks end the wait.
  ASSERT_TRUE(WaitForCall("UI.WaitUnlock", 30s))
      << "no blocks arrived: " << testing::PrintToString(FLog.Calls);
  EXPECT_EQ(Core().GetServerAddress(), address);
  EXPECT_TRUE(Core().IsConnected());

  // The registration screen has the key pair made in the background; until it
  // is ready the user is asked to try again.
  ASSERT_NO_FATAL_FAILURE(Register("root@example.com", 1));
  EXPECT_EQ(TQueriesAccount(*Core().Blockchain()).GetByEmail("root@example.com").AccountID, 1);
}

// The node is the network's server: the refusal of a request the user sent
// reaches the user's screen; nobody else's does, nor one that comes after the
// log-out of the session that sent it.
TEST_F(OneMachineNetwork, TheServersRefusalOfARequestReachesTheUserWhoSentIt) {
  Core().Start();
  const std::string networks = TFolder::Combine(TFolder::GetDataPath(""), "networks");
  CreateLocalNetwork(networks);
  MoveLocalNetwork(networks, Loopback(29, 1));
  Core().DoSwitchNetwork("local");
  ASSERT_TRUE(WaitForCall("UI.WaitUnlock", 30s))
      << "no blocks arrived: " << testing::PrintToString(FLog.Calls);
  ASSERT_NO_FATAL_FAILURE(Register("root@example.com", 1));
  ASSERT_NO_FATAL_FAILURE(Register("user@example.com", 2));

  // Sent for account 2 by somebody else (as the web API sends its clients'):
  // unsigned, refused.
  TDataContractOwner market;
  market.OwnerID = 2;
  market.Name = "Market";
  market.URI = "system://market-0";
  TRequest request;
  request.SenderID = 2;
  request.UserRandomKey = "*";
  request.TimeEvent = TUnixTime::Now();
  request.Contract = "Contract";
  request.Method = "AddContractOwner";
  request.Params = market.Format();
  TRequestSign foreign;
  foreign.AccountID = 2;
  foreign.Request = request.ToBytes();
  Core().SendRequest(foreign.ToBytes());
  // The user's own marketplace, refused only after the user logged out.
  Core().AddContractOwner(2, "Market", "system://market-1", "");
  Core().Logout();
  Core().DoSignInto("user@example.com", "secret");
  ASSERT_EQ(Core().GetAccountID(), 2);
  Core().AddContractOwner(2, "Market", "system://market-2", "");
  ASSERT_TRUE(WaitForCall("UI.ShowException forbidden sender", 30s)) << testing::PrintToString(FLog.Calls);
  EXPECT_EQ(FLog.Starting("UI.ShowException"), std::vector<std::string>{"UI.ShowException forbidden sender"});
}

}  // namespace
