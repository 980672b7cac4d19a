/*
 * Logs in to a web service, reads the balances held there and asks it to credit them to the app's
 * current account. DoSwitchNetwork must set the addresses first; Auth then posts the log-in and,
 * if a second factor is wanted, Auth2fa repeats it with the code. The token this yields is what
 * StartImport sends along with the signed account ID. Requests run as queued operations whose
 * completions update the members and call the reports, unless EndSession has started a new session
 * meanwhile.
 */
#include "ImportToken.Core.h"

#include <nlohmann/json.hpp>

#include "App.Intf.h"
#include "Crypto.Base64.h"
#include "Lib.HttpClient.h"
#include "Lib.Types.h"

namespace {

constexpr char kLoginPath[] = "/api/v1/user/login";
constexpr char kSecondFactor[] = "is_2fa";

// Parsing without exceptions turns malformed text into a discarded value, which is not an object,
// so broken JSON, an empty body and a bare array all raise invalidText.
nlohmann::json ParseObject(const std::string& body, const char* invalidText) {
  nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
  if (!reply.is_object()) RaiseError(invalidText);
  return reply;
}

std::string TextMember(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only the JSON value true counts: a missing member, 1 or the string "true" is a refusal.
bool IsSuccess(const nlohmann::json& reply) {
  const auto found = reply.find("success");
  return found != reply.end() && found->is_boolean() && found->get<bool>();
}

long double NumberMember(const nlohmann::json& reply, const char* name) {
  const auto found = reply.find(name);
  if (found == reply.end() || !found->is_number()) RaiseError(std::string("invalid balance: ") + name);
  return found->get<long double>();
}

std::string FormField(const char* name, const std::string& value) {
  return std::string(name) + "=" + UrlEncode(value);
}

void RequireOK(const THttpAnswer& answer) {
  if (answer.Status != 200) RaiseError(std::to_string(answer.Status) + " " + answer.StatusText);
}

}  // namespace

// Three outcomes: the token, an empty string when the service wants a second factor, or an
// exception with the best text the answer offers. {"success":false,"error":"is_2fa"} gives the
// empty string, so a success without a token has to raise, or Auth would take it for a request for
// a code.
std::string ReadLoginReply(const std::string& body) {
  const nlohmann::json reply = ParseObject(body, "invalid log-in answer");
  if (IsSuccess(reply)) {
    std::string token = TextMember(reply, "token");
    if (token.empty()) RaiseError("invalid log-in answer");
    return token;
  }
  const std::string error = TextMember(reply, "error");
  if (error == kSecondFactor) return {};
  const std::string message = TextMember(reply, "message");
  if (!message.empty()) RaiseError(message);
  // A refusal without any text would show an empty message.
  RaiseError(error.empty() ? "invalid log-in answer" : error);
}

TImportTokenBalance ReadBalanceReply(const std::string& body) {
  const nlohmann::json reply = ParseObject(body, "invalid balance answer");
  return TImportTokenBalance{NumberMember(reply, "balance_personal"), NumberMember(reply, "balance_partner"),
                             NumberMember(reply, "balance_total")};
}

void ReadImportReply(const std::string& body) {
  const nlohmann::json reply = ParseObject(body, "invalid import answer");
  if (IsSuccess(reply)) return;
  const std::string message = TextMember(reply, "message");
  RaiseError(message.empty() ? "import refused" : message);
}

TImportTokenCore::TImportTokenCore(TImportTokenSettings settings, IAppCore& core, TImportTokenReports reports)
    : FSettings(std::move(settings)),
      FCore(core),
      FReports(std::move(reports)),
      FRequests(std::make_unique<TOperationQueue>(1)) {}

// Completions capture `this`, so the queue goes first, while the members they use still exist.
TImportTokenCore::~TImportTokenCore() { FRequests.reset(); }

void TImportTokenCore::DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) {
  // Cleared first, so a network without a suffix keeps no address of the previous one; requests
  // then raise "import service not configured" unless the configuration below names a path.
  FAuthPath.clear();
  FBalancePath.clear();
  FImportPath.clear();
  std::string suffix;
  if (networkName == "devnet" || networkName == "testnet") suffix = "testnet";
  if (networkName == "mainnet") suffix = "mainnet";
  if (!suffix.empty()) {
    const std::string& site = FSettings.WebAccount.BaseURL;
    FAuthPath = site + kLoginPath;
    FBalancePath = site + "/api/v1/finance/get-balance/" + suffix;
    FImportPath = site + "/api/v1/finance/credited/" + suffix;
  }
  if (!jsConfig.is_object()) return;
  const auto section = jsConfig.find("import");
  if (section == jsConfig.end() || !section->is_object()) return;
  // Each address is replaced on its own: a section with only "authpath" leaves the other two as
  // built above.
  for (auto [name, path] : {std::pair{"authpath", &FAuthPath}, std::pair{"balancepath", &FBalancePath},
                            std::pair{"importpath", &FImportPath}}) {
    const auto found = section->find(name);
    if (found != section->end() && found->is_string()) *path = found->get<std::string>();
  }
}

TCurlHttpClient TImportTokenCore::Client() const {
  TCurlHttpClient client;
  client.Protocols = "https";
  client.CAFile = FSettings.CAFile;
  client.TimeoutSeconds = kImportTimeoutSeconds;
  return client;
}

