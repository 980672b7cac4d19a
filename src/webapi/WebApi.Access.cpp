#include "WebApi.Access.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "Accounts.KeyFile.h"
#include "Blockchain.Core.h"
#include "Crypto.Base64.h"
#include "Crypto.RSA.h"
#include "Lib.Folders.h"
#include "Lib.JSON.h"
#include "Lib.Log.h"
#include "Lib.Text.h"
#include "Lib.Types.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Json.h"
#include "WebApi.Types.h"

namespace {

constexpr char kVersion[] = "1.10";
constexpr size_t kMaxMailLength = 40;
constexpr int32_t kDefaultTransferCount = 20;

void WebAccessLog(const std::string& text) { WriteLog("webaccess", text); }

// The request's members as the web front ends send them; a missing one reads
// "Value '<key>' not found".
const nlohmann::json& Member(const nlohmann::json& request, const char* key) {
  const auto found = request.find(key);
  Require(found != request.end() && !found->is_null(), std::string("Value '") + key + "' not found");
  return *found;
}

std::string Str(const nlohmann::json& request, const char* key) {
  const nlohmann::json& value = Member(request, key);
  Require(value.is_string(), std::string("wrong member ") + key);
  return value.get<std::string>();
}

std::string Str(const nlohmann::json& request, const char* key, const std::string& defaultValue) {
  return JsonHas(request, key) ? Str(request, key) : defaultValue;
}

int64_t Int64(const nlohmann::json& request, const char* key) {
  return JsonElementInt(Member(request, key), std::string("wrong member ") + key);
}

int32_t Int(const nlohmann::json& request, const char* key) {
  const int64_t value = Int64(request, key);
  Require(value >= INT32_MIN && value <= INT32_MAX, std::string("wrong member ") + key);
  return int32_t(value);
}

int32_t Int(const nlohmann::json& request, const char* key, int32_t defaultValue) {
  return JsonHas(request, key) ? Int(request, key) : defaultValue;
}

long double Float(const nlohmann::json& request, const char* key) {
  const nlohmann::json& value = Member(request, key);
  Require(value.is_number(), std::string("wrong member ") + key);
  return value.get<long double>();
}

int32_t ConfigInt(const nlohmann::json& config, const char* pointer, int32_t defaultValue) {
  const nlohmann::json::json_pointer path(pointer);
  if (!config.contains(path)) return defaultValue;
  const nlohmann::json& value = config.at(path);
  if (!value.is_number_integer()) return defaultValue;
  return int32_t(std::clamp<int64_t>(value.get<int64_t>(), INT32_MIN, INT32_MAX));
}

// The local date-time text "dd.mm.yyyy hh:nn:ss" of a date-time of the device's zone.
std::string LocalDateTimeText(TDateTime value) {
  constexpr double kUnixEpoch = 25569;  // 1970-01-01 as a date-time
  const time_t seconds = time_t(std::llround((value - kUnixEpoch) * 86400));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &parts);
  return text;
}

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fileName, ec);
}

}  // namespace

TWebAccessCore::TWebAccessCore(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                               ICredentialStore& credentials, IHttpClient& httpClient,
                               std::function<TBytes()> keyGenerator, TWebClock now)
    : FContext{blockchain,
               queriesCore,
               appCore,
               credentials,
               httpClient,
               keyGenerator ? std::move(keyGenerator) : std::function<TBytes()>(NewRSAKey),
               now ? std::move(now) : TWebClock([] { return std::chrono::system_clock::now(); })} {
  TokenAccessTimer.SetInterval(kReleaseExpiredIntervalMs);
  TokenAccessTimer.OnTimer = [this] { ReleaseExpired(); };
  TokenAccessTimer.SetEnabled(true);
}

TWebAccessCore::~TWebAccessCore() {
  // The accounts borrow the pool.
  FAccounts.clear();
  StopKeyPool();
}

void TWebAccessCore::StopKeyPool() {
  if (FGenKeyThread) FGenKeyThread->Stop();
  FGenKeyThread.reset();
}

namespace {

// The "webuser.*" settings of a configuration.
struct TWebUserSettings {
  bool WebAccess = false, LimitOn = true, PrivateKeyAccess = false;
  int32_t LifeTime = 3, AccessTime = 1, KeyPoolSize = 20;
};

TWebUserSettings ReadWebUserSettings(const nlohmann::json& jsConfig) {
  TWebUserSettings s;
  s.WebAccess = GetConfigBool(jsConfig, "webuser.enabled", s.WebAccess);
  s.LimitOn = GetConfigBool(jsConfig, "webuser.limit_on", s.LimitOn);
  s.PrivateKeyAccess = GetConfigBool(jsConfig, "webuser.rw_pkey", s.PrivateKeyAccess);
  s.LifeTime = ConfigInt(jsConfig, "/webuser/life_time_hours", s.LifeTime);
  s.AccessTime = ConfigInt(jsConfig, "/webuser/access_time_hours", s.AccessTime);
  s.KeyPoolSize = ConfigInt(jsConfig, "/webuser/key_pool_size", s.KeyPoolSize);
  return s;
}

}  // namespace

