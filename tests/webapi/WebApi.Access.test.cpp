/*
 * Drives the web-user service through its method calls, with a test ledger in place of the chain
 * and an application core that records requests instead of sending them. A call either answers at
 * once, throws its error, or suspends its response until a later block or refusal settles it. The
 * tests therefore play the chain's part: they write the expected record into the ledger and then
 * call BlocksReceived, which makes the service look for it. Time comes from a variable that the
 * tests move. The last test runs the same path through a real HTTP connection.
 */
#include "WebApi.Access.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>

#include "Accounts.KeyFile.h"
#include "ChainTestSupport.h"
#include "Crypto.Base64.h"
#include "Crypto.RSA.h"
#include "HTTPServerTestSupport.h"
#include "LedgerFixture.h"
#include "Lib.HTTPContent.h"
#include "Lib.HttpClient.h"
#include "Lib.MainLoop.h"
#include "Lib.PlainMainLoop.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "Smartcontract.Executed.h"
#include "TempFolder.h"
#include "Transaction.Request.h"
#include "Transaction.Types.Nft.h"
#include "WebAccessStub.h"
#include "WebApi.Core.h"

namespace {

using namespace std::chrono_literals;

// A fixed secret shared by the fixture and the service, so that a key file written by one can be
// read by the other.
class TSecret : public ICredentialStore {
 public:
  std::string KeyFileSecret() override { return std::string(64, 'a'); }
};

// Keeps the bytes of each request in order. Nothing reaches the ledger from here, so a transfer
// stays unconfirmed until a test writes it.
class TSendingAppCore : public TAppCoreDouble {
 public:
  void SendRequest(const TBytes& request) override { Sent.push_back(request); }
  std::string FormatAmount(const std::string& symbol, long double amount, bool) override {
    return JSONFloatText(double(amount)) + " " + symbol;
  }
  std::vector<TBytes> Sent;
};

// A connection's response: records what it sent.
struct THeldResponse {
  // The callback holds this object's address, so the object has to stay where it was built for as
  // long as the response may be answered. A later answer replaces the text in Sent.
  THeldResponse()
      : Response([this](Http::TResponse& r) { Sent = std::string(r.Content.begin(), r.Content.end()); }) {}
  Http::TResponse Response;
  std::string Sent;
};

// One key for the whole run. It is both the key Dave is registered with and what the service's key
// generator returns, so key files, registrations and public keys in the ledger agree.
const TBytes& DaveKey() {
  static const TBytes key = NewRSAKey();
  return key;
}

// Gives each test a ledger with Dave in it, holding 50.00 ABC and 20.00 QVX, and a service that
// has not been switched to a network yet. A test calls Switch first, then WriteDaveKey, and then
// LoginDave if it needs a signed-in user.
class WebAccess : public testing::Test, public TLedgerFixture {
 protected:
  WebAccess() {
    SetMainLoop(&Loop);
    BuildHistory();
    Dave = Register("dave@example.com", "dave-password", "", AsText(RSAPublicKeyOf(DaveKey())));
    ChangeAddress(Dave, "DaveAddress00000000000000000000D");
    DaveAbc = NewHolding(Dave, History.Abc, "DaveAbcHolding");
    Transfer(History.AliceAbc, DaveAbc, 5000);  // 50.00 ABC
    Qvx = CreateToken(History.Alice, "QVX", "Staked Coin", 100000, 2, 0);
    const int64_t aliceQvx = NewHolding(History.Alice, Qvx, "AliceQvxHolding");
    // Fills Alice's holding first, as the next transfer takes Dave's 2000 units from it.
    Transfer(0, aliceQvx, 100000);
    Transfer(aliceQvx, NewHolding(Dave, Qvx, "DaveQvxHolding"), 2000);  // 20.00 QVX
  }
  ~WebAccess() override {
    // The service goes first, while the main loop, the ledger and the response are still there:
    // dropping an account can answer a reply it holds. WebLimitOn outlives the fixture, so it is
    // put back for the next test.
    Core.reset();
    SetMainLoop(nullptr);
    WebLimitOn = true;
  }

