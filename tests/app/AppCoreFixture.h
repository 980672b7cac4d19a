#pragma once
// A headless application core on a temporary data folder: the plain main loop,
// a recording user interface and recording services around the real chain
// database, queries, accounts and balances.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "App.Core.h"
#include "AppDoubles.h"
#include "ChainTestSupport.h"
#include "Lib.Log.h"
#include "Lib.PlainMainLoop.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

// Opens the protected parts of the core to the tests.
class TTestAppCore : public TAppCore {
 public:
  using TAppCore::TAppCore;
  // The long-lived flows.
  using TAppCore::FAddTokenRun;
  using TAppCore::FCloudExchange;
  using TAppCore::FConfirmations;
  using TAppCore::FNftCreation;
  using TAppCore::FRegistrationWait;
  using TAppCore::FSigningKey;
  using TAppCore::RegistrationTimedOut;
  using TAppCore::RunWhenChainReady;
  using TAppCore::SendAddTokenBatch;
  // The free space the core sees; the volume's own when negative.
  int64_t DiskFreeKb = -1;
  int64_t GetDiskFreeSpace() override { return DiskFreeKb >= 0 ? DiskFreeKb : TAppCore::GetDiskFreeSpace(); }
};

class TAppCoreFixture : public ::testing::Test {
 protected:
  TAppCoreFixture() {
    SetUI(&FUI);
    FCore = std::make_shared<TTestAppCore>(MakeRecordingFactories(FDoubles));
    SetAppCore(FCore);
  }
  ~TAppCoreFixture() override {
    SetAppCore(nullptr);
    FCore.reset();
    SetUI(nullptr);
    SetLogFolder("");
  }

  std::string NetworksPath() const { return FCore->DataPath(); }
  std::string NetworkFile(const std::string& name) const { return NetworksPath() + "/" + name; }
  void WriteFile(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = NetworkFile(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string ReadUse() const {
    std::ifstream file(NetworkFile("use"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  bool UseExists() const { return std::filesystem::exists(NetworkFile("use")); }
  // Starts the core on a first run and switches it to `network`.
  void StartOn(const std::string& network) {
    FCore->Start();
    FCore->DoSwitchNetwork(network);
    FLog.Clear();
  }

  TTempFolder FTemp{"zt_app"};
  // The data folder, and the user's shared folders the accounts touch.
  TScopedEnv FDataHome{"XDG_DATA_HOME", FTemp.Path()};
  TScopedEnv FHome{"HOME", FTemp.File("home")};
  TScopedEnv FConfigHome{"XDG_CONFIG_HOME", FTemp.File("home/.config")};
  TPlainMainLoop FLoop;
  TCallLog FLog;
  TRecordingUI FUI{FLog};
  TAppDoubles FDoubles{FLog};
  std::shared_ptr<TTestAppCore> FCore;
};