void IWebAccessCore::CheckConfig(const nlohmann::json& jsConfig) {
  if (!jsConfig.is_null()) ReadWebUserSettings(jsConfig);
}

void TWebAccessCore::DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                                     const nlohmann::json& jsConfig) {
  FWebAccess = false;
  FBlocksReceived = false;
  FPrivateKeyAccess = false;
  if (!jsConfig.is_null()) {
    const TWebUserSettings settings = ReadWebUserSettings(jsConfig);
    FWebAccess = settings.WebAccess;
    WebLimitOn = settings.LimitOn;
    FPrivateKeyAccess = settings.PrivateKeyAccess;
    FLifeTime = settings.LifeTime;
    FAccessTime = settings.AccessTime;
    FKeyPoolSize = settings.KeyPoolSize;
  }
  FNetworkName = networkName;
  FDataPath = netDataPath;
  FAccountsPath = TFolder::Combine(netDataPath, "webaccounts");
  FAccounts.clear();
  StopKeyPool();
  if (FWebAccess && !WebLimitOn)
    FGenKeyThread = std::make_unique<TGenKeyThread>(FKeyPoolSize, FContext.KeyGenerator);
}

void TWebAccessCore::BlocksReceived() {
  FBlocksReceived = true;
  for (const auto& account : FAccounts) {
    try {
      account->BlocksReceived();
    } catch (const std::exception& e) {
      // One account's failure must not keep the others' replies waiting.
      WebAccessLog(std::string("blocks received: ") + e.what());
    }
  }
}

void TWebAccessCore::RequestRefused(const std::string& digest, const std::string& refusal) {
  for (const auto& account : FAccounts) account->RequestRefused(digest, refusal);
}

void TWebAccessCore::ReleaseExpired() {
  std::erase_if(FAccounts, [](const auto& account) { return account->NeedRelease() && !account->Busy(); });
}

TWebAccount& TWebAccessCore::FindByToken(const std::string& token) {
  const auto found = std::find_if(FAccounts.begin(), FAccounts.end(), [&](const auto& account) {
    return !token.empty() && account->AuthToken() == token;
  });
  Require(found != FAccounts.end(), "not authorized");
  Require(!(*found)->TimeExpired(), "the token has expired, please log in again");
  return **found;
}

std::unique_ptr<TWebAccount> TWebAccessCore::NewWebAccount() {
  auto account = std::make_unique<TWebAccount>(FContext, FGenKeyThread.get(), FAccessTime, FLifeTime);
  account->SetNetwork(FNetworkName, FDataPath);
  return account;
}

void TWebAccessCore::CreateAccount(const std::string& mail, const std::string& pass,
                                   Http::TResponse& response) {
  TWebAccount::ValidateTooManyRegistration();
  const auto found = std::find_if(FAccounts.begin(), FAccounts.end(), [&](const auto& account) {
    return account->AuthToken().empty() && account->Email() == mail;
  });
  if (found != FAccounts.end()) return (*found)->New(response, mail, pass);
  auto account = NewWebAccount();
  account->New(response, mail, pass);
  FAccounts.push_back(std::move(account));
}

std::string TWebAccessCore::LoginAccount(const std::string& mail, const std::string& pass) {
  const auto found = std::find_if(FAccounts.begin(), FAccounts.end(),
                                  [&](const auto& account) { return account->Email() == mail; });
  if (found != FAccounts.end()) return (*found)->Login(mail, pass, 0);
  auto account = NewWebAccount();
  std::string token = account->Login(mail, pass, 0);
  FAccounts.push_back(std::move(account));
  return token;
}

void TWebAccessCore::ImportKey(const std::string& privateKeyText, TJSON& reply) {
  const TBytes key = Base64ToBytes(privateKeyText);
  TBytes publicKey;
  try {
    publicKey = RSAPublicKeyOf(key);
  } catch (const std::exception&) {
    publicKey.clear();
  }
  Require(!publicKey.empty(), "");
  const Queries::TAccount account = FContext.QueriesCore.Account().GetByPublicKey(publicKey);
  Require(account.AccountID != 0 && account.PublicKey == TPublicKey::Create(publicKey), "account not found");
  ForcePrivateDirectories(FAccountsPath);
  const std::string keyFile = TFolder::Combine(FAccountsPath, std::to_string(account.AccountID));
  Require(!FileExists(keyFile), "account already exist");
  WriteKeyFile(keyFile, key, FContext.Credentials);
  reply["success"] = true;
  reply["id"] = account.AccountID;
  reply["mail"] = account.Email;
  reply["address"] = account.Address;
}