  static std::string AsText(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

  // Puts the settings under "webuser" and then reports blocks, without which calls are answered
  // with "waiting data...". Switching again drops the web accounts of the earlier switch.
  void Switch(const std::string& settings) {
    Core->DoSwitchNetwork("devnet", NetFolder.Path(),
                          nlohmann::json::parse("{\"webuser\":" + settings + "}"));
    Core->BlocksReceived();
  }
  std::string Call(const std::string& method, const std::string& body) {
    // Uses the fixture's one response, so a test that needs two replies held at a time passes its
    // own THeldResponse to DoMethod.
    return Core->DoMethod(method, body, Response.Response);
  }
  std::string Fails(const std::string& method, const std::string& body) {
    return MessageOf([&] { Call(method, body); });
  }
  // Stores Dave's key where the service looks for it, in a file named by the account number. Dave
  // is registered in the ledger directly, so no registration has left a key for him.
  void WriteDaveKey() {
    ForceDirectories(NetFolder / "webaccounts");
    WriteKeyFile(NetFolder / ("webaccounts/" + std::to_string(Dave)), DaveKey(), Secret);
  }
  std::string LoginDave() {
    const auto reply =
        nlohmann::json::parse(Call("login", R"({"mail":"dave@example.com","pass":"dave-password"})"));
    return reply.at("auth").get<std::string>();
  }
  // The block of the first awaited transfer, as the server would write it.
  void ConfirmTransfer(int64_t to, TAmount amount) {
    // Sets the ledger's clock from the transaction time of the awaited transfer, so that the
    // record written next can be matched to it. Both lists are read without a check: an account
    // must be signed in and have a transfer waiting.
    Time.Data = Core->Accounts().front()->ListWait().front().TimeTransaction.Data - 1;
    Transfer(DaveAbc, to, amount);
  }

  TPlainMainLoop Loop;
  TTempFolder NetFolder;
  TQueriesCore Queries{Db};
  TSendingAppCore App;
  TSecret Secret;
  TCurlHttpClient Http;
  // The service reads this through a callback, so adding to it ages tokens and throttles without
  // any waiting.
  std::chrono::system_clock::time_point Now = std::chrono::system_clock::now();
  // Declared after everything it is built from, since members are initialised in the order of
  // declaration.
  std::unique_ptr<TWebAccessCore> Core = std::make_unique<TWebAccessCore>(
      Db, Queries, App, Secret, Http, [] { return DaveKey(); }, [this] { return Now; });
  THeldResponse Response;
  int64_t Dave = 0, DaveAbc = 0, Qvx = 0;
};

TEST_F(WebAccess, GatesEveryMethodThenDispatches) {
  // Not done through Switch, which would also report blocks and so hide the state before the first
  // of them.
  Core->DoSwitchNetwork("devnet", NetFolder.Path(), nlohmann::json::parse(R"({"webuser":{"enabled":true}})"));
  EXPECT_EQ(Fails("version", "{}"), "waiting data...");
  Core->BlocksReceived();
  Switch(R"({"enabled":false})");
  EXPECT_EQ(Fails("version", "{}"), "web access disabled");
  Switch(R"({"enabled":true})");
  EXPECT_EQ(Call("version", "{}"), R"({"success":true,"version":"1.10"})");

  struct TCase {
    std::string Method, Body, Error;
  };
  // The pair of 41 and 40 letters shows the order of the checks: the length is looked at first,
  // and a text that passes it is then refused as an e-mail. The last case has "auth" where staking
  // expects "token", so the parameter is missing and the user is not even looked up.
  const TCase cases[] = {
      {"foo", "{}", "unknown method 'foo'"},
      {"Version", "{}", "unknown method 'Version'"},
      {"pkey/export", R"({"auth":"x"})", "unknown method 'pkey/export'"},  // webuser.rw_pkey off
      {"login", R"({"mail":"dave@example.com"})", "Value 'pass' not found"},
      {"login", "[1]", "wrong JSON"},
      {"login", std::string(5000, '[') + std::string(5000, ']'), "JSON nested too deeply"},
      {"create", R"({"mail":")" + std::string(41, 'a') + R"(","pass":"p"})",
       "login length must be no more than 40"},
      {"create", R"({"mail":")" + std::string(40, 'a') + R"(","pass":"p"})", "wrong email"},
      {"pay", R"({"auth":"0123456789abcdef0123456789abcdef","id":1,"status":1})", "not authorized"},
      {"info", R"({"auth":""})", "not authorized"},
      {"staking/stake", R"({"auth":"x"})", "Value 'token' not found"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Fails(c.Method, c.Body), c.Error) << c.Method << " " << c.Body;
}

TEST_F(WebAccess, TokensAreRandomHexAndExpire) {
  Switch(R"({"enabled":true})");
  WriteDaveKey();
  const std::string first = LoginDave();
  // A second log-in replaces the token of the first, which is refused from then on.
  const std::string second = LoginDave();
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
  EXPECT_NE(first, second);
  EXPECT_EQ(Fails("info", R"({"auth":")" + first + "\"}"), "not authorized");
  const std::string auth = R"({"auth":")" + second + "\"";
  EXPECT_EQ(Call("info", auth + "}"),
            R"({"account_id":)" + std::to_string(Dave) + R"(,"address":"DaveAddress00000000000000000000D"})");
  EXPECT_EQ(Call("pay", auth + R"(,"id":1,"status":2})"), "{}");

