/*
 * Carries one web user through registration, log-in and signed operations, and answers HTTP
 * replies that may stay held until the chain catches up. New gets a key from the pool or from its
 * own thread, sends the registration and leaves the response held; BlocksReceived later finds the
 * new account, logs it in, waits for its address and then answers. Transfer sends its request
 * first and files an entry, which CheckWaitTransactions matches with new transfer blocks or
 * RequestRefused removes. The main thread shares only the pending key, the termination flag and
 * the thread counters with the key thread.
 */
#include "WebApi.Account.h"

#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "Accounts.Core.h"
#include "Accounts.KeyPool.h"
#include "App.Intf.h"
#include "Balances.Core.h"
#include "Blockchain.Core.h"
#include "Blockchain.Transfer.h"
#include "Crypto.Address.h"
#include "Crypto.Hex.h"
#include "Lib.JSON.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "Lib.Utils.h"
#include "Queries.Core.h"
#include "Smartcontract.Executed.h"
#include "Transaction.Core.h"
#include "Transaction.Request.h"
#include "WebApi.HeldReply.h"
#include "WebApi.StakeDays.h"

// While false, ValidateTooManyRegistration and ValidateOperationTime let everything through.
std::atomic<bool> WebLimitOn = true;

namespace {

// Counts the key threads of all accounts in the process. The main thread raises it and each key
// thread lowers it, hence the atomic.
std::atomic<int32_t> GRegistrationThreads = 0;

// Inclusive: a stake of exactly 10 passes.
constexpr long double kMinimumStake = 10;
constexpr char kStakeCurrency[] = "QVX";
constexpr auto kOperationInterval = std::chrono::milliseconds(10000);
constexpr int kTokenBytes = 16;

void AccountAccessLog(const std::string& text) { WriteLog("webaccess", text); }

// 32 lower-case hexadecimal digits from the system's cryptographic source: a
// token is all a web user shows to move the user's funds.
std::string NewAccessToken() {
  TBytes random(kTokenBytes);
  // RAND_bytes returns 1 only on success. After any other result the buffer holds no random bytes
  // and must not become a token.
  Require(RAND_bytes(random.data(), kTokenBytes) == 1, "random source failed");
  return BytesToHex(random);
}

// Gives the client the number to ask TransferStatus about, for a transfer whose block has not been
// seen yet.
std::string TransferReply(int32_t waitID) {
  TJSON reply = TJSON::object();
  reply["request_id"] = waitID;
  reply["success"] = true;
  return JSONText(reply);
}

// Carries no account number or address: it closes a registration reply that is given up because a
// newer "create" replaces it or the account is destroyed.
std::string SuccessReply() {
  TJSON reply = TJSON::object();
  reply["success"] = true;
  return JSONText(reply);
}

// For failures that arise while a reply is held, when no caller is left to catch an exception.
std::string ErrorReply(const std::string& message) {
  TJSON reply = TJSON::object();
  reply["success"] = false;
  reply["error"] = message;
  return JSONText(reply);
}

// Kept from a sent transfer so that its block can be recognised later by token, amount and time.
struct TSentTransfer {
  TDataTokenTransfer Data;
  TUnixTime Time;
};

// What a signed token transfer carries, read back as the chain will see it.
TSentTransfer ReadSentTransfer(const TBytes& signedBytes) {
  const TRequest request = TRequest::FromBytes(TRequestSign::FromBytes(signedBytes).Request);
  return {TDataTokenTransfer::Parse(request.Params), request.TimeEvent};
}

}  // namespace

// With no key thread running this is 1, with one it is 2. Both the registration limit and the
// delay in RegistrationKeyThread build on that offset.
int32_t RegistrationCounter() { return 1 + GRegistrationThreads.load(); }