std::string TWebAccessCore::DoMethod(const std::string& method, const std::string& body,
                                     Http::TResponse& response) {
  Require(FBlocksReceived, "waiting data...");
  Require(FWebAccess, "web access disabled");
  CheckJSONDepth(body);
  const nlohmann::json request = ParseJsonObject(body);
  TJSON reply = TJSON::object();

  if (method == "version") {
    reply["success"] = true;
    reply["version"] = kVersion;
  } else if (method == "create") {
    const std::string mail = Str(request, "mail");
    const std::string pass = Str(request, "pass");
    // Counted as the front ends count characters: in UTF-16 code units.
    Require(Utf8ToUtf16(mail).size() <= kMaxMailLength, "login length must be no more than 40");
    CreateAccount(mail, pass, response);
  } else if (method == "login") {
    const std::string mail = Str(request, "mail");
    const std::string pass = Str(request, "pass");
    const std::string token = LoginAccount(mail, pass);
    reply["success"] = true;
    reply["auth"] = token;
  } else if (method == "info") {
    const auto [id, address] = FindByToken(Str(request, "auth")).GetUserInfo();
    reply["account_id"] = id;
    reply["address"] = address;
  } else if (method == "pkey/export" && FPrivateKeyAccess) {
    TWebAccount& account = FindByToken(Str(request, "auth"));
    reply["success"] = true;
    reply["private_key"] = EncodeBase64(account.GetPrivateKey(), false);
  } else if (method == "pkey/import" && FPrivateKeyAccess) {
    ImportKey(Str(request, "private_key"), reply);
  } else if (method == "transfer") {
    TWebAccount& account = FindByToken(Str(request, "auth"));
    const std::string symbol = Str(request, "symbol");
    const long double amount = Float(request, "amount");
    const std::string to = Str(request, "to");
    account.Transfer(response, symbol, to, amount);
  } else if (method == "transfer/status") {
    TWebAccount& account = FindByToken(Str(request, "auth"));
    const std::string hash = account.TransferStatus(Int(request, "request_id"));
    reply["success"] = true;
    reply["hash"] = hash;
  } else if (method == "transfer/view") {
    TWebAccount& account = FindByToken(Str(request, "auth"));
    const Balances::TTransactions list =
        account.GetListTransaction(Str(request, "symbol", ""), Int(request, "count", kDefaultTransferCount));
    reply["success"] = true;
    TJSON& transfers = AddJSONArray(reply, "transfers");
    for (const Balances::TTransaction& transaction : list) {
      TJSON& item = AddJSONObject(transfers);
      item["index"] = transaction.Index;
      item["amount"] = double(transaction.Amount);
      item["date"] = LocalDateTimeText(transaction.Date);
      item["address"] = transaction.Address;
      item["hash"] = transaction.Hash;
    }
  } else if (method == "balance") {
    TWebAccount& account = FindByToken(Str(request, "auth"));
    const std::string symbol = Str(request, "symbol", "");
    const auto [id, address] = account.GetUserInfo();
    reply["success"] = true;
    reply["account_id"] = id;
    reply["address"] = address;
    TJSON& balances = AddJSONArray(reply, "balances");
    for (const Balances::TBalance& balance : account.GetBalances()) {
      if (!symbol.empty() && !SameTextAscii(balance.Symbol, symbol)) continue;
      TJSON& item = AddJSONObject(balances);
      item["symbol"] = balance.Symbol;
      item["balance"] = double(balance.Amount);
    }
  } else if (method == "pay") {
    FindByToken(Str(request, "auth")).Payment(Int(request, "id"), Int(request, "status"));
  } else if (method == "staking/stake") {
    TWebAccount& account = FindByToken(Str(request, "token"));
    const std::string currency = Str(request, "currency");
    const long double amount = Float(request, "amount");
    const int64_t delegate = Int64(request, "delegate_account_id");
    const int32_t months = Int(request, "stake_months");
    account.Stake(currency, delegate, months, amount);
    reply["success"] = true;
  } else if (method == "staking/unstake") {
    TWebAccount& account = FindByToken(Str(request, "token"));
    account.UnStake(Int64(request, "stake_id"));
    reply["success"] = true;
  } else if (method == "pkey/check") {
    const int32_t id = Int(request, "id");
    reply["success"] = true;
    reply["exists"] = FileExists(TFolder::Combine(FAccountsPath, std::to_string(id)));
  } else {
    RaiseError("unknown method '" + method + "'");
  }
  return JSONText(reply);
}
