/*
 * Drives the token import core through log-in, optional second factor, balance read and signed
 * import against a local HTTPS server with prepared answers. Auth and StartImport only start a
 * request; the outcome arrives while the test runs the main loop, as a step name pushed to Steps
 * or as a text kept in Core.Handled. A typical test therefore sets the answer, starts the call,
 * runs the loop until one of those lists grows, and then checks the requests the server recorded.
 * Calls refused up front raise at once and send nothing.
 */
#include "ImportToken.Core.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppCoreDouble.h"
#include "ChainTestSupport.h"
#include "Crypto.Base64.h"
#include "HttpsTestServer.h"
#include "Lib.HttpClient.h"
#include "Lib.MainLoop.h"
#include "Lib.PlainMainLoop.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr char kLogin[] = "/api/v1/user/login";
constexpr char kBalance[] = "/api/v1/finance/get-balance/testnet";
constexpr char kImport[] = "/api/v1/finance/credited/testnet";
constexpr char kApiKey[] = "K3r3iBnwVllFeybeii37";

// The logged-in account 1, signing with a key of the test; exceptions handed
// to the core are kept.
class TImportCore : public TAppCoreDouble {
 public:
  // A 1024-bit RSA key makes signatures of 128 bytes. The key is owned here and freed in the
  // destructor.
  TImportCore() : FKey(EVP_RSA_gen(1024)) {}
  ~TImportCore() override { EVP_PKEY_free(FKey); }
  int64_t GetAccountID() override { return 1; }
  TBytes SignedData(const TBytes& bytes) override {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t size = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, FKey);
    // With a null buffer this call only reports the largest size a signature can take. The second
    // call signs and sets size to the length written, to which the result is then cut.
    EVP_DigestSign(ctx, nullptr, &size, bytes.data(), bytes.size());
    TBytes sign(size);
    EVP_DigestSign(ctx, sign.data(), &size, bytes.data(), bytes.size());
    EVP_MD_CTX_free(ctx);
    sign.resize(size);
    return sign;
  }
  bool Verifies(const TBytes& data, const TBytes& sign) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, FKey);
    // OpenSSL returns 1 for a match, 0 for a mismatch and may return a negative value for an
    // error, so only 1 counts as verified.
    const bool ok = EVP_DigestVerify(ctx, sign.data(), sign.size(), data.data(), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
  }
  void HandleException(const std::exception& e) override { Handled.push_back(e.what()); }
  std::vector<std::string> Handled;

 private:
  EVP_PKEY* FKey;
};

// The form body as name/value pairs in their order.
std::vector<std::pair<std::string, std::string>> Form(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t at = 0;
  // The last field sets at to size + 1, which ends the loop: "a=1&b=2" has 7 characters, and at
  // goes 0, 4, 8. An empty body still gives one pair of empty strings.
  while (at <= body.size()) {
    const size_t end = std::min(body.find('&', at), body.size());
    const std::string field = body.substr(at, end - at);
    // Without "=" the position is npos, and npos + 1 wraps to 0, so the whole field becomes both
    // name and value.
    const size_t equals = field.find('=');
    std::string value = field.substr(equals + 1);
    // Stepping past each decoded character keeps it from being decoded twice: "%2526" becomes
    // "%26", not "&". A "+" stays as it is, so a space sent that way would show up in a
    // comparison.
    for (size_t i = 0; (i = value.find('%', i)) != std::string::npos; ++i)
      value.replace(i, 3, 1, char(std::stoi(value.substr(i + 1, 2), nullptr, 16)));
    fields.emplace_back(field.substr(0, equals), value);
    at = end + 1;
  }
  return fields;
}

