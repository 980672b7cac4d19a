#pragma once
// The application core with the real cloud exchange service and rate table on
// a real chain: the signed-in user holds 100 "QVX", a scripted line server on
// 127.0.0.1 stands in for the cloud service (the test network's "cloud" "port"
// names it) and the screens are recorded.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppExchangeFixture.h"
#include "Cloud.Core.h"
#include "CloudLineServer.h"
#include "Lib.Log.h"
#include "Stock.Core.h"

constexpr char kCloudConnection[] = "C1";
constexpr char kCloudToken[] = "TOK9";

class TExchangeCoreFixture : public TAppExchangeFixture {
 protected:
  TExchangeCoreFixture() {
    SetAppCore(nullptr);
    FCore.reset();
    TAppServiceFactories factories = MakeRecordingFactories(FDoubles);
    factories.CloudCore = [this](TBlockchain& blockchain, TValuesStorage& values, TCloudAppReports reports,
                                 TCloudAppCalls calls) -> std::unique_ptr<ICloudCore> {
      // The recorded screens, wired as the program wires its own.
      auto core = std::make_unique<TCloudCore>(
          blockchain, values, std::move(reports), std::move(calls),
          []() -> ICloudCoreReports* { return HasUI() ? &UI() : nullptr; }, CloudSettings);
      Cloud = core.get();
      return core;
    };
    factories.StockCore = [this](TValuesStorage& values, TQueriesCore& queries, TStockAppReports reports,
                                 TStockAppQuestions questions) -> std::unique_ptr<IStockCore> {
      auto core = std::make_unique<TStockCore>(values, queries, std::move(reports), std::move(questions),
                                               StockSettings);
      Stock = core.get();
      return core;
    };
    FCore = std::make_shared<TTestAppCore>(std::move(factories));
    SetAppCore(FCore);
    WriteCloudConfig({});
  }

  // The test network's "cloud" section: the server's port and `extra`.
  void WriteCloudConfig(nlohmann::json extra) {
    extra["port"] = Server.Port();
    WriteFile("testnet/config", nlohmann::json{{"cloud", extra}}.dump());
  }

  bool WaitFor(const std::function<bool()>& done, int seconds = 10) {
    return FLoop.RunUntil(done, std::chrono::seconds(seconds));
  }
  // Runs what the main loop holds now.
  void Drain() {
    bool done = false;
    ForceQueue([&done] { done = true; });
    WaitFor([&done] { return done; });
  }

  // The next request line the service receives on the current connection.
  std::string NextLine() {
    if (Server.Accepted != FConnection) {
      FConnection = Server.Accepted;
      FRead = 0;
    }
    if (!WaitFor([this] { return Server.Accepted == FConnection && Server.Lines().size() > FRead; }))
      return "<nothing>";
    return Server.Lines()[FRead++];
  }
  // The first word of the next request line.
  std::string NextWord() {
    const std::string line = NextLine();
    return line.substr(0, line.find(' '));
  }
  // No further request line arrives while the loop runs what it holds.
  bool NothingSent() {
    Drain();
    return Server.Accepted == FConnection && Server.Lines().size() == FRead;
  }
  void Reply(const std::string& line) { Server.Send(line + "\r\n"); }
  // Greets a new connection and answers its log-in.
  void ServeLogin() {
    ASSERT_TRUE(WaitFor([this] { return Server.Accepted > FConnection; }));
    Reply(std::string("c2 ") + kCloudConnection);
    ASSERT_EQ(NextWord(), "CheckPW");
    Reply(std::string("_StartClient x ") + kCloudToken + " 1 " + std::to_string(User));
  }
  // Signs in and serves the steps of the log-in: the keep-alive log-in of a
  // token owner and the ratio request.
  void SignInServed() {
    StartAndSignIn();
    ServeLogin();
    ASSERT_EQ(NextWord(), "GetCrRatio");
    Reply("_GetCrRatio x 40000 100 2000 0.1");
    ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
    FLog.Clear();
  }
  // The lines of the network's log `tag` so far.
  std::string LogText(const std::string& tag) {
    FlushLog();
    std::ifstream file(NetworkFile("testnet/logs/" + tag + ".log"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  TLineServer Server;
  TCloudSettings CloudSettings{"", "127.0.0.1"};
  TStockSettings StockSettings;
  TCloudCore* Cloud = nullptr;
  TStockCore* Stock = nullptr;

 private:
  int FConnection = 0;
  size_t FRead = 0;
};
