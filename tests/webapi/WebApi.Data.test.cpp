/*
 * Exercises a web API that serves token balances as CSV, a contract results feed as JSON and a
 * signed command that sets a webhook, against a ledger database the fixture fills. Reads go
 * through DoGetBalances and DoGet, commands through DoMethod, which checks the body's signature
 * with the key file named in the last DoSwitchNetwork. The callback given to the API's constructor
 * writes each webhook setting down as text, so a test can see an accepted command as well as the
 * absence of one after a refusal. Refusals arrive as exceptions, compared by type or by message.
 */
#include "WebApi.Data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "LedgerFixture.h"
#include "Lib.HTTPContent.h"
#include "Queries.Core.h"
#include "TestSigner.h"
#include "WebApi.ContractsResult.h"

namespace {

class WebApiData : public testing::Test, public TLedgerFixture {
 protected:
  // Members are built in declaration order, so Queries is ready when Api's constructor receives
  // it. Webhooks comes last: the callback may run only after construction, since an earlier call
  // would push into a vector not yet built.
  WebApiData()
      : Queries(Db), Api(Db, Queries, VerifyTextSign, [this](const std::string& url, int64_t index) {
          Webhooks.push_back(url + " from " + std::to_string(index));
        }) {}

  TQueriesCore Queries;
  TWebApiData Api;
  std::vector<std::string> Webhooks;
};

TEST_F(WebApiData, ListsTheHoldersOfATokenAsCSV) {
  const int64_t alice = Register("alice@example.com", "a", "a", "a");
  const int64_t bob = Register("bob@example.com", "b", "b", "b");
  const int64_t carol = Register("carol@example.com", "c", "c", "c");
  ChangeAddress(alice, "AliceAddress");
  ChangeAddress(carol, "CarolAddress");
  // The 2 sets the decimals in the CSV: the transfers of 5 and 12 units below come out as 0.05 and
  // 0.12.
  const int64_t xyz = CreateToken(alice, "XYZ", "Xyz", 100, 2, 0);
  const int64_t other = CreateToken(bob, "OTH", "Other", 100, 0, 0);
  Transfer(0, NewHolding(alice, xyz, "a"), 5);
  // Bob's XYZ holding gets no transfer and his 50 units are of another token, so he must have no
  // row in the XYZ list.
  NewHolding(bob, xyz, "b");
  Transfer(0, NewHolding(bob, other, "b"), 50);
  Transfer(0, NewHolding(carol, xyz, "c"), 12);

  Http::TResponse response;
  response.SetResultOK();
  // The token is found whatever its case, the file name uses lower case, and Api.Query keeps the
  // text as it was sent, without the question mark.
  Api.DoGetBalances(response, "?token=xYz");
  EXPECT_EQ(std::string(response.Content.begin(), response.Content.end()),
            "account;email;address;amount\n" + std::to_string(carol) +
                ";carol@example.com;CarolAddress;0.12\n" + std::to_string(alice) +
                ";alice@example.com;AliceAddress;0.05");
  EXPECT_EQ(response.ContentType(), "text/csv; charset=utf-8");
  EXPECT_EQ(response.Headers().GetValue("Content-Disposition"), "filename=\"balance-xyz.csv\"");
  EXPECT_EQ(Api.Query.Query, "token=xYz");
}

TEST_F(WebApiData, MatchesTheGoldenBalances) {
  BuildHistory();
  Http::TResponse response;
  Api.DoGetBalances(response, "?token=ABC");
  // The comparison is byte for byte, so a change in row order, amount format or line ends fails
  // here even when the balances are right.
  EXPECT_EQ(std::string(response.Content.begin(), response.Content.end()),
            ReadFile(ZT_TEST_FIXTURES "/webapi/balance-abc.csv"));
}

TEST_F(WebApiData, RefusesAnUnknownTokenAndLeavesTheResponseAlone) {
  const int64_t alice = Register("alice@example.com", "a", "a", "a");
  CreateToken(alice, "XYZ", "Xyz", 100, 2, 0);
  // No query, an empty value, an unknown name and a wrong parameter name end in the same message.
  for (const char* tail : {"", "?token=", "?token=NOPE", "?coin=XYZ"}) {
    Http::TResponse response;
    EXPECT_EQ(MessageOf([&] { Api.DoGetBalances(response, tail); }), "unknown token") << tail;
    // The token has to be looked up before the header or the content is set, or a refused request
    // would leave a half-filled response behind.
    EXPECT_TRUE(response.Content.empty()) << tail;
    EXPECT_EQ(response.Headers().GetValue("Content-Disposition"), "") << tail;
  }
  // A token without holders gives the header line alone.
  Http::TResponse response;
  Api.DoGetBalances(response, "?token=XYZ");
  EXPECT_EQ(std::string(response.Content.begin(), response.Content.end()), "account;email;address;amount");
}

TEST_F(WebApiData, ServesTheResultsFeed) {
  const int64_t treasury = AddContract(1, "system://treasury");
  // Six records let the feed be asked for from index 5 as well as from the default index 1, which
  // a missing or non-numeric index falls back to.
  for (int i = 0; i < 6; ++i) AddResult(treasury, 7);
  EXPECT_EQ(Api.DoGet("contracts_result?index=5"), ContractsResultJSON(Db, Queries.Contracts(), 5));
  EXPECT_EQ(Api.DoGet("contracts_result"), ContractsResultJSON(Db, Queries.Contracts(), 1));
  EXPECT_EQ(Api.DoGet("contracts_result?index=x"), ContractsResultJSON(Db, Queries.Contracts(), 1));
  EXPECT_EQ(MessageOf([&] { Api.DoGet("other"); }), "unknown request 'other'");
  EXPECT_EQ(MessageOf([&] { Api.DoGet("other?index=1"); }), "unknown request 'other?index=1'");
}

// Adds a signer and writes its public key to a file before the API is pointed at it. Each test
// starts with the signature check on; a later Configure call can turn it off while the key file
// stays the same.
class WebApiDataCommand : public WebApiData {
 protected:
  void SetUp() override {
    Signer.WritePublicKey(Folder / "data-test.pub");
    Configure(true);
  }
  void Configure(bool signRequire) {
    Api.DoSwitchNetwork("devnet",
                        {{"data", {{"sign_require", signRequire}, {"key_file", Folder / "data-test.pub"}}}});
  }
  // The webhook command's body; `sign` replaces the signature when given.
  std::string Body(const char* sign = nullptr) const {
    // The body sends the url with plain slashes while the signed text has them as \/, so a check
    // over the raw bytes of the data object would refuse this body.
    return std::string(R"({"data":{"url":"http://127.0.0.1/hook","index":5},"sign":")") +
           (sign ? sign : Signer.Sign(R"({"url":"http:\/\/127.0.0.1\/hook","index":5})")) + "\"}";
  }

  TTestSigner Signer;
};

TEST_F(WebApiDataCommand, SetsTheWebhookOnASignedCommand) {
  EXPECT_EQ(Api.DoMethod("setwebhook/", Body()), "");
  EXPECT_EQ(Webhooks, std::vector<std::string>{"http://127.0.0.1/hook from 5"});
  EXPECT_EQ(Api.Query.Path, "setwebhook/");

  // The signature covers the data object rewritten compactly, with "/" as \/,
  // other characters as they are and every number's text as it was sent.
  const std::string data = "{ \"url\": \"u/\u00e9\", \"index\": 7, \"rate\": 1.50, \"big\": 1E2 }";
  // Reading the numbers as doubles and printing them again would give 1.5 and 100.0 for 1.50 and
  // 1E2, and the signature would no longer match.
  const std::string sign = Signer.Sign("{\"url\":\"u\\/\u00e9\",\"index\":7,\"rate\":1.50,\"big\":1E2}");
  // Here "sign" comes before "data", the reverse of Body(), so the order of the two members must
  // not matter.
  EXPECT_EQ(Api.DoMethod("setwebhook/", "{\"sign\":\"" + sign + "\",\"data\":" + data + "}"), "");
  EXPECT_EQ(Webhooks.back(), "u/\u00e9 from 7");
}

TEST_F(WebApiDataCommand, RefusesWhatItCannotCheckOrRead) {
  // This is a genuine signature by the right key, but over another url, so only a check tied to
  // the content can refuse it.
  const std::string otherSign = Signer.Sign(R"({"url":"http:\/\/127.0.0.1\/other","index":5})");
  struct TCase {
    bool SignRequire;
    std::string Tail;
    std::string Body;
    std::string Error;
  };
  // A missing "sign" is refused even with the check off. The other rows with the check off reach
  // the field errors without needing a valid signature; the index "5" sent as a string is not
  // converted to a number.
  const TCase cases[] = {
      {true, "setwebhook/", Body(otherSign.c_str()), "invalid sign"},
      {true, "webhook", Body(), "unknown method 'webhook'"},
      {true, "setwebhook/", R"({"data":{"url":"u","index":5}})", "Value 'sign' not found"},
      {false, "setwebhook/", R"({"data":{"url":"u","index":5}})", "Value 'sign' not found"},
      {false, "setwebhook/", R"({"sign":""})", "Value 'data' not found"},
      {false, "setwebhook/", R"({"data":{"index":5},"sign":""})", "Value 'url' not found"},
      {false, "setwebhook/", R"({"data":{"url":"u"},"sign":""})", "Value 'index' not found"},
      {false, "setwebhook/", R"({"data":{"url":"u","index":"5"},"sign":""})",
       "Value 'index' is not an integer"},
      {false, "setwebhook/", R"({"data":[],"sign":""})", "Value 'data' is not an object"},
      {false, "setwebhook/", "[1]", "JSON object expected"},
  };
  for (const TCase& c : cases) {
    Configure(c.SignRequire);
    EXPECT_EQ(MessageOf([&] { Api.DoMethod(c.Tail, c.Body); }), c.Error) << c.Body;
  }
  // A parser that recurses once per bracket could run out of stack on 100000 nested arrays; the
  // input has to end in EConvertError like the truncated bodies.
  const std::string deep = "{\"data\":{\"url\":\"u\",\"index\":5,\"x\":" + std::string(100000, '[') +
                           std::string(100000, ']') + "},\"sign\":\"\"}";
  for (const std::string& body : {std::string(), std::string("{"), std::string("{\"data\":"), deep})
    EXPECT_THROW(Api.DoMethod("setwebhook/", body), EConvertError) << body.substr(0, 40);
  EXPECT_TRUE(Webhooks.empty());
}

TEST_F(WebApiDataCommand, TakesAnySignatureWhenTheCheckIsOff) {
  Configure(false);
  EXPECT_EQ(Api.DoMethod("setwebhook/", Body("not a signature")), "");
  EXPECT_EQ(Webhooks, std::vector<std::string>{"http://127.0.0.1/hook from 5"});
}

TEST_F(WebApiDataCommand, EveryNetworkSwitchStartsFromTheDefaults) {
  // The default key file is "data.pub" in the working folder, which has none.
  for (const nlohmann::json& config :
       {nlohmann::json(), nlohmann::json::object(), nlohmann::json{{"data", nullptr}},
        nlohmann::json{{"data", {{"sign_require", nullptr}}}}}) {
    Api.DoSwitchNetwork("devnet", config);
    // The error comes from opening the default key file, which proves both that the check is on
    // again and that the key file set in SetUp is forgotten. With that file still in force, the
    // body would fail as an invalid sign instead.
    EXPECT_THROW(Api.DoMethod("setwebhook/", Body("not a signature")), EInOutError) << config.dump();
  }
  EXPECT_TRUE(Webhooks.empty());
}

}  // namespace