// The fixture of the import tests. Import's report callbacks write to Steps through this, so a
// test reads the steps shown as a list of names in their order.
class ImportTokenTest : public ::testing::Test {
 protected:
  ImportTokenTest()
      : Server(Folder.Path() + "/ca.pem"),
        Import(
            TImportTokenSettings{{Server.BaseURL(), kApiKey}, Folder.Path() + "/ca.pem"}, Core,
            TImportTokenReports{[this] { Steps.push_back("2fa"); }, [this] { Steps.push_back("balances"); },
                                [this] { Steps.push_back("done"); }}) {
    Import.DoSwitchNetwork("testnet", nullptr);
  }

  // Searches from the newest request back, so a repeated log-in gives its latest form. A path
  // never requested gives an empty list, on which at() throws instead of reading past the end.
  std::vector<std::pair<std::string, std::string>> LastForm(const std::string& path) const {
    const auto seen = Server.Seen();
    for (auto request = seen.rbegin(); request != seen.rend(); ++request)
      if (request->Path == path) return Form(request->Body);
    return {};
  }
  // Logs in and waits until the service answered (a step or a failure).
  void LogIn(const std::string& identity, const std::string& password) {
    // Both counts are taken before Auth, since the wait is for growth and earlier entries may
    // remain. A failed ASSERT leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    const size_t steps = Steps.size(), handled = Core.Handled.size();
    Import.Auth(identity, password, "");
    ASSERT_TRUE(Loop.RunUntil([&] { return Steps.size() > steps || Core.Handled.size() > handled; }, 10s));
  }
  int RequestsTo(const std::string& path) const {
    int count = 0;
    for (const auto& request : Server.Seen()) count += request.Path == path;
    return count;
  }

  // The order matters: Server needs Folder's path, and Import needs Server's address and Core.
  // Import is last, so it is destroyed first, while Core and the Steps its callbacks write to
  // still exist.
  TPlainMainLoop Loop;
  TTempFolder Folder{"import"};
  THttpsTestServer Server;
  TImportCore Core;
  std::vector<std::string> Steps;
  TImportTokenCore Import;
};

using TForm = std::vector<std::pair<std::string, std::string>>;

TEST_F(ImportTokenTest, LogInSendsTheFormInOrderAndShowsTheBalancesOnceRead) {
  Server.SetAnswer(kLogin, {200, "OK", R"({"success":true,"token":"t0k"})"});
  Server.SetAnswer(kBalance,
                   {200, "OK", R"({"balance_personal":1.25,"balance_partner":2,"balance_total":3.25})"});
  // The password holds "&" and "=", which would split the form into wrong fields if they were sent
  // unescaped.
  ASSERT_NO_FATAL_FAILURE(LogIn("me@example.com", "p&ss=word"));
  EXPECT_EQ(LastForm(kLogin),
            (TForm{{"api_key", kApiKey}, {"identity", "me@example.com"}, {"password", "p&ss=word"}}));
  EXPECT_EQ(Server.Seen().at(0).Header("Content-Type"), "application/x-www-form-urlencoded");
  // The single step shows that the balances step opens by itself after the log-in, with no second
  // factor asked.
  EXPECT_EQ(Steps, std::vector<std::string>{"balances"});
  EXPECT_EQ(LastForm(kBalance), (TForm{{"api_key", kApiKey}, {"token", "t0k"}}));

  // The balances step takes what was read; nothing more is sent.
  const TImportTokenBalance balance = Import.GetBalance();
  EXPECT_EQ(Server.Requests(), 2);
  // 1.25 and 3.25 are exact in binary, so the values can be compared without a tolerance.
  EXPECT_EQ(balance.PersBalance, 1.25L);
  EXPECT_EQ(balance.ParthBalance, 2);
  EXPECT_EQ(balance.TotalBalance, 3.25L);
}

