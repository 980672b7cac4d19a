#pragma once
// One user of the custodial web-user service: the e-mail and password given, the
// access token of the last log-in, the user's key store in the network's
// "webaccounts" folder, request builder and balances, the held reply of a
// registration in progress and the transfers whose replies wait for their block.
//
// Everything runs on the main thread, except the key thread of a throttled
// registration, which touches only the key store's pending key. The account
// joins that thread before it is freed, and answers every reply it still holds,
// so that nothing reaches a freed account.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Balances.Types.h"
#include "Blockchain.Types.h"
#include "Lib.Stream.h"
#include "Transaction.Types.h"

namespace Http {
class TResponse;
}
class IAppCore;
class ICredentialStore;
class IHttpClient;
class TAccountsCore;
class TBalancesCore;
class TBlockchain;
class TGenKeyThread;
class TQueriesCore;
class TTransactionCore;

using TWebClock = std::function<std::chrono::system_clock::time_point()>;

// What every web account of a service shares; borrowed, outliving the accounts.
struct TWebAccountContext {
  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  IAppCore& AppCore;              // sends the signed requests, formats amounts
  ICredentialStore& Credentials;  // protects the key files
  IHttpClient& HttpClient;
  std::function<TBytes()> KeyGenerator;  // a new private key
  TWebClock Now;
};

// Throttling of registrations and operations (the "webuser.limit_on" setting);
// true until a service reads its setting.
extern std::atomic<bool> WebLimitOn;
// 1 plus the registration key threads running now.
int32_t RegistrationCounter();

class TWebAccount {
 public:
  // One awaited transfer; WaitID is the API's "request_id".
  struct TWaitDataTransaction {
    int32_t WaitID = 0;
    TDataTokenTransfer Data;
    TUnixTime TimeTransaction{};
    TAmount Amount = 0;
    Http::TResponse* Response = nullptr;  // none once the server released it
    std::string Digest;                   // of the signed request (TExecutedRequests::DigestOf)
    std::string Hash;
    bool Aproofed = false;
  };

  // `genKeyThread` may be null (no pool); hours below 0 never expire.
  TWebAccount(TWebAccountContext& context, TGenKeyThread* genKeyThread, int32_t accessTime, int32_t lifeTime);
  // Stops the key thread, answers the replies still held.
  ~TWebAccount();
  TWebAccount(const TWebAccount&) = delete;
  TWebAccount& operator=(const TWebAccount&) = delete;

  void SetNetwork(const std::string& networkName, const std::string& dataPath);
  bool TimeExpired() const;
  bool NeedRelease() const;
  // Held replies or a running key thread: the account must stay.
  bool Busy() const;

  std::string Login(const std::string& email, const std::string& password, int32_t accountID);
  void New(Http::TResponse& response, const std::string& email, const std::string& password);
  int32_t Transfer(Http::TResponse& response, const std::string& symbol, const std::string& to,
                   long double amount);
  std::string TransferStatus(int32_t waitID) const;
  Balances::TTransactions GetListTransaction(const std::string& symbol, int32_t count);
  Balances::TBalances GetBalances();
  // Accepted; nothing to do for a web user.
  void Payment(int32_t, int32_t) {}
  // The account ID and its address text.
  std::pair<int32_t, std::string> GetUserInfo() const;
  TBytes GetPrivateKey() const;
  void Stake(const std::string& currency, int64_t delegateAccountID, int32_t months, long double amount);
  void UnStake(int64_t stakeID);
  static void ValidateTooManyRegistration();
  void ValidateOperationTime();
  void BlocksReceived();
  // The transfer whose request has `digest` will not be executed: its held
  // reply is answered with the refusal, and it is waited for no more.
  void RequestRefused(const std::string& digest, const std::string& refusal);

  const std::string& Email() const { return FEmail; }
  const std::string& AuthToken() const { return FAuthToken; }
  const std::vector<TWaitDataTransaction>& ListWait() const { return FListWait; }

 private:
  void SendSigned(const TBytes& request);
  void SendRegistration();
  void StartRegistrationKeyThread();
  void RegistrationKeyThread(const std::weak_ptr<TWebAccount*>& self);
  void OnRegistrationKeyReady();
  // Answers the held registration reply (if any) with `json`.
  void AnswerRegistration(const std::string& json);
  void AddWaitTransaction(Http::TResponse& response, const std::string& symbol, const TBytes& request);
  void CheckWaitTransactions();
  long double GetAvailableBalance(const std::string& symbol);
  void CheckFunds(const std::string& symbol, long double amount);
  void OnRegistrationResponseRelease();
  void OnTransferResponseRelease(Http::TResponse* response);
  bool ExpiredAfter(int32_t hours) const;

  TWebAccountContext& Context;
  TGenKeyThread* FGenKeyThread;
  std::unique_ptr<TAccountsCore> FAccountsCore;
  std::unique_ptr<TTransactionCore> FTransactionCore;
  std::unique_ptr<TBalancesCore> FBalancesCore;
  std::string FEmail;
  std::string FPassword;
  std::string FAuthToken;
  std::chrono::system_clock::time_point FCreateTime;
  std::optional<std::chrono::system_clock::time_point> FLastOperationTime;
  bool FWaitRegistration = false;
  bool FWaitAddress = false;
  int32_t FLifeTime;
  int32_t FAccessTime;
  Http::TResponse* FResponseRegistration = nullptr;
  std::vector<TWaitDataTransaction> FListWait;
  // The last transfer-chain block compared; none while nothing waits.
  std::optional<int64_t> FLastTransactionWait;
  int32_t FCounterWaitTransaction = 0;

  // The registration key thread and what it shares with the main thread.
  std::thread FKeyThread;
  std::mutex FTerminatedLock;
  std::condition_variable FTerminatedEvent;
  bool FTerminated = false;
  std::atomic<bool> FKeyThreadRunning = false;
  // Expires with the account, so that a key thread's queued end handler finds it gone.
  std::shared_ptr<TWebAccount*> FSelf;
};
