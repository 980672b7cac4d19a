#include "ImportToken.Core.h"

#include <nlohmann/json.hpp>

#include "App.Intf.h"
#include "Crypto.Base64.h"
#include "Lib.HttpClient.h"
#include "Lib.Types.h"

namespace {

constexpr char kLoginPath[] = "/api/v1/user/login";
constexpr char kSecondFactor[] = "is_2fa";

nlohmann::json ParseObject(const std::string& body, const char* invalidText) {
  nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
  if (!reply.is_object()) RaiseError(invalidText);
  return reply;
}

std::string TextMember(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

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
      FImport(std::make_unique<TOperationQueue>(1)) {}

TImportTokenCore::~TImportTokenCore() { FImport.reset(); }

void TImportTokenCore::DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) {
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

void TImportTokenCore::Auth(const std::string& identity, const std::string& password,
                            const std::string& code) {
  FAuthEmail = identity;
  FAuthPassword = password;
  FTokenKey.clear();
  // The password is kept only while the service waits for the second factor.
  bool keepPassword = false;
  const TDefer forget([&] {
    if (!keepPassword) FAuthPassword.clear();
  });
  if (FAuthPath.empty()) RaiseError("import service not configured");
  std::string form = FormField("api_key", FSettings.WebAccount.ServiceKey) + "&" +
                     FormField("identity", identity) + "&" + FormField("password", password);
  if (!code.empty()) form += "&" + FormField("code", code);
  const THttpAnswer answer = Client().PostForm(FAuthPath, form);
  RequireOK(answer);
  std::string token = ReadLoginReply(answer.Body);
  if (token.empty()) {
    keepPassword = true;
    if (FReports.ShowImportQVX2fa) FReports.ShowImportQVX2fa();
    return;
  }
  FTokenKey = std::move(token);
  if (FReports.ShowImportQVX3) FReports.ShowImportQVX3();
}

void TImportTokenCore::Auth2fa(const std::string& code) {
  if (code.empty()) RaiseError("empty code");
  const std::string identity = FAuthEmail, password = FAuthPassword;
  Auth(identity, password, code);
}

TImportTokenBalance TImportTokenCore::GetBalance() {
  if (FBalancePath.empty()) RaiseError("import service not configured");
  const THttpAnswer answer =
      Client().PostForm(FBalancePath, FormField("api_key", FSettings.WebAccount.ServiceKey) + "&" +
                                          FormField("token", FTokenKey));
  if (answer.Status != 200) RaiseError(answer.Body);
  return ReadBalanceReply(answer.Body);
}

void TImportTokenCore::StartImport() {
  if (FImportPath.empty()) RaiseError("import service not configured");
  if (ImportRunning()) RaiseError("import already running");
  TBytes accountID(8);
  const int64_t id = FCore.GetAccountID();
  for (size_t i = 0; i < accountID.size(); ++i) accountID[i] = uint8_t(uint64_t(id) >> (8 * i));
  const std::string form = FormField("api_key", FSettings.WebAccount.ServiceKey) + "&" +
                           FormField("token", FTokenKey) + "&" +
                           FormField("signdata", EncodeBase64Url(accountID)) + "&" +
                           FormField("sign", EncodeBase64Url(FCore.SignedData(accountID)));
  FImport->AddOperation(
      [client = Client(), url = FImportPath, form](TOperation& op) mutable {
        client.PostStop = [&op] { return op.Terminated(); };
        const THttpAnswer answer = client.PostForm(url, form);
        RequireOK(answer);
        ReadImportReply(answer.Body);
      },
      [this](TOperation& op) {
        if (!op.IsCompleted()) {
          try {
            std::rethrow_exception(op.FException);
          } catch (const std::exception& e) {
            FCore.HandleException(e);
          }
          return;
        }
        if (FReports.ShowImportQVX5) FReports.ShowImportQVX5();
      });
}