// FSelf owns just a pointer to this object, not the object itself. Resetting it therefore expires
// the weak references held by queued handlers.
TWebAccount::TWebAccount(TWebAccountContext& context, TGenKeyThread* genKeyThread, int32_t accessTime,
                         int32_t lifeTime)
    : Context(context),
      FGenKeyThread(genKeyThread),
      FAccountsCore(
          std::make_unique<TAccountsCore>(context.QueriesCore, context.Credentials, context.HttpClient)),
      FTransactionCore(std::make_unique<TTransactionCore>(context.Blockchain, context.QueriesCore)),
      FBalancesCore(std::make_unique<TBalancesCore>(context.Blockchain)),
      FCreateTime(context.Now()),
      FLifeTime(lifeTime),
      FAccessTime(accessTime),
      FSelf(std::make_shared<TWebAccount*>(this)) {}

// The order matters: FSelf goes first so that a handler still queued finds no account, then the
// thread is told to stop and joined, and only then are the held replies answered.
TWebAccount::~TWebAccount() {
  FSelf.reset();
  {
    // Set under the lock, or the notification could fall between the thread's check of the flag
    // and its sleep, and the join would wait out the whole delay.
    const std::lock_guard<std::mutex> guard(FTerminatedLock);
    FTerminated = true;
  }
  FTerminatedEvent.notify_all();
  if (FKeyThread.joinable()) FKeyThread.join();
  // Answered as if the server had released them, so that the clients get the
  // numbers they may still ask about and no response refers to this account.
  AnswerRegistration(SuccessReply());
  for (TWaitDataTransaction& entry : FListWait)
    if (entry.Response != nullptr)
      SendHeldReply(*std::exchange(entry.Response, nullptr), TransferReply(entry.WaitID));
}

void TWebAccount::SetNetwork(const std::string& networkName, const std::string& dataPath) {
  FAccountsCore->DoSwitchNetworkWeb(networkName, dataPath);
}

// The limit itself still counts as valid: with 1 hour from 10:00, 11:00:00 has not expired and any
// later moment has. With 0 hours the account expires as soon as the clock moves on.
bool TWebAccount::ExpiredAfter(int32_t hours) const {
  return hours >= 0 && Context.Now() > FCreateTime + std::chrono::hours(hours);
}

bool TWebAccount::TimeExpired() const { return ExpiredAfter(FAccessTime); }

bool TWebAccount::NeedRelease() const { return ExpiredAfter(FLifeTime); }

// The running flag counts on its own, because the client may have left while the key is still
// being made; destroying the account then would block in the join.
bool TWebAccount::Busy() const {
  return FResponseRegistration != nullptr || FKeyThreadRunning ||
         std::any_of(FListWait.begin(), FListWait.end(), [](const auto& e) { return e.Response != nullptr; });
}

void TWebAccount::SendSigned(const TBytes& request) { Context.AppCore.SendRequest(request); }

std::string TWebAccount::Login(const std::string& email, const std::string& password, int32_t accountID) {
  Require(!FWaitRegistration && !FWaitAddress, "waiting registration");
  // The password is checked before the key store signs out, so that a failed
  // log-in neither changes what this account holds nor signs its user out.
  TQueriesAccount& accounts = Context.QueriesCore.Account();
  // An accountID of 0 means "look it up by e-mail"; BlocksReceived passes the number it has just
  // found.
  const int32_t id = accountID != 0 ? accountID : accounts.GetByEmail(email).AccountID;
  Require(id != 0, "unknown account");
  Require(accounts.IsValidPassword(id, password), GetUIText(TUIText::WrongPassword));
  FAccountsCore->AuthLocalWeb(email, password, id);
  FEmail = email;
  FPassword = password;
  FBalancesCore->SetAccount(id);
  // Must follow AuthLocalWeb, which signs the key store in to the account whose key is read here.
  FTransactionCore->SetPrivateKey(id, FAccountsCore->GetPrivateKey());

  // Both limits run from the last log-in. With an access time of 1 and a life time of 3, a log-in
  // at 10:00 gives a token that expires after 11:00 and an account that may be released after
  // 13:00.
  FCreateTime = Context.Now();
  FAuthToken = NewAccessToken();

  FWaitAddress = false;
  // Without an address yet, one is requested from the chain, and BlocksReceived repeats this call
  // until it succeeds. Until then another Login is refused.
  if (!FAccountsCore->DoSetAddress()) {
    FWaitAddress = true;
    SendSigned(FTransactionCore->GetRequestSetAccountAddress(id, EncodeAccountAddress(id, 32)));
  }
  AccountAccessLog("Account " + std::to_string(id) + " login");
  return FAuthToken;
}