  // A failed log-in for the same e-mail leaves the signed-in user as it was.
  EXPECT_NE(Fails("login", R"({"mail":"dave@example.com","pass":"guess"})"), "");
  EXPECT_EQ(Core->Accounts().front()->AuthToken(), second);
  EXPECT_NO_THROW(Call("balance", auth + "}"));

  // The token's hour runs from the log-in, not from the last use: the call at 59 minutes succeeds,
  // yet at 61 minutes the token has expired. Logging in again is enough to go on.
  Now += 59min;
  EXPECT_NO_THROW(Call("info", auth + "}"));
  Now += 2min;
  EXPECT_EQ(Fails("info", auth + "}"), "the token has expired, please log in again");
  const std::string third = LoginDave();
  EXPECT_NO_THROW(Call("info", R"({"auth":")" + third + "\"}"));

  // Past its life time the whole web account is dropped, not just its token.
  Now += 4h;
  Core->ReleaseExpired();
  EXPECT_TRUE(Core->Accounts().empty());
}

TEST_F(WebAccess, NegativeHoursNeverExpire) {
  // A negative number of hours turns off both limits, the one on the token and the one on the
  // account.
  Switch(R"({"enabled":true,"life_time_hours":-1,"access_time_hours":-1})");
  WriteDaveKey();
  const std::string token = LoginDave();
  Now += 10000h;
  Core->ReleaseExpired();
  EXPECT_NO_THROW(Call("info", R"({"auth":")" + token + "\"}"));
}

TEST_F(WebAccess, BalanceAndTransferList) {
  Switch(R"({"enabled":true})");
  WriteDaveKey();
  const std::string auth = R"({"auth":")" + LoginDave() + "\"";
  // The symbol is found in lower case too and narrows the answer to one balance, though Dave also
  // holds QVX. The 5000 units come out as 50 because ABC has two decimals.
  const auto balance = nlohmann::json::parse(Call("balance", auth + R"(,"symbol":"abc"})"));
  EXPECT_EQ(balance.at("success"), true);
  ASSERT_EQ(balance.at("balances").size(), 1u);
  EXPECT_EQ(balance.at("balances")[0].at("symbol"), "ABC");
  EXPECT_EQ(balance.at("balances")[0].at("balance"), 50);
  const auto view = nlohmann::json::parse(Call("transfer/view", auth + R"(,"symbol":"ABC"})"));
  ASSERT_EQ(view.at("transfers").size(), 1u);
  EXPECT_EQ(view.at("transfers")[0].at("amount"), 50);
  EXPECT_TRUE(std::regex_match(view.at("transfers")[0].at("date").get<std::string>(),
                               std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)")));
}