TEST_F(ImportTokenTest, ASecondFactorIsAskedForAndSentWithTheSameIdentity) {
  Server.SetAnswer(kLogin, {200, "OK", R"({"success":false,"error":"is_2fa"})"});
  Server.SetAnswer(kBalance, {200, "OK", R"({"balance_personal":0,"balance_partner":0,"balance_total":0})"});
  ASSERT_NO_FATAL_FAILURE(LogIn("me@example.com", "secret"));
  EXPECT_EQ(Steps, std::vector<std::string>{"2fa"});
  // The answer carried no token, so no balance may be read yet.
  EXPECT_EQ(RequestsTo(kBalance), 0);

  // An empty code is refused inside the call, so the count of log-ins stays at 1.
  EXPECT_EQ(MessageOf([&] { Import.Auth2fa(""); }), "empty code");
  EXPECT_EQ(RequestsTo(kLogin), 1);

  Server.SetAnswer(kLogin, {200, "OK", R"({"success":true,"token":"t"})"});
  Import.Auth2fa("123456");
  // Steps still holds "2fa" from the first answer, so the new step makes the size 2.
  ASSERT_TRUE(Loop.RunUntil([&] { return Steps.size() == 2; }, 10s));
  EXPECT_EQ(
      LastForm(kLogin),
      (TForm{
          {"api_key", kApiKey}, {"identity", "me@example.com"}, {"password", "secret"}, {"code", "123456"}}));
  EXPECT_EQ(Steps, (std::vector<std::string>{"2fa", "balances"}));

  // The password is gone once a log-in ended otherwise than asking for a code.
  Import.Auth2fa("654321");
  ASSERT_TRUE(Loop.RunUntil([&] { return Steps.size() == 3; }, 10s));
  // Index 2 is the password, after api_key and identity. The server still accepts the log-in, so
  // only the empty value sent shows that the password was dropped.
  EXPECT_EQ(LastForm(kLogin).at(2), (std::pair<std::string, std::string>{"password", ""}));
}

