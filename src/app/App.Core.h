#pragma once
// TAppCore: the one implementation of IAppCore. It owns every service, starts
// them in a fixed order, moves them from network to network, turns every
// exception into what the user sees, keeps the one action that waits for the
// chain and fans each batch of received blocks out to the services.
//
// Everything runs on the main thread (the process's main loop); the core
// takes no lock of its own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.Intf.h"
#include "App.Services.h"
#include "App.Stopwatch.h"
#include "Lib.MainLoop.h"
#include "Lib.Timer.h"

class IHttpClient;
class ICredentialStore;
class TAccountsCore;
class TBalancesCore;
class TBlockchain;
class TContractCore;
class TNetRating;
class TQueriesCore;
class TTransactionCore;
class TValuesStorage;

// Requests sent and not yet seen in the chain.
enum class TWaitData : uint8_t {
  WaitRegistration = 1,
  WaitSetAddress = 2,
  WaitSetKey = 4,
};

// Questions of the confirmation dialogs, answered through ConfirmResult.
enum : int32_t {
  kConfirmNftForge = 95,
  kConfirmNftBurn = 96,
  kConfirmNftGetCoins = 97,
  kConfirmCloudExchange = 145,
};

// The built-in networks, offered first.
constexpr char kTestNet[] = "testnet";
constexpr char kDevNet[] = "devnet";
// File of the networks folder naming the network last switched to.
constexpr char kUseFileName[] = "use";

class TAppCore : public IAppCore {
 public:
  // Installs the core's exception hook, prepares the uptime timer and finds the
  // networks folder in the per-user data folder. Every factory must be set.
  explicit TAppCore(TAppServiceFactories factories);
  ~TAppCore() override;
  TAppCore(const TAppCore&) = delete;
  TAppCore& operator=(const TAppCore&) = delete;

  // The scheme and host of the block explorer; the site address by default.
  std::string ExplorerHost;

  void Start() override;
  void Shutdown() override;
  void DoCorrupted(const std::string& text) override;
  void HandleException(const std::exception& e) override;
  void DoException(const std::string& text) override;
  void DoSwitchNetwork(const std::string& name) override;
  void StartWork() override;
  void ConfirmResult(bool confirmed, int32_t code) override;
  void Logout() override;
  void SetAccount(const std::string& name) override;
  void UpdateWallets() override;
  void OpenTokenSite(const std::string& symbol, long double amount) override;
  void DoSignInto(const std::string& name, const std::string& password) override;
  void UpdateBalances() override;
  void UpdatePayments() override;
  void StartUpdate(bool force, bool silent) override;
  void DropConnections() override;
  void BlocksReceived() override;
  void Unzip(const std::string& dataPath) override;
  void DoDownload() override;
  void SetConnected(bool connected, const std::string& serverAddress) override;
  void DoSetConnected(bool connected) override;
  void SetBindAddress(const std::string& localIP, const std::string& externalIP) override;
  void SelectOtherNetwork() override {}
  void Terminate() override;
  void Noop() override {}
  std::string GetExplorerURL(const std::string& path) override;
  std::vector<std::string> GetNetworks() override;
  bool IsConnected() override { return FConnected; }
  void SendRequest(const TBytes& request) override;

  const std::string& DataPath() const { return FDataPath; }
  const std::string& NetDataPath() const { return FNetDataPath; }
  const std::string& Network() const { return FNetwork; }
  bool NetworkSwitched() const { return FNetworkSwitched; }
  // Empty before Start and after a fatal networking error.
  INetExchange* NetExchange() const { return FNetExchange.get(); }
  TBlockchain* Blockchain() const { return FBlockchain.get(); }
  TAccountsCore* AccountsCore() const { return FAccountsCore.get(); }