TEST_F(WebAccess, HeldTransferReplyIsAnsweredByItsBlock) {
  Switch(R"({"enabled":true})");
  WriteDaveKey();
  const std::string auth = R"({"auth":")" + LoginDave() + "\"";
  const std::string transfer =
      auth + R"(,"symbol":"abc","amount":10,"to":")" + std::to_string(History.Bob) + "\"}";
  // "{}" is not the answer itself: the response is suspended, and the real text is sent through it
  // later.
  EXPECT_EQ(Call("transfer", transfer), "{}");
  EXPECT_TRUE(Response.Response.FSuspended);
  ASSERT_EQ(App.Sent.size(), 1u);

  Core->BlocksReceived();  // not yet in a block
  EXPECT_EQ(Response.Sent, "");
  // 1000 units are the 10.00 ABC asked for; the record goes to Bob's holding, while the request
  // named his account.
  ConfirmTransfer(History.BobAbc, 1000);
  Core->BlocksReceived();
  const std::string hash = Db.TransferChain()->Get(Db.TransferChain()->Count() - 1).PreviousHash.ToString();
  EXPECT_EQ(Response.Sent, R"({"success":true,"hash":")" + hash + "\"}");
  EXPECT_FALSE(Response.Response.FSuspended);
  EXPECT_TRUE(Core->Accounts().front()->ListWait().empty());

  // Throttled: the next operation within 10 s is refused and moves no time.
  EXPECT_EQ(Fails("transfer", transfer), "too many operations");
  Now += 9s;
  EXPECT_EQ(Fails("transfer", transfer), "too many operations");
  // Now 11 s after the accepted transfer. Had the refusal at 9 s started the wait anew, this would
  // still be "too many operations"; instead it gets as far as the funds, where 41 is more than the
  // 40 left of 50.
  Now += 2s;
  EXPECT_EQ(Fails("transfer", auth + R"(,"symbol":"ABC","amount":41,"to":"1"})"), "insufficient funds");
}

// A transfer whose request the node gave up as it stopped (a full disk kept
// it from the chain) is answered with the refusal, not as sent.
TEST_F(WebAccess, HeldTransferReplyIsAnsweredWithTheRefusalOfItsRequest) {
  Switch(R"({"enabled":true})");
  WriteDaveKey();
  const std::string auth = R"({"auth":")" + LoginDave() + "\"";
  EXPECT_EQ(
      Call("transfer", auth + R"(,"symbol":"abc","amount":10,"to":")" + std::to_string(History.Bob) + "\"}"),
      "{}");
  ASSERT_EQ(App.Sent.size(), 1u);
  // The digest of some other request must leave the held reply alone.
  Core->RequestRefused("another request", "refused");
  EXPECT_EQ(Response.Sent, "");
  // The digest is taken over the inner request, not over the signed bytes that were sent, so the
  // signature wrapper has to be parsed off first.
  Core->RequestRefused(TExecutedRequests::DigestOf(TRequestSign::FromBytes(App.Sent[0]).Request),
                       "node cannot write its chain: No space left on device");
  EXPECT_EQ(Response.Sent,
            R"({"success":false,"error":"node cannot write its chain: No space left on device"})");
  EXPECT_FALSE(Response.Response.FSuspended);
  EXPECT_TRUE(Core->Accounts().front()->ListWait().empty());
}

TEST_F(WebAccess, ReleasedTransferReplyIsAskedForByNumber) {
  // With the limit off, operations are not spaced 10 s apart, which lets two transfers wait
  // together.
  Switch(R"({"enabled":true,"limit_on":false,"key_pool_size":1})");
  WriteDaveKey();
  const std::string auth = R"({"auth":")" + LoginDave() + "\"";
  // On the heap, so that it can be destroyed while its reply is still owed, as happens when a
  // connection closes.
  auto held = std::make_unique<THeldResponse>();
  Core->DoMethod("transfer", auth + R"(,"symbol":"ABC","amount":5,"to":"AliceAddress0000000000000000000A"})",
                 held->Response);
  // Unthrottled: a second transfer goes through at once.
  THeldResponse other;
  Core->DoMethod("transfer", auth + R"(,"symbol":"ABC","amount":1,"to":"1"})", other.Response);
  held.reset();  // the connection went away

  const std::string status = auth + R"(,"request_id":1})";
  EXPECT_EQ(Fails("transfer/status", status), "Waiting for transaction");
  // Requests are numbered from 1 within the account; two were made, so 3 is unknown.
  EXPECT_EQ(Fails("transfer/status", auth + R"(,"request_id":3})"), "Unknow request_id");
  // Confirms the front of the waiting list, which is still the transfer whose response is gone:
  // 500 units for its 5 ABC. The other one, of 1 ABC, goes on waiting.
  ConfirmTransfer(History.AliceAbc, 500);
  Core->BlocksReceived();
  const std::string hash = Db.TransferChain()->Get(Db.TransferChain()->Count() - 1).PreviousHash.ToString();
  // Asked twice, because reading the result must not use it up.
  for (int again = 0; again < 2; ++again)
    EXPECT_EQ(Call("transfer/status", status), R"({"success":true,"hash":")" + hash + "\"}");
  EXPECT_EQ(other.Sent, "");

  // A web account that still holds a reply is kept past its life time, and
  // answers the reply when it is dropped at the network switch.
  Now += 4h;
  Core->ReleaseExpired();
  EXPECT_EQ(Core->Accounts().size(), 1u);
  Switch(R"({"enabled":true})");
  // This transfer never reached a block, so the answer carries its request number in place of a
  // hash, and the client can ask about it later.
  EXPECT_EQ(other.Sent, R"({"request_id":2,"success":true})");
  EXPECT_FALSE(other.Response.FSuspended);
}