// The message wins over the error, the error stands in when there is no message, and a fixed text
// covers answers with neither. A failed status is reported as its code and reason.
TEST_F(ImportTokenTest, RefusedLogInsReachTheCoresHandlerWithTheServicesText) {
  const struct {
    const char* Case;
    int Status;
    std::string Body, Message;
  } cases[] = {
      {"message", 200, R"({"success":false,"error":"bad","message":"Wrong password"})", "Wrong password"},
      {"error without message", 200, R"({"success":false,"error":"user_blocked"})", "user_blocked"},
      {"no text at all", 200, R"({"success":false})", "invalid log-in answer"},
      {"success without token", 200, R"({"success":true})", "invalid log-in answer"},
      {"not JSON", 200, "<html>", "invalid log-in answer"},
      {"status", 503, "", "503 Unavailable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Server.SetAnswer(kLogin, {c.Status, c.Status == 200 ? "OK" : "Unavailable", c.Body});
    Core.Handled.clear();
    ASSERT_NO_FATAL_FAILURE(LogIn("me", "pw"));
    EXPECT_EQ(Core.Handled, std::vector<std::string>{c.Message});
    // The next case logs in again, and a log-in is refused while another runs, so the request must
    // have ended first.
    EXPECT_TRUE(Loop.RunUntil([&] { return !Import.RequestRunning(); }, 10s));
  }
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(RequestsTo(kBalance), 0);
}

// The balances step still opens; it then raises the failure of the read.
TEST_F(ImportTokenTest, BalanceFailuresRaiseTheReplyOrTheMissingMember) {
  // A failed status raises the reply's body unchanged. In a 200 reply a number sent as a string is
  // not accepted, and the message names the member at fault.
  const struct {
    THttpsTestServer::TAnswer Answer;
    std::string Message;
  } cases[] = {
      {{401, "Unauthorized", R"({"name":"Unauthorized","message":"token expired"})"},
       R"({"name":"Unauthorized","message":"token expired"})"},
      {{200, "OK", R"({"balance_personal":1,"balance_partner":"2","balance_total":3})"},
       "invalid balance: balance_partner"},
  };
  Server.SetAnswer(kLogin, {200, "OK", R"({"success":true,"token":"t0k"})"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    Steps.clear();
    Server.SetAnswer(kBalance, c.Answer);
    ASSERT_NO_FATAL_FAILURE(LogIn("me", "pw"));
    EXPECT_EQ(Steps, std::vector<std::string>{"balances"});
    EXPECT_EQ(MessageOf([&] { Import.GetBalance(); }), c.Message);
    // The failure is kept for GetBalance and is not reported to the core's handler as well.
    EXPECT_TRUE(Core.Handled.empty());
  }
}

TEST_F(ImportTokenTest, TheImportSignsTheAccountIDAndShowsTheEnd) {
  Server.SetAnswer(kLogin, {200, "OK", R"({"success":true,"token":"t0k"})"});
  Server.SetAnswer(kBalance, {200, "OK", R"({"balance_personal":0,"balance_partner":0,"balance_total":0})"});
  ASSERT_NO_FATAL_FAILURE(LogIn("me", "pw"));
  Server.SetAnswer(kImport, {200, "OK", R"({"success":true})"});
  Import.StartImport();
  ASSERT_TRUE(Loop.RunUntil([&] { return Steps.size() == 2; }, 10s));
  EXPECT_EQ(Steps.back(), "done");
  const TForm form = LastForm(kImport);
  ASSERT_EQ(form.size(), 4u);
  EXPECT_EQ(form[0], (std::pair<std::string, std::string>{"api_key", kApiKey}));
  EXPECT_EQ(form[1], (std::pair<std::string, std::string>{"token", "t0k"}));
  // Account ID 1 is sent as eight little-endian bytes, 01 and seven zeros. Their Base64 is
  // "AQAAAAAAAAA=", here without the padding, which leaves 11 characters.
  EXPECT_EQ(form[2], (std::pair<std::string, std::string>{"signdata", "AQAAAAAAAAA"}));
  EXPECT_EQ(form[3].first, "sign");
  // Form has already undone the percent escapes, so this shows that the text itself uses the
  // URL-safe alphabet without padding.
  EXPECT_EQ(form[3].second.find_first_of("+/="), std::string::npos);
  // The signature covers the eight raw bytes of the ID, not their Base64 text.
  EXPECT_TRUE(Core.Verifies(TBytes{1, 0, 0, 0, 0, 0, 0, 0}, DecodeBase64(form[3].second)));
  EXPECT_TRUE(Core.Handled.empty());
}

// There is no log-in here: StartImport sends its request without one, and the service's answer
// decides the outcome.
TEST_F(ImportTokenTest, ImportFailuresReachTheCoresHandler) {
  const struct {
    int Status;
    std::string Body, Message;
  } cases[] = {
      {200, R"({"success":false,"message":"already credited"})", "already credited"},
      {500, "", "500 Failed"},
      {200, "[]", "invalid import answer"},
  };
  for (const auto& c : cases) {
    Core.Handled.clear();
    Server.SetAnswer(kImport, {c.Status, c.Status == 200 ? "OK" : "Failed", c.Body});
    Import.StartImport();
    ASSERT_TRUE(Loop.RunUntil([&] { return !Core.Handled.empty(); }, 10s));
    EXPECT_EQ(Core.Handled, std::vector<std::string>{c.Message});
    EXPECT_TRUE(Loop.RunUntil([&] { return !Import.RequestRunning(); }, 10s));
  }
  EXPECT_TRUE(Steps.empty());
}

TEST_F(ImportTokenTest, ASecondImportWhileOneRunsIsRefused) {
  Server.SetAnswer(kImport, {200, "OK", R"({"success":true})", 1, 100ms});
  Import.StartImport();
  // The loop has not run since the first call, so that import is still open. The refusal is raised
  // to the caller and does not disturb the running import, which still reports its end.
  EXPECT_EQ(MessageOf([&] { Import.StartImport(); }), "import already running");
  ASSERT_TRUE(Loop.RunUntil([&] { return !Steps.empty(); }, 10s));
  EXPECT_EQ(RequestsTo(kImport), 1);
}

// The account's session ends while the web account is still answering the
// log-in: its answer opens nothing, and neither its token nor the password
// waiting for a second factor is left for the next account's import.
TEST_F(ImportTokenTest, AnEndedSessionDropsItsAnswerAndForgetsTheWebAccount) {
  std::promise<void> release;
  // The handler keeps its own copy of the shared future, and shared ownership of the counter,
  // because the server outlives this test's local variables.
  const std::shared_future<void> released = release.get_future().share();
  // The first log-in is held until released; later ones ask for a second factor.
  auto logins = std::make_shared<std::atomic<int>>(0);
  Server.SetHandler(kLogin, [released, logins](const THttpsTestServer::TRequest&) {
    // fetch_add returns the count before the increase, so the first log-in sees 0 and goes on to
    // wait.
    if (logins->fetch_add(1) > 0)
      return THttpsTestServer::TAnswer{200, "OK", R"({"success":false,"error":"is_2fa"})"};
    released.wait();
    return THttpsTestServer::TAnswer{200, "OK", R"({"success":true,"token":"t0kOfA"})"};
  });
  Server.SetAnswer(kBalance, {200, "OK", R"({"balance_personal":7,"balance_partner":0,"balance_total":7})"});
  Import.Auth("a@example.com", "passOfA", "");
  // The session must end only after the log-in has reached the server; otherwise no answer would
  // be under way to drop.
  EXPECT_TRUE(Loop.RunUntil([&] { return Server.Requests() >= 1; }, 10s));
  Import.EndSession();
  release.set_value();
  ASSERT_TRUE(Loop.RunUntil([&] { return !Import.RequestRunning(); }, 10s));
  // Runs anything still queued after the request ended, so that a late report would be caught by
  // the checks below.
  Loop.ProcessMessages();
  EXPECT_TRUE(Steps.empty()) << "the balances step of the account before";
  EXPECT_TRUE(Core.Handled.empty());
  // The server would have answered 7, so 0 shows that no balance was read with the dropped token.
  EXPECT_EQ(Import.GetBalance().TotalBalance, 0);

  Server.SetAnswer(kImport, {200, "OK", R"({"success":true})"});
  Import.StartImport();
  ASSERT_TRUE(Loop.RunUntil([&] { return !Import.RequestRunning(); }, 10s));
  EXPECT_EQ(LastForm(kImport).at(1), (std::pair<std::string, std::string>{"token", ""}));

  // A second factor asked for and abandoned: the password goes with the session.
  Steps.clear();
  // This is the second log-in the handler sees, so it asks for a code.
  ASSERT_NO_FATAL_FAILURE(LogIn("a@example.com", "passOfA"));
  EXPECT_EQ(Steps, std::vector<std::string>{"2fa"});
  Import.EndSession();
  const int sent = RequestsTo(kLogin);
  EXPECT_EQ(MessageOf([&] { Import.Auth2fa("123456"); }), "no log-in awaits a code");
  EXPECT_EQ(RequestsTo(kLogin), sent);
}

TEST_F(ImportTokenTest, EndpointsFollowTheNetworkAndItsConfiguration) {
  const std::string site = Server.BaseURL();
  Import.DoSwitchNetwork("mainnet", nullptr);
  EXPECT_EQ(Import.AuthPath(), site + kLogin);
  EXPECT_EQ(Import.BalancePath(), site + "/api/v1/finance/get-balance/mainnet");
  EXPECT_EQ(Import.ImportPath(), site + "/api/v1/finance/credited/mainnet");
  // The configuration replaces only the addresses it names and ignores the unknown member "x"; the
  // others keep the network's defaults.
  Import.DoSwitchNetwork("devnet",
                         nlohmann::json{{"import", {{"balancepath", "https://other/b"}, {"x", 1}}}});
  EXPECT_EQ(Import.AuthPath(), site + kLogin);
  EXPECT_EQ(Import.BalancePath(), "https://other/b");
  // The default import address of devnet is the one ending in "testnet".
  EXPECT_EQ(Import.ImportPath(), site + kImport);

  // A network without built-in addresses has none until its configuration names them, and both
  // calls raise before anything is sent.
  Import.DoSwitchNetwork("mynet", nullptr);
  EXPECT_EQ(MessageOf([&] { Import.Auth("me", "pw", ""); }), "import service not configured");
  EXPECT_EQ(MessageOf([&] { Import.StartImport(); }), "import service not configured");
  EXPECT_EQ(Server.Requests(), 0);
  Import.DoSwitchNetwork("mynet", nlohmann::json{{"import", {{"authpath", site + kLogin}}}});
  EXPECT_EQ(Import.AuthPath(), site + kLogin);
  EXPECT_EQ(Import.ImportPath(), "");
  // Without a balance address the log-in still opens the balances step, which
  // then raises.
  Server.SetAnswer(kLogin, {200, "OK", R"({"success":true,"token":"t0k"})"});
  ASSERT_NO_FATAL_FAILURE(LogIn("me", "pw"));
  EXPECT_EQ(Steps, std::vector<std::string>{"balances"});
  EXPECT_EQ(MessageOf([&] { Import.GetBalance(); }), "import service not configured");
  // The one request is the log-in; the missing balance address was noticed without sending
  // anything.
  EXPECT_EQ(Server.Requests(), 1);
}

// The web account answering after 2 s: the main thread goes on meanwhile (a
// call queued after the log-in runs before its answer), a second log-in is
// refused, and a refusal then reaches the core's handler with its message.
TEST_F(ImportTokenTest, TheMainThreadIsFreeWhileTheWebAccountAnswers) {
  Server.SetHandler(kLogin, [](const THttpsTestServer::TRequest&) {
    std::this_thread::sleep_for(2s);
    return THttpsTestServer::TAnswer{200, "OK",
                                     R"({"success":false,"error":"x","message":"Wrong password"})"};
  });
  // Queued calls run inside the loop on this thread, so the list needs no lock.
  std::vector<std::string> order;
  Core.Handled.clear();
  Import.Auth("me", "pw", "");
  EXPECT_EQ(MessageOf([&] { Import.Auth("me", "pw", ""); }), "log-in already running");
  ForceQueue([&] { order.push_back("queued call"); });
  ASSERT_TRUE(Loop.RunUntil([&] { return !Core.Handled.empty(); }, 20s));
  order.push_back("answer");
  EXPECT_EQ(order, (std::vector<std::string>{"queued call", "answer"}));
  EXPECT_EQ(Core.Handled, std::vector<std::string>{"Wrong password"});
  EXPECT_EQ(RequestsTo(kLogin), 1);
}

TEST_F(ImportTokenTest, DestructionStopsARunningImportWithoutReporting) {
  Server.SetAnswer(kImport, {200, "OK", std::string(200, ' '), 1, 200ms});
  auto import = std::make_unique<TImportTokenCore>(
      TImportTokenSettings{{Server.BaseURL(), kApiKey}, Folder.Path() + "/ca.pem"}, Core,
      TImportTokenReports{});
  import->DoSwitchNetwork("testnet", nullptr);
  import->StartImport();
  while (Server.Requests() < 1) std::this_thread::sleep_for(5ms);
  // The clock starts once the import has reached the server, so the time measured is that of
  // giving up a request under way.
  const auto start = std::chrono::steady_clock::now();
  import.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // Runs whatever the import queued before it was destroyed; a late failure would then appear in
  // Handled.
  Loop.ProcessMessages();
  EXPECT_TRUE(Core.Handled.empty());
}

}  // namespace
