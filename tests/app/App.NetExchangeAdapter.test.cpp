#include "App.NetExchangeAdapter.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "AppCoreFixture.h"
#include "Loopback.h"

namespace {

// The core with the real network facade in place of its recording double.
class TAppCoreWithNetwork : public TAppCoreFixture {
 protected:
  TAppCoreWithNetwork() {
    SetAppCore(nullptr);
    FCore.reset();
    TAppServiceFactories factories = MakeRecordingFactories(FDoubles);
    factories.NetExchange = NetExchangeFactory();
    FCore = std::make_shared<TTestAppCore>(std::move(factories));
    SetAppCore(FCore);
  }
};

// A client node whose server is on a loopback address of its own (nobody
// answers there, unlike the program's tests' nodes on the first addresses of
// the block): the core switches the real facade to the network and frees it
// cleanly at shutdown. The node does not listen: a listener takes the port on
// every address and would meet the networking tests' nodes.
TEST_F(TAppCoreWithNetwork, StartsSwitchesAndStopsOnTheRealFacade) {
  const std::string server = Loopback(29, 254);
  WriteFile("devnet/config",
            nlohmann::json{{"servers", {server}}, {"net", {{"server-enabled", false}}}}.dump());
  FCore->Start();
  FCore->DoSwitchNetwork("devnet");
  EXPECT_EQ(FCore->Network(), "devnet");
  EXPECT_EQ(ReadUse(), "devnet");
  EXPECT_NE(FCore->GetServerAddress().find(server), std::string::npos) << FCore->GetServerAddress();
  FLoop.RunUntil([] { return false; }, std::chrono::milliseconds(300));
  FCore->Shutdown();
}

}  // namespace