TEST_F(WebAccess, StakeChecks) {
  Switch(R"({"enabled":true})");
  WriteDaveKey();
  const std::string token = R"({"token":")" + LoginDave() + "\"";
  struct TCase {
    std::string Params, Error;
  };
  // Unlike the symbol of a transfer, the currency of a stake is matched by case. Dave has 20.00
  // QVX, so 21 is too much, and 9.99 lies just under the minimum of 10.
  const TCase cases[] = {
      {R"("currency":"qvx","amount":10,"delegate_account_id":0,"stake_months":3)", "invalid token"},
      {R"("currency":"QVX","amount":21,"delegate_account_id":0,"stake_months":3)", "insufficient funds"},
      {R"("currency":"QVX","amount":9.99,"delegate_account_id":0,"stake_months":3)",
       FormatUIText(TUIText::MinimumStake, {std::string("10 QVX")})},
      {R"("currency":"QVX","amount":10,"delegate_account_id":0,"stake_months":2)", "invalid staking period"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Fails("staking/stake", token + "," + c.Params + "}"), c.Error) << c.Params;
  const size_t sent = App.Sent.size();
  EXPECT_EQ(Call("staking/stake",
                 token + R"(,"currency":"QVX","amount":10,"delegate_account_id":0,"stake_months":3})"),
            R"({"success":true})");
  // The builder's checks pass on: stake 1 is Bob's.
  EXPECT_EQ(Fails("staking/unstake", token + R"(,"stake_id":1})"), "invalid staking account");
  // One more than before the accepted stake: the refused unstake sent nothing.
  EXPECT_EQ(App.Sent.size(), sent + 1);
}

// The days of a stake are those of the calendar in the node's zone, whatever
// the date in UTC.
TEST_F(WebAccess, StakeDaysCountFromTheLocalDate) {
  Switch(R"({"enabled":true})");
  WriteDaveKey();
  const std::string token = R"({"token":")" + LoginDave() + "\"";
  using namespace std::chrono;
  // A stake of one month ends on the same day of the next month, or on its last day if there is
  // none such. From 31 January 2023 that is 28 February, 28 days on; from 30 January it is the
  // same day, 29 days on. The sign in an "Etc/GMT" name is reversed, so "Etc/GMT-9" is nine hours
  // ahead of UTC.
  const struct {
    const char* Zone;
    sys_seconds Utc;
    uint32_t Days;
  } cases[] = {
      {"Etc/GMT-9", sys_days(2023y / January / 30d) + 20h, 28},  // 05:00 on 31 January there
      {"Etc/GMT+5", sys_days(2023y / January / 31d) + 2h, 29},   // 21:00 on 30 January there
      {"UTC", sys_days(2023y / January / 31d) + 2h, 28},
  };
  // The zone of the process comes back however the cases end.
  const char* saved = std::getenv("TZ");
  // Copied into a string, since setenv may change or free what getenv's pointer refers to.
  const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  const TDefer restore([previous] {
    if (previous)
      setenv("TZ", previous->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  });
  for (const auto& c : cases) {
    setenv("TZ", c.Zone, 1);
    // Makes the C library take up the changed TZ before the local date is worked out.
    tzset();
    // Moves the clock back to 2023, before the log-in, so the token does not run out on the way.
    Now = c.Utc;
    EXPECT_EQ(Call("staking/stake",
                   token + R"(,"currency":"QVX","amount":10,"delegate_account_id":0,"stake_months":1})"),
              R"({"success":true})");
    const TRequest sent = TRequest::FromBytes(TRequestSign::FromBytes(App.Sent.back()).Request);
    EXPECT_EQ(TDataStake::Parse(sent.Params).StakeDays, c.Days) << c.Zone;
  }
}