// The checks throw before the response is held, so their errors go back through the ordinary
// reply. After that the reply belongs to the registration, and its release handler clears the
// pointer if the connection ends first.
void TWebAccount::New(Http::TResponse& response, const std::string& email, const std::string& password) {
  // Once an account object has a password, a repeated "create" must bring the same one.
  Require(FPassword.empty() || FPassword == password, "wrong password");
  FEmail = email;
  FPassword = password;
  Require(email.find(' ') == std::string::npos && IsValidEmail(email), "wrong email");
  Require(!password.empty(), "empty password");
  Require(password.find(' ') == std::string::npos, "wrong password");
  Require(Context.QueriesCore.Account().GetByEmail(email).AccountID == 0, "duplicate account");

  // A repeated "create" supersedes the reply held for the earlier one.
  AnswerRegistration(SuccessReply());
  FResponseRegistration = &response;
  HoldReply(response, [this] { OnRegistrationResponseRelease(); });
  try {
    if (FGenKeyThread == nullptr) {
      StartRegistrationKeyThread();
    } else {
      TBytes key;
      // The pool hands out a ready key at once, so the request leaves within this call; an empty
      // pool refuses the registration instead of waiting.
      Require(FGenKeyThread->TryGetKey(key), "too many registrations");
      FAccountsCore->SetPrivateKey(key);
      SendRegistration();
    }
  } catch (...) {
    // The error reply must reach the client, and the response must not refer to
    // an account that the service may free.
    ReturnHeldReply(response);
    FResponseRegistration = nullptr;
    throw;
  }
}

void TWebAccount::StartRegistrationKeyThread() {
  // Assigning to a std::thread that is still joinable terminates the process, so the earlier
  // thread is joined first.
  if (FKeyThread.joinable()) FKeyThread.join();
  // Flag and counter are set before the thread starts, so that Busy sees it at once and the
  // thread's own delay already includes itself.
  FKeyThreadRunning = true;
  ++GRegistrationThreads;
  // The account's weak reference is taken here, on the main thread that also drops it.
  FKeyThread =
      std::thread([this, self = std::weak_ptr<TWebAccount*>(FSelf)] { RegistrationKeyThread(self); });
}

// A lone thread sees a counter of 2 and waits 2 * 2000 - 4000 = 0 ms; with a second one running
// the counter is 3 and the wait 2000 ms.
void TWebAccount::RegistrationKeyThread(const std::weak_ptr<TWebAccount*>& self) {
  // 2000 ms for every other registration key thread that runs.
  const auto wait = std::chrono::milliseconds(int64_t(RegistrationCounter()) * 2000 - 4000);
  bool terminated;
  {
    std::unique_lock<std::mutex> lock(FTerminatedLock);
    // Returns the flag's value: true as soon as the destructor sets it, false when the delay has
    // passed and the key may be made.
    terminated = FTerminatedEvent.wait_for(lock, wait, [this] { return FTerminated; });
  }
  if (!terminated) {
    try {
      FAccountsCore->SetPrivateKey(Context.KeyGenerator());
    } catch (...) {
      // SendRegistration then reports the missing key to the client.
    }
  }
  --GRegistrationThreads;
  FKeyThreadRunning = false;
  if (!terminated)
    Queue([self] {
      // Runs on the main thread, where the account is also destroyed, so a successful lock stays
      // valid for the whole call.
      if (const auto account = self.lock()) (*account)->OnRegistrationKeyReady();
    });
}

