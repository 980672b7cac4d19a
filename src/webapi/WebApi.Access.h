#pragma once
// The custodial web-user service of one network ("/api/user/<method>"): web
// users register, log in for an access token and then transfer, read balances
// and transfers, stake and unstake; the node keeps their keys, enciphered, in
// "webaccounts" of the network's folder and signs for them. Transfer and
// registration replies may be held until their block arrives.
//
// Main thread only; the key-pair pool and registration key threads run beside it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Accounts.KeyPool.h"
#include "Lib.JSON.h"
#include "Lib.Timer.h"
#include "WebApi.Account.h"
#include "WebApi.Intf.h"

// How often web accounts past their life time are dropped.
constexpr uint32_t kReleaseExpiredIntervalMs = 300000;

class TWebAccessCore : public IWebAccessCore {
 public:
  // Borrows all five, which must outlive the service. `keyGenerator` makes the
  // private keys of registrations; `now` is the clock of tokens and throttling.
  // The process's main loop must be installed (the release timer runs on it).
  TWebAccessCore(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                 ICredentialStore& credentials, IHttpClient& httpClient,
                 std::function<TBytes()> keyGenerator = nullptr, TWebClock now = nullptr);
  ~TWebAccessCore() override;
  TWebAccessCore(const TWebAccessCore&) = delete;
  TWebAccessCore& operator=(const TWebAccessCore&) = delete;

  // Reads the "webuser.*" settings (a null `jsConfig`: no configuration), drops
  // every web account of the old network and restarts the key-pair pool.
  void DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                       const nlohmann::json& jsConfig) override;
  void BlocksReceived() override;
  void RequestRefused(const std::string& digest, const std::string& refusal) override;
  std::string DoMethod(const std::string& method, const std::string& body,
                       Http::TResponse& response) override;
  // Drops the web accounts whose life time is over, unless they still hold replies.
  void ReleaseExpired();

  const std::vector<std::unique_ptr<TWebAccount>>& Accounts() const { return FAccounts; }
  TGenKeyThread* GenKeyThread() const { return FGenKeyThread.get(); }
  const std::string& AccountsPath() const { return FAccountsPath; }

 private:
  TWebAccount& FindByToken(const std::string& token);
  void CreateAccount(const std::string& mail, const std::string& pass, Http::TResponse& response);
  std::string LoginAccount(const std::string& mail, const std::string& pass);
  void ImportKey(const std::string& privateKeyText, TJSON& reply);
  std::unique_ptr<TWebAccount> NewWebAccount();
  void StopKeyPool();

  TWebAccountContext FContext;
  TTimer TokenAccessTimer;
  std::vector<std::unique_ptr<TWebAccount>> FAccounts;
  std::string FNetworkName;
  std::string FDataPath;
  std::string FAccountsPath;
  bool FWebAccess = false;
  bool FPrivateKeyAccess = false;
  bool FBlocksReceived = false;
  int32_t FLifeTime = 3;
  int32_t FAccessTime = 1;
  int32_t FKeyPoolSize = 20;
  std::unique_ptr<TGenKeyThread> FGenKeyThread;
};