TEST_F(WebAccess, PrivateKeyImportCheckAndExport) {
  // The key methods exist only with rw_pkey on. No key file is written here beforehand, as the
  // import has to create it.
  Switch(R"({"enabled":true,"rw_pkey":true})");
  const std::string key = EncodeBase64(DaveKey(), false);
  const std::string check = R"({"id":)" + std::to_string(Dave) + "}";
  EXPECT_EQ(Call("pkey/check", check), R"({"success":true,"exists":false})");
  // The private key alone identifies the account: the reply names Dave though neither his number
  // nor his e-mail was given.
  EXPECT_EQ(Call("pkey/import", R"({"private_key":")" + key + "\"}"),
            R"({"success":true,"id":)" + std::to_string(Dave) +
                R"(,"mail":"dave@example.com","address":"DaveAddress00000000000000000000D"})");
  EXPECT_EQ(ReadKeyFile(NetFolder / ("webaccounts/" + std::to_string(Dave)), Secret), DaveKey());
  EXPECT_EQ(Call("pkey/check", check), R"({"success":true,"exists":true})");
  EXPECT_EQ(Fails("pkey/import", R"({"private_key":")" + key + "\"}"), "account already exist");
  EXPECT_EQ(Fails("pkey/import", R"({"private_key":"AAAA"})"), "");

  // The log-in works from the imported file, and the export gives back the same text that was
  // imported.
  const auto exported = nlohmann::json::parse(Call("pkey/export", R"({"auth":")" + LoginDave() + "\"}"));
  EXPECT_EQ(exported.at("private_key"), key);
}

TEST_F(WebAccess, RegistrationRunsOneAtATimeAndAnswersOnceRegistered) {
  // With the limit on, a registration waits for its own key thread; a second
  // one is refused while it runs.
  std::atomic<bool> open = false;
  // Holds the key generator until the test opens it, which keeps a registration running for as
  // long as needed. It runs on another thread, hence the atomic flag.
  const auto gated = [&] {
    while (!open) std::this_thread::sleep_for(1ms);
    return DaveKey();
  };
  Core = std::make_unique<TWebAccessCore>(Db, Queries, App, Secret, Http, gated, [this] { return Now; });
  Switch(R"({"enabled":true})");
  EXPECT_EQ(Call("create", R"({"mail":"erin@example.com","pass":"erin-password"})"), "{}");
  EXPECT_TRUE(Response.Response.FSuspended);
  THeldResponse second;
  EXPECT_EQ(MessageOf([&] {
              Core->DoMethod("create", R"({"mail":"fay@example.com","pass":"p"})", second.Response);
            }),
            "too many registrations");
  EXPECT_FALSE(second.Response.FSuspended);
  open = true;
  // Key generation is finished off while the main loop runs, so the test has to run it rather than
  // just sleep.
  ASSERT_TRUE(Loop.RunUntil([&] { return !App.Sent.empty(); }, 5s));
  // The refused registration of the second user is not counted.
  EXPECT_EQ(RegistrationCounter(), 1);
  // An e-mail whose registration is under way is checked against its own password first, so the
  // answer is not "too many registrations".
  EXPECT_EQ(Fails("create", R"({"mail":"erin@example.com","pass":"other"})"), "wrong password");

  // The chain takes the account, then its address; only then is the reply sent.
  const int64_t erin = Register("erin@example.com", "erin-password", "", AsText(RSAPublicKeyOf(DaveKey())));
  Core->BlocksReceived();
  EXPECT_EQ(Response.Sent, "");
  // Finding the account in the ledger makes the service send its second request, for the address;
  // the reply is still held until that one is confirmed too.
  EXPECT_EQ(App.Sent.size(), 2u);  // the address request
  ChangeAddress(erin, "ErinAddress00000000000000000000E");
  Core->BlocksReceived();
  EXPECT_EQ(Response.Sent, R"({"success":true,"account_id":)" + std::to_string(erin) +
                               R"(,"address":"ErinAddress00000000000000000000E"})");
  // Registering does not sign the user in. The log-in after it needs no key file from the test,
  // because the registration has stored one.
  EXPECT_TRUE(Core->Accounts().front()->AuthToken().empty());
  EXPECT_NO_THROW(Call("login", R"({"mail":"erin@example.com","pass":"erin-password"})"));

  // With a pool, an empty pool refuses the registration and hands the reply back.
  open = false;
  // The gate is closed again, so the new service's pool cannot fill, and the registration finds it
  // empty.
  Core = std::make_unique<TWebAccessCore>(Db, Queries, App, Secret, Http, gated);
  Switch(R"({"enabled":true,"limit_on":false})");
  THeldResponse third;
  EXPECT_EQ(MessageOf([&] {
              Core->DoMethod("create", R"({"mail":"gus@example.com","pass":"p"})", third.Response);
            }),
            "too many registrations");
  EXPECT_FALSE(third.Response.FSuspended);
  // Opened before the service is destroyed, since a generator still waiting at the gate would
  // never return and the destructor could wait for it without end.
  open = true;
  Core.reset();  // the generator refers to this scope
  WebLimitOn = true;
}