// Called from the main loop, so an exception has no caller to reach and becomes the held reply. If
// the client has left, the registration is still sent.
void TWebAccount::OnRegistrationKeyReady() {
  try {
    SendRegistration();
  } catch (const std::exception& e) {
    AnswerRegistration(ErrorReply(e.what()));
  }
}

// Account number 0 stands for the user who has none yet. FWaitRegistration is set only after
// sending, so a failure on the way leaves nothing to wait for.
void TWebAccount::SendRegistration() {
  FAccountsCore->SetCandidate(FEmail);
  FTransactionCore->SetPrivateKey(0, FAccountsCore->GetPrivateKey());
  SendSigned(FTransactionCore->GetRequestRegistrationLight(0, FAccountsCore->UserRandomKey(), FEmail,
                                                           FPassword, "", 1));
  FWaitRegistration = true;
  AccountAccessLog("Registration account " + FEmail);
}

// The pointer is cleared before sending, so one response cannot be answered twice.
void TWebAccount::AnswerRegistration(const std::string& json) {
  if (FResponseRegistration == nullptr) return;
  SendHeldReply(*std::exchange(FResponseRegistration, nullptr), json);
}

void TWebAccount::OnRegistrationResponseRelease() {
  // The connection is going away: nothing sent now reaches its client.
  FResponseRegistration = nullptr;
}

void TWebAccount::BlocksReceived() {
  if (FWaitRegistration) {
    const int32_t id = Context.QueriesCore.Account().GetByEmail(FEmail).AccountID;
    if (id != 0) {
      // Cleared before the call below, because Login refuses to run while a registration is
      // waiting.
      FWaitRegistration = false;
      try {
        Login(FEmail, FPassword, id);
      } catch (const std::exception& e) {
        AnswerRegistration(ErrorReply(e.what()));
      }
      // Registration hands out no token; the user gets one by logging in.
      FAuthToken.clear();
    }
  }
  if (FWaitAddress && FAccountsCore->DoSetAddress()) {
    FWaitAddress = false;
    FBalancesCore->DoSetAddress();
  }
  // Also when the registered account had its address at once.
  if (!FWaitRegistration && !FWaitAddress && FResponseRegistration != nullptr &&
      FAccountsCore->AccountID() != 0) {
    TJSON reply = TJSON::object();
    reply["success"] = true;
    reply["account_id"] = FAccountsCore->AccountID();
    reply["address"] = FAccountsCore->GetAddressText();
    AnswerRegistration(JSONText(reply));
  }
  CheckWaitTransactions();
}

// Symbols match without regard to ASCII case. An unknown symbol yields 0, so CheckFunds refuses
// any positive amount of it.
long double TWebAccount::GetAvailableBalance(const std::string& symbol) {
  FBalancesCore->Update();
  for (const Balances::TBalance& balance : FBalancesCore->Balances())
    if (SameTextAscii(balance.Symbol, symbol)) return balance.AvailableAmount;
  return 0;
}

void TWebAccount::CheckFunds(const std::string& symbol, long double amount) {
  Require(amount <= GetAvailableBalance(symbol), "insufficient funds");
}

int32_t TWebAccount::Transfer(Http::TResponse& response, const std::string& symbol, const std::string& to,
                              long double amount) {
  // Records the time before the funds are checked, so a transfer refused for lack of funds still
  // starts the 10-second interval.
  ValidateOperationTime();
  CheckFunds(symbol, amount);
  int32_t recipient = 0;
  // The recipient is an account number only if the whole text parses: "1234" is account 1234,
  // while "12ab" or a number too large for 32 bits is looked up as an address.
  const auto [end, error] = std::from_chars(to.data(), to.data() + to.size(), recipient);
  if (to.empty() || error != std::errc() || end != to.data() + to.size())
    recipient = Context.QueriesCore.Account().GetByAddress(to);
  const int32_t sender = FAccountsCore->AccountID();
  const TBytes request = FTransactionCore->GetRequestTransferToken(sender, FAccountsCore->UserRandomKey(),
                                                                   symbol, "", "", sender, recipient, amount);
  SendSigned(request);
  AccountAccessLog("Transfer " + Context.AppCore.FormatAmount(symbol, amount, true) + " from " +
                   std::to_string(sender) + " to " + std::to_string(recipient));
  // Raised before the entry is added, which takes its WaitID from this counter; the first transfer
  // gets 1.
  ++FCounterWaitTransaction;
  AddWaitTransaction(response, symbol, request);
  return FCounterWaitTransaction;
}