 protected:
  // The confirmation procedures, stored by the commands that ask.
  TThreadProcedure FNftForgeConfirmationProc;
  TThreadProcedure FNftBurnConfirmationProc;
  TThreadProcedure FExchangeConfirmProc;
  std::string FNftFeeSymbol;
  long double FNftCommissionTotal = 0;
  bool FExchangeWait = false;
  bool FBlocksReceived = false;
  TThreadProcedure FAfterBlocksReceivedProc;
  uint8_t FWaitData = 0;

  // Runs `proc` now when the chain has delivered its first blocks since the
  // last switch; otherwise keeps it (replacing the one kept) and shows the
  // waiting screen.
  void RunWhenChainReady(TThreadProcedure proc);

 private:
  void UptimeTick();
  // The text of the networks folder's "use" file; empty when absent or "devnet".
  std::string ReadSavedNetwork() const;
  // The configuration of `name` (null when it has none), checked as a switch
  // requires before anything changes.
  nlohmann::json ReadNetworkConfig(const std::string& name) const;
  void SwitchServices(const std::string& name, const nlohmann::json& jsConfig);
  void AutoLogin();
  void DoPanic(const std::string& text);
  // Frees the networking facade and reports the node offline.
  void StopNetworking();
  void PushWalletBalances();
  bool HasWait(TWaitData flag) const { return FWaitData & static_cast<uint8_t>(flag); }
  void ClearWait(TWaitData flag) { FWaitData &= ~static_cast<uint8_t>(flag); }
  INetExchange& Net();

  TAppServiceFactories FFactories;

  std::string FDataPath;
  std::string FNetDataPath;
  std::string FNetwork;
  bool FNetworkSwitched = false;
  bool FConnected = false;
  bool FShowDisconnected = false;
  bool FShowCloudDisconnected = false;
  std::string FUnlockPassword;
  TTimer FUptimeTimer;
  TStopwatch FUptime;
  std::string FAutoLoginName;
  std::string FAutoLoginPassword;
  std::vector<std::string> MapSymbols;
  std::vector<int64_t> MapFiles;
  int64_t ContractsChainCount = 0;
  int64_t IcoDetailChainCount = 0;
  int64_t IcoChainCount = 0;

  std::unique_ptr<ICredentialStore> FCredentials;
  std::unique_ptr<IHttpClient> FHttpClient;

  std::unique_ptr<TBlockchain> FBlockchain;
  std::unique_ptr<TContractCore> ContractCore;
  std::unique_ptr<TTransactionCore> TransactionCore;
  std::unique_ptr<IWebApiCore> WebApiCore;
  std::unique_ptr<INetExchange> FNetExchange;
  std::unique_ptr<TNetRating> NetRating;
  std::unique_ptr<TQueriesCore> QueriesCore;
  std::unique_ptr<TAccountsCore> FAccountsCore;
  std::unique_ptr<TBalancesCore> BalancesCore;
  std::unique_ptr<IUpdateCore> UpdateCore;
  std::unique_ptr<IStorageCore> StorageCore;
  std::unique_ptr<IChatCore> ChatCore;
  std::unique_ptr<IStockCore> StockCore;
  std::unique_ptr<ICloudCore> CloudCore;
  std::unique_ptr<TValuesStorage> ValuesStorage;
  std::unique_ptr<IImportTokenCore> ImportTokenCore;
  std::unique_ptr<INewsCore> NewsCore;
  std::unique_ptr<IRoyaltyTask> RoyaltyTask;
  std::unique_ptr<IContractsResultCore> ContractsResultCore;
  std::unique_ptr<INftCore> NftCore;
  std::unique_ptr<IWebAccessCore> WebAccessCore;
  std::unique_ptr<IDEXNode> FDEXNode;
  std::unique_ptr<IDEXClient> DEXClient;
  std::unique_ptr<IDataWebhook> DataWebhook;
  std::unique_ptr<IStakingCore> StakingCore;
  std::unique_ptr<IWalletClient> WalletClient;
  // Request builders of the other local accounts that own contracts.
  std::map<int64_t, std::unique_ptr<TTransactionCore>> TransactionCores;
};
