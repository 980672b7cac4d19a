/*
 * Sends signed commands to the web API and checks which are carried out, which are refused and
 * with what reply. A body pairs a data object with a sign over its text; the fixture signs it and
 * writes the public key under the file name the test gives, which has to be the file the route
 * reads. Accepted commands show up in the recording core or in local call lists. Requests go
 * straight to the router or, in the later tests, over loopback to the running server. An accepted
 * sign works once, so the order of requests within a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "Crypto.Base64.h"
#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "WebApi.Core.Fixture.h"

namespace {

// Copies the value's bytes as they lie in memory. A size under 8 drops the last ones and a larger
// one leaves zeros after them, so the size argument can make a value of the wrong length.
std::string Base64Of(int64_t value, size_t size = 8) {
  TBytes bytes(size);
  std::memcpy(bytes.data(), &value, std::min(size, sizeof value));
  return EncodeBase64(bytes, false);
}

}  // namespace

TEST(WebApiSign, TransferByDataRoundTripAndItsRefusals) {
  TWebApiFixture f;
  f.BuildHistory();
  const std::string bob = std::to_string(f.History.Bob);
  // The trailing zero in 1.50, the escaped slash and the é could all change if the data were
  // parsed and written again, so verification has to work on the text as sent.
  const std::string data = R"({"account":)" + bob + R"(,"amount":1.50,"token":"abc","note":"\/é"})";
  const std::string body = f.Signed(data, "transfer2.pub");

  // Blanks between tokens are not signed; member order is.
  std::string spaced = body;
  spaced.insert(1, "  \n");
  spaced.insert(spaced.find("\"amount\""), " ");
  EXPECT_EQ(f.Call("POST", "/api/transfer", spaced).Body, kSuccess);
  EXPECT_EQ(f.App.Calls, std::vector<std::string>{"Transfer ABC " + bob + " 1.5"});

  struct TCase {
    const char* Name;
    std::string Body;
    std::string Reply;
  };
  const std::string reordered = R"({"amount":1.50,"account":)" + bob + R"(,"token":"abc","note":"\/é"})";
  // The replay lacks the blanks of the accepted request and is still known as used. Writing 1.5
  // for 1.50 keeps the value but not the signed text. The second data member follows one with a
  // valid sign, so a parser that keeps the last duplicate would otherwise pay 999. The last three
  // cases are signed correctly and refused for their content.
  const TCase cases[] = {
      {"a replay", body, Error("sign already used")},
      {"members reordered", R"({"data":)" + reordered + R"(,"sign":")" + f.Signer.Sign(data) + "\"}",
       Error("invalid sign")},
      {"a number's text changed",
       R"({"data":{"account":)" + bob + R"(,"amount":1.5,"token":"abc","note":"\/é"},"sign":")" +
           f.Signer.Sign(data) + "\"}",
       Error("invalid sign")},
      {"a second data member after the signed one",
       R"({"data":)" + data + R"(,"data":{"account":)" + bob + R"(,"amount":999,"token":"abc"},"sign":")" +
           f.Signer.Sign(data) + "\"}",
       Error("invalid sign")},
      {"no sign", R"({"data":)" + data + "}", Error("a value is missing or out of range")},
      {"unknown address", f.Signed(R"({"address":"Nobody","amount":1,"token":"abc"})", "transfer2.pub"),
       Error("unknown account")},
      {"neither account nor address", f.Signed(R"({"amount":1,"token":"abc"})", "transfer2.pub"),
       Error("account or address not found")},
      {"no amount", f.Signed(R"({"account":)" + bob + R"(,"amount":0,"token":"abc"})", "transfer2.pub"),
       Error("invalid amount")},
  };
  for (const TCase& c : cases) {
    const auto reply = f.Call("POST", "/api/transfer", c.Body);
    EXPECT_EQ(reply.Status, 200) << c.Name;
    EXPECT_EQ(reply.Body, c.Reply) << c.Name;
  }
  EXPECT_EQ(f.App.Calls.size(), 1u);

  // An address names its account; the replay store outlives a switch.
  const std::string byAddress =
      f.Signed(R"({"address":"AliceAddress0000000000000000000A","amount":2,"token":"b0b"})", "transfer2.pub");
  EXPECT_EQ(f.Call("POST", "/api/transfer", byAddress).Body, kSuccess);
  EXPECT_EQ(f.App.Calls.back(), "Transfer B0B " + std::to_string(f.History.Alice) + " 2");
  f.Api.DoSwitchNetwork("devnet", f.NetFolder.Path(), nlohmann::json());
  EXPECT_EQ(f.Call("POST", "/api/transfer", byAddress).Body, Error("sign already used"));

  // A store file that cannot be read refuses every signed command, and only those.
  std::ofstream(f.NetFolder.File(kReplayFileName)) << std::string(48, 'x');
  // The 48 bytes just written are two whole records in length, so the file is refused for its
  // content and not cut back as a torn end.
  f.Api.DoSwitchNetwork("devnet", f.NetFolder.Path(), nlohmann::json());
  EXPECT_EQ(
      f.Call("POST", "/api/transfer", f.Signed(R"({"account":3,"amount":1,"token":"abc"})", "transfer2.pub"))
          .Body,
      Error("signed commands unavailable: invalid used commands file"));
  EXPECT_EQ(f.Call("GET", "/api/v").Body, R"({"version":"1.0"})");
}

TEST(WebApiSign, ASignatureCountsInItsFullLengthFormOnly) {
  TWebApiFixture f;
  f.BuildHistory();
  const std::string bob = std::to_string(f.History.Bob);
  // One signature in 256 starts with a zero byte; without it the number is the same.
  std::string data, sign;
  // Each round changes the note and with it the sign. At 1 in 256, 100,000 rounds practically
  // never run out. The loop ends before data is rebuilt, so data and sign still belong together.
  for (int n = 0; n < 100'000 && sign.empty(); ++n) {
    data = R"({"account":)" + bob + R"(,"amount":1.5,"token":"abc","note":")" + std::to_string(n) + "\"}";
    const std::string candidate = f.Signer.Sign(data);
    if (DecodeBase64(candidate).front() == 0) sign = candidate;
  }
  ASSERT_FALSE(sign.empty());
  const TBytes full = DecodeBase64(sign);
  const std::string shortSign = EncodeBase64(TBytes(full.begin() + 1, full.end()), false);
  const std::string body = f.Signed(data, "transfer2.pub");

  EXPECT_EQ(f.Call("POST", "/api/transfer", body).Body, kSuccess);
  // The bytes differ from those of the accepted sign, so a store of used signs would not know this
  // form; it has to fail verification, or one signed command could be carried out twice.
  EXPECT_EQ(f.Call("POST", "/api/transfer", R"({"data":)" + data + R"(,"sign":")" + shortSign + "\"}").Body,
            Error("invalid sign"));
  EXPECT_EQ(f.Call("POST", "/api/transfer", body).Body, Error("sign already used"));
  EXPECT_EQ(f.App.Calls.size(), 1u);
}

TEST(WebApiSign, TransferTokenAndAmountRules) {
  TWebApiFixture f;
  f.BuildHistory();
  const std::string bob = std::to_string(f.History.Bob);
  // The receiver of a qvx payout is the account ID in signdata, given as 8 bytes in Base64, not an
  // account member.
  const std::string payout =
      R"({"signdata":")" + Base64Of(f.History.Carol) + R"(","sign":"QUJD","token":"qvx","amount":3})";
  struct TCase {
    const char* Query;
    std::string Data;
    const char* KeyFile;
    std::string Reply;
    std::string Call;
  };
  // The spelling qvx belongs to payouts: with an account member instead of signdata it is refused,
  // as are QVX and Qvx, and a signdata of 7 bytes is invalid. A URL amount that is 0, negative,
  // missing or written with a comma fails even under a valid sign. Token and amount must also be
  // in the signed data; amounts are compared by value, so 2.0 in the URL matches a signed 2.
  const TCase cases[] = {
      {"token=qvx&amount=1", R"({"account":)" + bob + "}", "transfer.pub", Error("invalid token"), ""},
      {"token=QVX&amount=1", R"({"account":)" + bob + "}", "transfer.pub", Error("invalid token"), ""},
      {"token=Qvx&amount=1", R"({"token":"Qvx","amount":1})", "finance.pub", Error("invalid token"), ""},
      {"token=qvx&amount=1", R"({"signdata":")" + Base64Of(5, 7) + R"(","sign":"QUJD"})", "finance.pub",
       Error("invalid value \"signdata\""), ""},
      {"token=ABC&amount=0", R"({"account":)" + bob + "}", "transfer.pub", Error("invalid amount"), ""},
      {"token=ABC&amount=-1", R"({"account":)" + bob + "}", "transfer.pub", Error("invalid amount"), ""},
      {"token=ABC", R"({"account":)" + bob + "}", "transfer.pub", Error("invalid amount"), ""},
      {"token=ABC&amount=1,5", R"({"account":)" + bob + "}", "transfer.pub", Error("invalid amount"), ""},
      // The URL's token and amount must be the signed ones.
      {"token=ABC&amount=2", R"({"account":)" + bob + "}", "transfer.pub", Error("invalid sign"), ""},
      {"token=ABC&amount=9", R"({"account":)" + bob + R"(,"token":"ABC","amount":2})", "transfer.pub",
       Error("invalid sign"), ""},
      {"token=ABC&amount=2", R"({"account":)" + bob + R"(,"token":"B0B","amount":2})", "transfer.pub",
       Error("invalid sign"), ""},
      {"token=ABC&amount=2.0", R"({"account":)" + bob + R"(,"token":"ABC","amount":2})", "transfer.pub",
       kSuccess, "Transfer ABC " + bob + " 2"},
      {"token=qvx&amount=3", payout, "finance.pub", kSuccess,
       "Transfer qvx " + std::to_string(f.History.Carol) + " 3"},
  };
  for (const TCase& c : cases) {
    f.App.Calls.clear();
    const auto reply = f.Call("POST", std::string("/api/transfer?") + c.Query, f.Signed(c.Data, c.KeyFile));
    EXPECT_EQ(reply.Body, c.Reply) << c.Query << " " << c.Data;
    // The core double also records VerifyAccountSign calls, so the last call is the one compared,
    // and a refused case must not end in a transfer.
    const std::string last = f.App.Calls.empty() ? "" : f.App.Calls.back();
    if (!c.Call.empty())
      EXPECT_EQ(last, c.Call) << c.Query << " " << c.Data;
    else
      EXPECT_FALSE(last.starts_with("Transfer")) << c.Query;
  }
  // The key file is still the one the cases above wrote, as SignedByOther writes none, so matching
  // data fails purely for its key.
  const std::string signedAmount = R"({"account":)" + bob + R"(,"token":"ABC","amount":5})";
  EXPECT_EQ(f.Call("POST", "/api/transfer?token=ABC&amount=5", f.SignedByOther(signedAmount)).Body,
            Error("invalid sign"));
}

TEST(WebApiSign, TreasuryCommandsAreSignedAndRunOnce) {
  TWebApiFixture f;
  std::vector<std::string> calls;
  f.Api.TreasuryMethod = [&](const std::string& method, const TJSON& data) {
    calls.push_back(method + " " + JSONText(data));
    return std::string();
  };
  const std::string mint =
      f.Signed(R"({"address":"A","amount":1,"token":"NUBX","payment":7})", "treasury.pub");
  EXPECT_EQ(f.Call("POST", "/api/treasury/mint", mint).Body, R"({"success": true})");
  // The trailing slash leads to the same command and must not give the used sign a second run.
  EXPECT_EQ(f.Call("POST", "/api/treasury/mint/", mint).Body, Error("sign already used"));
  EXPECT_EQ(f.Call("POST", "/api/treasury/burn", f.SignedByOther(R"({"payment":7})")).Body,
            Error("invalid sign"));
  EXPECT_EQ(calls, std::vector<std::string>{R"(mint {"address":"A","amount":1,"token":"NUBX","payment":7})"});
}

TEST(WebApiSign, PaymentsAndContractsCheckTheirKeyFiles) {
  TWebApiFixture f;
  std::vector<std::string> calls;
  f.Api.PaymentsMethod = [&](const std::string& contract, const std::string& method, const TJSON&) {
    calls.push_back(contract + "/" + method);
    return std::string("{\"ok\":1}");
  };
  auto record = [&](const std::string& name) {
    // The name is copied into the returned function because that function outlives this call,
    // while calls is shared by reference with the test.
    return [&calls, name](const std::string& method, const TJSON&) {
      calls.push_back(name + "/" + method);
      return std::string();
    };
  };
  // Recording stand-ins in place of the game handlers.
  f.Api.Contracts.clear();
  f.Api.Contracts.push_back({"lotto", TWebApiCore::TContractKey::Network, record("lotto")});
  f.Api.Contracts.push_back({"zuduzaridu", TWebApiCore::TContractKey::Zuduzaridu, record("zuduzaridu")});
  struct TCase {
    const char* Target;
    std::string Body;
    std::string Reply;
  };
  // The contract or network name is part of the key file name: shop needs payments-shop.pub, lotto
  // on devnet needs lotto_devnet.pub. No key file has been written for the contract named other.
  // The %00 decodes to a zero byte, which a file name cannot hold. An empty Reply accepts any
  // error text.
  const TCase cases[] = {
      {"/api/payments/shop/pay", f.Signed(R"({"n":1})", "payments-shop.pub"), R"({"ok":1})"},
      {"/api/payments/other/pay", f.Signed(R"({"n":2})", "payments-shop.pub"), ""},
      {"/api/payments/a%00b/pay", f.Signed(R"({"n":3})", "payments-shop.pub"),
       Error("invalid key file name")},
      {"/api/contract/lotto/draw", f.Signed(R"({"n":4})", "lotto_devnet.pub"), R"({"success": true})"},
      {"/api/contract/lotto/draw", f.SignedByOther(R"({"n":5})"), Error("invalid sign")},
      {"/api/contract/lotto/draw", R"({"data":{"n":6}})", ""},
      {"/api/contract/zuduzaridu/start", f.Signed(R"({"n":7})", "zuduzaridu.pub"), R"({"success": true})"},
      {"/api/contract/zuduzaridu/start", R"({"data":{"n":8}})", ""},
  };
  for (const TCase& c : cases) {
    const auto reply = f.Call("POST", c.Target, c.Body);
    if (c.Reply.empty())
      EXPECT_TRUE(reply.Body.starts_with(R"({"success":false,"error":")")) << c.Target << reply.Body;
    else
      EXPECT_EQ(reply.Body, c.Reply) << c.Target;
  }
  // Without data.sign_require the Zuduzaridu commands need no sign; the others still do.
  f.Api.DoSwitchNetwork("devnet", f.NetFolder.Path(),
                        nlohmann::json::parse(R"({"data":{"sign_require":false}})"));
  EXPECT_EQ(f.Call("POST", "/api/contract/zuduzaridu/end", R"({"data":{"n":9}})").Body,
            R"({"success": true})");
  EXPECT_EQ(f.Call("POST", "/api/contract/lotto/draw", R"({"data":{"n":9}})").Body,
            R"({"success":false,"error":"a value is missing or out of range"})");
  // On a network without a game key every game command fails at the file read.
  f.Api.DoSwitchNetwork("local", f.NetFolder.Path(), nlohmann::json());
  EXPECT_TRUE(f.Call("POST", "/api/contract/lotto/draw", f.Signed(R"({"n":10})", "lotto_devnet.pub"))
                  .Body.starts_with(R"({"success":false,"error":")"));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"shop/pay", "lotto/draw", "zuduzaridu/start", "zuduzaridu/end"}));
}

TEST(WebApiSign, RefusesDeeplyNestedBodiesOnEveryRouteAndStaysUp) {
  TWebApiFixture f;
  // A recursive reader could exhaust its stack on 5000 arrays inside each other, so the depth
  // limit has to answer first.
  const std::string deep = R"({"x":)" + std::string(5000, '[') + "1" + std::string(5000, ']') + R"(,"y":1})";
  const std::string deepData = R"({"data":)" + deep + R"(,"sign":""})";
  const char* const targets[] = {
      "/api/transfer",
      "/api/transfer?token=ABC&amount=1",
      "/api/treasury/mint",
      "/api/payments/shop/pay",
      "/api/contract/lotto/draw",
      "/api/nft/bid",
      "/api/data/setwebhook/",
      "/api/staking/stake",
  };
  // No key file exists in this test, so the depth error on every target shows that nesting is
  // checked before a key is read.
  for (const char* target : targets)
    for (const std::string& body : {deep, deepData})
      EXPECT_EQ(f.HttpPost(target, body), Error("JSON nested too deeply")) << target;
  // 64 levels are read as before.
  const std::string nested = std::string(62, '[') + std::string(62, ']');
  // The outer object and data are two levels and the arrays 62, which makes 64. The command may
  // still be refused for other reasons, such as its empty sign, so the test just rules out the
  // depth error.
  EXPECT_NE(f.HttpPost("/api/treasury/mint", R"({"data":{"x":)" + nested + R"(},"sign":""})"),
            Error("JSON nested too deeply"));
  EXPECT_TRUE(f.Http("GET /api/v HTTP/1.1\r\nHost: localhost\r\n\r\n").ends_with(R"({"version":"1.0"})"));
}

TEST(WebApiSign, TransferReceiversAreWholeNumbers) {
  TWebApiFixture f;
  f.BuildHistory();
  struct TCase {
    const char* Target;
    const char* Account;
    const char* KeyFile;
  };
  // The data is signed correctly, so the account value alone causes the refusal. 2e0 equals 2 but
  // is not written as a whole number, "2" is a string, and 18446744073709551615 is 2^64 - 1, which
  // would turn into -1 as a signed 64-bit number.
  const TCase cases[] = {
      {"/api/transfer?token=ABC&amount=1", "2.9", "transfer.pub"},
      {"/api/transfer?token=ABC&amount=1", "2e0", "transfer.pub"},
      {"/api/transfer?token=ABC&amount=1", "\"2\"", "transfer.pub"},
      {"/api/transfer", "2.9", "transfer2.pub"},
      {"/api/transfer", "18446744073709551615", "transfer2.pub"},
      {"/api/transfer", "\"2\"", "transfer2.pub"},
  };
  for (const TCase& c : cases) {
    const std::string data = std::string(R"({"account":)") + c.Account + R"(,"token":"ABC","amount":1})";
    EXPECT_EQ(f.HttpPost(c.Target, f.Signed(data, c.KeyFile)), Error("invalid value \"account\""))
        << c.Target << " " << c.Account;
  }
  EXPECT_TRUE(f.App.Calls.empty());
}

TEST(WebApiSign, ErrorRepliesNameFilesByTheirPlainNames) {
  TWebApiFixture f;
  TTempFolder logs;
  // The log folder is set for the whole process, so it is reset before the test ends and its
  // temporary folder goes away.
  SetLogFolder(logs.Path());
  // No game key file in the network's folder: the file read fails.
  const std::string reply = f.HttpPost("/api/contract/lotto/draw", f.SignedByOther(R"({"n":1})"));
  SetLogFolder("");
  const std::string error = TJSON::parse(reply).at("error").get<std::string>();
  EXPECT_EQ(error.find(f.NetFolder.Path()), std::string::npos) << error;
  EXPECT_NE(error.find("lotto_devnet.pub"), std::string::npos) << error;
  // The log holds the path as JSON text, so it is quoted the same way to match any escapes, and
  // the outer quotes are taken off for the search.
  const std::string path = JSONQuote(f.NetFolder.File("lotto_devnet.pub"));
  const TBytes log = ReadFileBytes(logs.File("api.log"));
  EXPECT_NE(std::string(log.begin(), log.end()).find(path.substr(1, path.size() - 2)), std::string::npos);
}

TEST(WebApiSign, ChecksTheSignatureBeforeLoggingAndLogsAnExcerpt) {
  TWebApiFixture f;
  TTempFolder logs;
  SetLogFolder(logs.Path());
  // SignedByOther writes no key file; without this one the first request would fail on the file
  // read instead of the sign.
  f.Signer.WritePublicKey(f.NetFolder.File("transfer2.pub"));
  const std::string filler(60000, 'a');
  const std::string data = R"({"account":3,"amount":1,"token":"abc","note":")" + filler + "\"}";
  // Not signed by the key: refused before the data is written anywhere.
  EXPECT_EQ(f.HttpPost("/api/transfer", f.SignedByOther(data)), Error("invalid sign"));
  // Beyond the cap: refused unread.
  EXPECT_EQ(f.HttpPost("/api/transfer", R"({"data":{"x":")" + std::string(kMaxCommandBodySize, 'b') + "\"}}"),
            Error("request too large"));
  EXPECT_EQ(f.HttpPost("/api/transfer", f.Signed(data, "transfer2.pub")), R"({"success": true})");
  SetLogFolder("");
  const TBytes log = ReadFileBytes(logs.File("api.log"));
  // The accepted command's data is logged as an excerpt, nothing else of the three.
  EXPECT_LT(log.size(), 8 * kLogExcerptBytes);
  // The start of the accepted data must be in the excerpt, so an empty log does not pass the size
  // check unnoticed.
  EXPECT_NE(std::string(log.begin(), log.end()).find(R"({"account":3,"amount":1,)"), std::string::npos);
}