void TWebAccount::AddWaitTransaction(Http::TResponse& response, const std::string& symbol,
                                     const TBytes& request) {
  TWaitDataTransaction entry;
  entry.WaitID = FCounterWaitTransaction;
  const TSentTransfer sent = ReadSentTransfer(request);
  entry.Data = sent.Data;
  entry.TimeTransaction = sent.Time;
  // Converted to the form of the block's Delta, with which CheckWaitTransactions compares it.
  entry.Amount = Context.Blockchain.IcoChain()->GetBySymbol(symbol).Data.ToAmount(entry.Data.Amount);
  // Only the first waiting transfer sets the mark. Moving it forward for a later one could skip
  // blocks not yet compared with the earlier entries.
  if (!FLastTransactionWait) FLastTransactionWait = Context.Blockchain.TransferChain()->Count() - 1;
  entry.Response = &response;
  entry.Digest = TExecutedRequests::DigestOf(TRequestSign::FromBytes(request).Request);
  // The handler finds its entry by the response pointer, since entries move when the vector grows
  // or shrinks.
  HoldReply(response, [this, held = &response] { OnTransferResponseRelease(held); });
  FListWait.push_back(std::move(entry));
}

void TWebAccount::CheckWaitTransactions() {
  if (!FLastTransactionWait) return;
  if (FListWait.empty()) {
    // Forgetting the mark lets the next transfer start from the chain's end of that time, without
    // scanning the blocks in between.
    FLastTransactionWait.reset();
    return;
  }
  TTransferChain& chain = *Context.Blockchain.TransferChain();
  const int64_t count = chain.Count();
  // Visits only blocks added since the last call, newest first: with the mark at 99 and 102
  // blocks, these are 101 and 100.
  for (int64_t index = count - 1; index > *FLastTransactionWait; --index) {
    const TTransferChain::TBlock block = chain.Get(index);
    // Approved entries are passed over, so one entry is never matched with two blocks.
    const auto found = std::find_if(FListWait.begin(), FListWait.end(), [&](const TWaitDataTransaction& e) {
      return !e.Aproofed && e.Amount == block.Data.Delta && e.TimeTransaction == block.TimeEvent &&
             e.Data.FromTokenID == block.Data.Tkn[0].TokenID;
    });
    if (found == FListWait.end()) continue;
    found->Hash = block.PreviousHash.ToString();
    found->Aproofed = true;
    // An entry whose reply was held is answered and removed. One whose connection has gone stays,
    // with its hash, for TransferStatus.
    if (found->Response != nullptr) {
      TJSON reply = TJSON::object();
      reply["success"] = true;
      reply["hash"] = found->Hash;
      // Taken before the erase, which invalidates the iterator.
      Http::TResponse& held = *found->Response;
      FListWait.erase(found);
      SendHeldReply(held, JSONText(reply));
    }
  }
  // Moved only after the whole range has been compared.
  FLastTransactionWait = count - 1;
}

void TWebAccount::RequestRefused(const std::string& digest, const std::string& refusal) {
  const auto found = std::find_if(FListWait.begin(), FListWait.end(),
                                  [&](const TWaitDataTransaction& e) { return e.Digest == digest; });
  // A digest that belongs to none of this account's transfers is ignored.
  if (found == FListWait.end()) return;
  Http::TResponse* held = found->Response;
  FListWait.erase(found);
  if (held != nullptr) SendHeldReply(*held, ErrorReply(refusal));
}

