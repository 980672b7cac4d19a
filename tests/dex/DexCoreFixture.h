#pragma once
// The real application core on its test chain with the real DEX client and
// bridge plugged in, and a scripted DEX server on 127.0.32.2.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "../net/SocketTestSupport.h"
#include "AppChainFixture.h"
#include "DEX.Client.h"
#include "DEX.Node.h"
#include "DexScriptedServer.h"
#include "Lib.HttpClient.h"
#include "Lib.Log.h"
#include "Loopback.h"

using namespace std::chrono_literals;

class TDexCoreFixture : public TAppChainFixture {
 protected:
  TDexCoreFixture() {
    SetAppCore(nullptr);
    FCore.reset();
    TAppServiceFactories factories = MakeRecordingFactories(FDoubles);
    factories.DEXClient = [this](TDEXClientAppReports reports) {
      TDexClientSettings settings{{{"testnet", ServerAddress}}, Server.Port()};
      // The recorded screens, wired as the program wires its own.
      auto client = std::make_unique<TDEXClient>(
          std::move(reports), []() -> IDEXClientReports* { return HasUI() ? &UI() : nullptr; }, settings,
          [this] { return Tick; });
      Client = client.get();
      return client;
    };
    factories.DEXNode = [this](TBlockchain& blockchain, TQueriesCore& queries, TDEXNodeAppReports reports) {
      auto node =
          std::make_unique<TDEXNode>(blockchain, queries, std::move(reports), NodeCredentials, NodeHttp);
      Node = node.get();
      return node;
    };
    FCore = std::make_shared<TTestAppCore>(factories);
    SetAppCore(FCore);
  }

  bool Wait(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    return WaitFor(FLoop, done, timeout);
  }
  // Sends `bytes` and waits until the core has recorded `call`.
  bool Answer(const std::string& bytes, const std::string& call) {
    Server.Send(bytes);
    return Wait([&] { return FLog.Has(call); });
  }
  // Every line of the tag's log files so far.
  std::string LogText(const std::string& tag) {
    FlushLog();
    std::string text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FTemp.Path()))
      if (entry.path().filename() == tag + ".log") {
        std::ifstream file(entry.path(), std::ios::binary);
        text.append(std::istreambuf_iterator<char>(file), {});
      }
    return text;
  }

  const std::string ServerAddress = Loopback(32, 2);
  TDexScriptedServer Server{ServerAddress};
  uint32_t Tick = 100000;
  TDEXClient* Client = nullptr;
  TDEXNode* Node = nullptr;
  TFileCredentialStore NodeCredentials{TFolder::Combine(TFolder::GetDataPath(""), kCredentialFileName)};
  TCurlHttpClient NodeHttp;
};
