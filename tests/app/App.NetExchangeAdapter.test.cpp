#include "App.NetExchangeAdapter.h"

#include <chrono>

#include "AppCoreFixture.h"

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

// A node that is its own server on a loopback address of its own: the core
// switches the real facade to the network and frees it cleanly at shutdown.
TEST_F(TAppCoreWithNetwork, StartsSwitchesAndStopsOnTheRealFacade) {
  WriteFile("devnet/config",
            R"({"servers": ["127.0.29.2"], "net": {"ip4": "127.0.29.2", "server-enabled": true}})");
  FCore->Start();
  FCore->DoSwitchNetwork("devnet");
  EXPECT_EQ(FCore->Network(), "devnet");
  EXPECT_EQ(ReadUse(), "devnet");
  EXPECT_NE(FCore->GetServerAddress().find("127.0.29.2"), std::string::npos) << FCore->GetServerAddress();
  FLoop.RunUntil([] { return false; }, std::chrono::milliseconds(300));
  FCore->Shutdown();
}

}  // namespace