TEST_F(WebAccess, HoldsTransferRepliesOnTheConnection) {
  // Built over the fixture's service, so the test can confirm transfers directly while the client
  // sees the outcome over HTTP. As a local it is gone before that service is.
  TWebApiCore api(Db, Queries, *Core, App);
  api.DoSwitchNetwork("devnet", NetFolder.Path(), nlohmann::json());
  // Port 0 lets the system pick a free one, so that test runs do not collide; the actual number is
  // read back from Port.
  api.HTTPCore.Start(0, "127.0.0.1");
  ASSERT_NE(api.HTTPCore.Port(), 0);
  const auto post = [](const std::string& method, const std::string& body) {
    return "POST /api/user/" + method +
           " HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const auto bodyOf = [](const std::string& response) {
    return response.substr(response.find("\r\n\r\n") + 4);
  };
  // Waits for one complete response and removes just that from the buffer, so bytes of a following
  // one stay for the next call. The main loop has to run meanwhile, as the server works on it.
  const auto next = [&](TRawSocket& client) {
    size_t length = 0;
    EXPECT_TRUE(WaitFor(Loop, [&] {
      client.Poll();
      return (length = ResponseLength(Text(client.Received))) > 0;
    }));
    const std::string response = Text(client.Received).substr(0, length);
    client.Received.erase(client.Received.begin(), client.Received.begin() + ptrdiff_t(length));
    return response;
  };

  TRawSocket client = TRawSocket::ConnectTo(api.HTTPCore.Port());
  client.SendAll(BytesOf(post("version", "{}")));
  EXPECT_EQ(bodyOf(next(client)), R"({"success":false,"error":"waiting data..."})");

  Switch(R"({"enabled":true})");
  WriteDaveKey();
  client.SendAll(BytesOf(post("login", R"({"mail":"dave@example.com","pass":"dave-password"})")));
  const std::string token = nlohmann::json::parse(bodyOf(next(client))).at("auth");
  const std::string transfer =
      R"({"auth":")" + token + R"(","symbol":"ABC","amount":10,"to":")" + std::to_string(History.Bob) + "\"}";
  client.SendAll(BytesOf(post("transfer", transfer)));
  // Gives the server time to answer wrongly: an empty buffer proves nothing unless the loop has
  // run after the request.
  RunFor(Loop, 50ms);
  client.Poll();
  EXPECT_TRUE(client.Received.empty());
  ConfirmTransfer(History.BobAbc, 1000);
  Core->BlocksReceived();
  const std::string hash = Db.TransferChain()->Get(Db.TransferChain()->Count() - 1).PreviousHash.ToString();
  EXPECT_EQ(bodyOf(next(client)), R"({"success":true,"hash":")" + hash + "\"}");

  // A connection that goes away while its reply is held leaves the transfer to
  // "transfer/status".
  Now += 11s;
  client.SendAll(BytesOf(post("transfer", transfer)));
  // The close must come after the server has taken the transfer, or there would be no held reply
  // to lose.
  ASSERT_TRUE(WaitFor(Loop, [&] { return Core->Accounts().front()->ListWait().size() == 1; }));
  client.Close();
  ASSERT_TRUE(WaitFor(Loop, [&] { return api.HTTPCore.ConnectionCount() == 0; }));
  // Number 2, as the confirmed transfer on the same account was number 1.
  EXPECT_EQ(Fails("transfer/status", R"({"auth":")" + token + R"(","request_id":2})"),
            "Waiting for transaction");
  // The account may still be finishing its key work on a worker thread.
  EXPECT_TRUE(WaitFor(Loop, [&] { return !Core->Accounts().front()->Busy(); }));
  api.HTTPCore.Stop();
}

}  // namespace