void TWebAccount::OnTransferResponseRelease(Http::TResponse* response) {
  // The connection is going away: the entries stay for "transfer/status", and
  // nothing sent now would reach the client.
  for (TWaitDataTransaction& entry : FListWait)
    if (entry.Response == response) entry.Response = nullptr;
}

// An entry that was answered with its hash or refused is gone, so its number is reported as
// unknown, not as waiting.
std::string TWebAccount::TransferStatus(int32_t waitID) const {
  const auto found = std::find_if(FListWait.begin(), FListWait.end(),
                                  [waitID](const TWaitDataTransaction& e) { return e.WaitID == waitID; });
  Require(found != FListWait.end(), "Unknow request_id");
  Require(found->Aproofed, "Waiting for transaction");
  return found->Hash;
}

Balances::TTransactions TWebAccount::GetListTransaction(const std::string& symbol, int32_t count) {
  FBalancesCore->Update();
  return FBalancesCore->GetLastTransactions(symbol, count);
}

Balances::TBalances TWebAccount::GetBalances() {
  FBalancesCore->Update();
  return FBalancesCore->Balances();
}

std::pair<int32_t, std::string> TWebAccount::GetUserInfo() const {
  return {FAccountsCore->AccountID(), FAccountsCore->GetAddressText()};
}

TBytes TWebAccount::GetPrivateKey() const { return FAccountsCore->GetPrivateKey(); }

void TWebAccount::Stake(const std::string& currency, int64_t delegateAccountID, int32_t months,
                        long double amount) {
  Require(currency == kStakeCurrency, "invalid token");
  CheckFunds(currency, amount);
  Require(amount >= kMinimumStake,
          FormatUIText(TUIText::MinimumStake, {Context.AppCore.FormatAmount(currency, kMinimumStake, true)}));
  Require(months == 1 || months == 3 || months == 6 || months == 9 || months == 12, "invalid staking period");
  // Checked before the cast to 32 bits below, which would turn 4294967297 into account 1.
  Require(delegateAccountID >= INT32_MIN && delegateAccountID <= INT32_MAX, "invalid delegate account");
  const int32_t id = FAccountsCore->AccountID();
  // The period goes out as days counted from today's local date, not as months. No reply is held:
  // success means that the request was handed over, not that it was executed.
  SendSigned(FTransactionCore->GetRequestStakeToken(id, currency, amount, int32_t(delegateAccountID),
                                                    uint32_t(StakingDays(LocalDate(Context.Now()), months))));
  AccountAccessLog("Stake " + Context.AppCore.FormatAmount(currency, amount, true) + " from account " +
                   std::to_string(id) + " delegate to " + std::to_string(delegateAccountID));
}

void TWebAccount::UnStake(int64_t stakeID) {
  // Keeps the cast below from turning an oversized number into another stake's ID.
  Require(stakeID >= INT32_MIN && stakeID <= INT32_MAX, "wrong member stake_id");
  const int32_t id = FAccountsCore->AccountID();
  SendSigned(FTransactionCore->GetRequestUnstakeToken(id, int32_t(stakeID)));
  AccountAccessLog("UnStake ID " + std::to_string(stakeID) + " from account " + std::to_string(id));
}

void TWebAccount::ValidateTooManyRegistration() {
  // Below 2 means that no registration key thread runs in the whole process, whichever account
  // started it.
  if (WebLimitOn) Require(RegistrationCounter() < 2, "too many registrations");
}

void TWebAccount::ValidateOperationTime() {
  if (!WebLimitOn) return;
  const auto now = Context.Now();
  // Strictly later: after an operation at 12:00:00, one at exactly 12:00:10 is still refused. A
  // refused attempt does not record its time, so retrying does not lengthen the wait.
  Require(!FLastOperationTime || now > *FLastOperationTime + kOperationInterval, "too many operations");
  FLastOperationTime = now;
}