void TImportTokenCore::HandleFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    FCore.HandleException(e);
  }
}

// An exception from a report is passed to HandleFailure instead of leaving the completion that
// called it.
void TImportTokenCore::Report(const std::function<void()>& report) {
  if (!report) return;
  try {
    report();
  } catch (...) {
    HandleFailure(std::current_exception());
  }
}

void TImportTokenCore::Auth(const std::string& identity, const std::string& password,
                            const std::string& code) {
  // Tested before anything is changed, so a refused call leaves the running log-in's details
  // alone.
  if (RequestRunning()) RaiseError("log-in already running");
  FAuthEmail = identity;
  FAuthPassword = password;
  FTokenKey.clear();
  FBalance = {};
  FBalanceFailure = nullptr;
  if (FAuthPath.empty()) {
    FAuthPassword.clear();
    RaiseError("import service not configured");
  }
  const std::string& key = FSettings.WebAccount.ServiceKey;
  std::string form = FormField("api_key", key) + "&" + FormField("identity", identity) + "&" +
                     FormField("password", password);
  if (!code.empty()) form += "&" + FormField("code", code);
  struct TLogin {
    std::string Token;
    TImportTokenBalance Balance{};
    std::exception_ptr BalanceFailure;
  };
  // The work writes its results only to this shared block; the members change in the completion,
  // and only if the session is still the same.
  auto login = std::make_shared<TLogin>();
  FRequests->AddOperation(
      [client = Client(), authPath = FAuthPath, balancePath = FBalancePath, key, form,
       login](TOperation& op) mutable {
        client.PostStop = [&op] { return op.Terminated(); };
        const THttpAnswer answer = client.PostForm(authPath, form);
        RequireOK(answer);
        login->Token = ReadLoginReply(answer.Body);
        if (login->Token.empty()) return;
        // Read here, so that the balances step opens with them.
        try {
          if (balancePath.empty()) RaiseError("import service not configured");
          const THttpAnswer balance = client.PostForm(
              balancePath, FormField("api_key", key) + "&" + FormField("token", login->Token));
          if (balance.Status != 200) RaiseError(balance.Body);
          login->Balance = ReadBalanceReply(balance.Body);
        } catch (...) {
          // Kept rather than thrown: the log-in stands without balances, and GetBalance raises
          // this failure to its caller.
          login->BalanceFailure = std::current_exception();
        }
      },
      [this, login, session = FSession](TOperation& op) {
        if (session != FSession) return;
        // The password is kept only while the service waits for the second factor.
        if (!op.IsCompleted() || !login->Token.empty()) FAuthPassword.clear();
        if (!op.IsCompleted()) return HandleFailure(op.FException);
        if (login->Token.empty()) return Report(FReports.ShowImportQVX2fa);
        // Set before the report, so that a screen opened by it finds the token and balances in
        // place.
        FTokenKey = login->Token;
        FBalance = login->Balance;
        FBalanceFailure = login->BalanceFailure;
        Report(FReports.ShowImportQVX3);
      });
}

void TImportTokenCore::Auth2fa(const std::string& code) {
  if (code.empty()) RaiseError("empty code");
  if (FAuthEmail.empty()) RaiseError("no log-in awaits a code");
  // Copied because Auth takes references and writes to these same members. The whole log-in is
  // posted again, now with the code.
  const std::string identity = FAuthEmail, password = FAuthPassword;
  Auth(identity, password, code);
}

TImportTokenBalance TImportTokenCore::GetBalance() {
  if (FBalanceFailure) std::rethrow_exception(FBalanceFailure);
  return FBalance;
}

void TImportTokenCore::StartImport() {
  if (FImportPath.empty()) RaiseError("import service not configured");
  if (RequestRunning()) RaiseError("import already running");
  TBytes accountID(8);
  const int64_t id = FCore.GetAccountID();
  // The signed bytes are the account ID, lowest byte first: 258 becomes 02 01 00 00 00 00 00 00.
  for (size_t i = 0; i < accountID.size(); ++i) accountID[i] = uint8_t(uint64_t(id) >> (8 * i));
  const std::string form = FormField("api_key", FSettings.WebAccount.ServiceKey) + "&" +
                           FormField("token", FTokenKey) + "&" +
                           FormField("signdata", EncodeBase64Url(accountID)) + "&" +
                           FormField("sign", EncodeBase64Url(FCore.SignedData(accountID)));
  FRequests->AddOperation(
      [client = Client(), url = FImportPath, form](TOperation& op) mutable {
        client.PostStop = [&op] { return op.Terminated(); };
        const THttpAnswer answer = client.PostForm(url, form);
        RequireOK(answer);
        // A 200 status alone is not enough: the body must also report success, or the operation
        // fails and ShowImportQVX5 is not called.
        ReadImportReply(answer.Body);
      },
      [this, session = FSession](TOperation& op) {
        if (session != FSession) return;
        if (!op.IsCompleted()) return HandleFailure(op.FException);
        Report(FReports.ShowImportQVX5);
      });
}

void TImportTokenCore::EndSession() {
  // Completions compare the number they captured with this one, so one from an ended session
  // changes nothing.
  ++FSession;
  // A running request stops early; its completion never runs.
  FRequests->Cancel();
  FTokenKey.clear();
  FAuthEmail.clear();
  FAuthPassword.clear();
  FBalance = {};
  FBalanceFailure = nullptr;
}
