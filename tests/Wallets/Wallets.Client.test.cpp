/*
 * Tests the reading of explorer replies into transaction lists, and the client that fetches them.
 * The parser tests hand JSON straight to ParseWalletTransactions. The client tests ask a local
 * HTTPS server, run the main loop until nothing is pending, and look at two records: the lists
 * reported and the failures reported. What matters there is that a report belongs to the symbol
 * and address last asked for, and that a cancelled or destroyed client stays silent.
 */
#include "Wallets.Client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Blockchain.Types.h"
#include "HttpsTestServer.h"
#include "Lib.PlainMainLoop.h"
#include "Lib.UIText.h"
#include "TempFolder.h"
#include "Tron.Base58.h"

namespace {

using namespace std::chrono_literals;
using Balances::TTransactions;

const std::string kMine = "TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t";
const std::string kMineHex = "41a614f803b6fd780986a42c78ec9c7f77e6ded13c";

struct TExpected {
  long double Amount;
  std::string Address;
  std::string Hash;
  int64_t UnixSeconds;
};

// The ASSERT on the size keeps the loop inside both lists. Dates are compared after the same
// conversion to local time, so the result does not hang on the machine's time zone.
void ExpectList(const TTransactions& list, const std::string& token, const std::vector<TExpected>& expected) {
  ASSERT_EQ(list.size(), expected.size());
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Token, token) << i;
    EXPECT_DOUBLE_EQ(double(list[i].Amount), double(expected[i].Amount)) << i;
    EXPECT_EQ(list[i].Address, expected[i].Address) << i;
    EXPECT_EQ(list[i].Hash, expected[i].Hash) << i;
    EXPECT_EQ(list[i].Date, TUnixTime{expected[i].UnixSeconds}.ToLocalDateTime()) << i;
  }
}

// Amounts come in units of 1e-8, so 150000000 is 1.5. Money received shows the input's address,
// money sent the output's. Two entries show the text for multiple addresses even when neither has
// an address; a single entry without one shows that it is not available.
TEST(WalletParsers, Bitcoin) {
  // The last amount, -1e20, comes as a string and goes beyond 64 bits, yet must still be read as
  // -1e12 coins.
  const std::string reply = R"({"txs":[
    {"result":150000000,"time":1700000000,"hash":"h1","inputs":[{"prev_out":{"addr":"a"}},{"prev_out":{"addr":"b"}}],"out":[]},
    {"result":2000,"time":1700000001,"hash":"h2","inputs":[{"prev_out":{"addr":"sender"}}],"out":[]},
    {"result":-50000000,"time":1700000002,"hash":"h3","inputs":[],"out":[{"addr":"receiver"}]},
    {"result":-1,"time":1700000003,"hash":"h4","inputs":[],"out":[{"value":1}]},
    {"result":"-100000000000000000000","time":1700000004,"hash":"h5","inputs":[],"out":[{},{}]}]})";
  ExpectList(ParseWalletTransactions("BTC", "me", reply), "BTC",
             {{1.5L, GetUIText(TUIText::MultipleAddresses), "h1", 1700000000},
              {0.00002L, "sender", "h2", 1700000001},
              {-0.5L, "receiver", "h3", 1700000002},
              {-0.00000001L, GetUIText(TUIText::AddressNotAvailable), "h4", 1700000003},
              {-1e12L, GetUIText(TUIText::MultipleAddresses), "h5", 1700000004}});
}

TEST(WalletParsers, Litecoin) {
  // Code "1" gives an empty list, while code "0" without a transaction list is refused in a later
  // test.
  EXPECT_TRUE(ParseWalletTransactions("LTC", "me", R"({"code":"1","data":[]})").empty());
  // Amounts are whole coins with a comma or a point, and the one that cannot be read counts as 0.
  // Times are milliseconds, as text or number, cut down to seconds: 1700000000999 becomes
  // 1700000000. A comma in the address field means several addresses.
  const std::string reply = R"({"code":"0","data":[{"transactionLists":[
    {"amount":"1,5","from":"x","to":"me","transactionTime":"1700000000999","txId":"t1"},
    {"amount":"-0.25","from":"me","to":"y,z","transactionTime":1700000001000,"txId":"t2"},
    {"amount":"n/a","from":"me","to":"","transactionTime":"1700000002000","txId":"t3"}]}]})";
  ExpectList(ParseWalletTransactions("LTC", "me", reply), "LTC",
             {{1.5L, "x", "t1", 1700000000},
              {-0.25L, GetUIText(TUIText::MultipleAddresses), "t2", 1700000001},
              {0, GetUIText(TUIText::AddressNotAvailable), "t3", 1700000002}});
}

TEST(WalletParsers, EthereumAndItsUSDT) {
  const std::string mine = "0xAbCdEf0000000000000000000000000000000001";
  EXPECT_TRUE(
      ParseWalletTransactions("ETH", mine, R"({"status":"0","result":"Max rate limit reached"})").empty());
  // Amounts are divided by 1e18, so the first is 100. The outgoing amount carries no minus sign;
  // the address shown is that of the other side.
  const std::string reply = R"({"status":"1","result":[
    {"from":"0xother","to":")" +
                            mine + R"(","value":"100000000000000000000","timeStamp":"1700000000","hash":"e1"},
    {"from":"0xabcdef0000000000000000000000000000000001","to":"0xdest","value":"1","timeStamp":"1700000001","hash":"e2"}]})";
  // Over 2^63 wei is still read; a checksummed address matches its lower-case form.
  ExpectList(ParseWalletTransactions("ETH", mine, reply), "ETH",
             {{100, "0xother", "e1", 1700000000}, {1e-18L, "0xdest", "e2", 1700000001}});
  // The token has 6 decimals, so 2500000 is 2.5. Its reply is read without a status field, which
  // the ETH reply needs.
  ExpectList(ParseWalletTransactions("USDT", mine, R"({"result":[{"from":"0xother","to":"x","value":"2500000",
             "timeStamp":"1700000000","hash":"u1"}]})"),
             "USDT", {{2.5L, "0xother", "u1", 1700000000}});
}

// Wraps one contract in a transaction record. The id and time are fixed, so rows are told apart by
// amount and address.
std::string TronTx(const std::string& result, const std::string& contract, int64_t fee = 0) {
  return R"({"txID":"tx","block_timestamp":1700000000500,"ret":[{"contractRet":")" + result + R"(","fee":)" +
         std::to_string(fee) + R"(}],"raw_data":{"contract":[)" + contract + "]}}";
}

TEST(WalletParsers, Tron) {
  const std::string incoming = R"({"type":"TransferContract","parameter":{"value":{"amount":3000000000,
      "owner_address":"41sender","to_address":")" +
                               kMineHex + R"("}}})";
  const std::string outgoing =
      R"({"type":"TransferContract","parameter":{"value":{"amount":1500000,"owner_address":")" + kMineHex +
      R"(","to_address":"41dest"}}})";
  // Five records give four rows: the reverted one is dropped. Amounts and fees are divided by 1e6.
  // A contract that is not a transfer shows its fee as money spent, 345000 as -0.345, and with no
  // fee it stays as a row of 0 with no address.
  const std::string reply = R"({"data":[)" + TronTx("SUCCESS", incoming) + "," + TronTx("SUCCESS", outgoing) +
                            "," + TronTx("REVERT", outgoing) + "," +
                            TronTx("SUCCESS", R"({"type":"TriggerSmartContract"})", 345000) + "," +
                            TronTx("SUCCESS", R"({"type":"VoteWitnessContract"})") + "]}";
  ExpectList(ParseWalletTransactions("TRX", kMine, reply), "TRX",
             {{3000, "41sender", "tx", 1700000000},
              {-1.5L, "41dest", "tx", 1700000000},
              {-0.345L, "FEE", "tx", 1700000000},
              {0, "", "tx", 1700000000}});
  // The wallet's address is converted to hex to compare it with those in the reply, so a malformed
  // one raises the Base58 error.
  EXPECT_THROW(ParseWalletTransactions("TRX", "Tnot-an-address", reply), EBase58Exception);

  const std::string trc20 =
      R"({"data":[
    {"from":"Tsender","to":")" +
      kMine + R"(","value":"7000000","block_timestamp":1700000000000,"transaction_id":"c1"},
    {"from":")" +
      kMine +
      R"(","to":"Tdest","value":"5000000000000","block_timestamp":1700000001000,"transaction_id":"c2"}]})";
  ExpectList(ParseWalletTransactions("TRON_USDT", kMine, trc20), "TRON_USDT",
             {{7, "Tsender", "c1", 1700000000}, {-5000000, "Tdest", "c2", 1700000001}});
}

// A reply that is JSON but has the wrong shape is refused as a whole, with no partial list: a
// fraction or a stray letter in an amount of whole units, a missing hash, a missing status.
TEST(WalletParsers, RefuseRepliesThatAreNotTheExplorers) {
  const struct {
    const char* Symbol;
    const char* Reply;
  } cases[] = {
      {"BTC", "not json"},
      {"BTC", R"({"txs":{}})"},
      {"BTC", R"({"txs":[{"result":1.5,"time":1,"hash":"h","inputs":[]}]})"},
      {"BTC", R"({"txs":[{"result":"12x","time":1,"hash":"h","inputs":[]}]})"},
      {"LTC", R"({"code":"0","data":[]})"},
      {"ETH", R"({"status":"1","result":[{"from":"a","to":"b","value":"1","timeStamp":"1"}]})"},
      {"ETH", R"({"result":[]})"},
      {"TRX", R"({"data":[{"ret":[]}]})"},
      {"TRON_USDT",
       R"({"data":[{"from":"a","to":"b","value":"99999999999999999999","block_timestamp":"x"}]})"},
  };
  for (const auto& c : cases)
    EXPECT_THROW(ParseWalletTransactions(c.Symbol, kMine, c.Reply), Exception) << c.Symbol << " " << c.Reply;
}

// The client's reports, recorded.
class TTxsScreens {
 public:
  // Both callbacks hold `this`, so the recorder must stay in place and outlive the client that was
  // given them.
  TWalletReports Target() {
    return {[this](const std::string& symbol, const TTransactions& transactions) {
              Reports.push_back({symbol, transactions});
            },
            [this](const std::string& symbol, const std::string& error) {
              Failures.push_back({symbol, error});
            }};
  }
  std::vector<std::pair<std::string, TTransactions>> Reports;
  std::vector<std::pair<std::string, std::string>> Failures;
};

class WalletClientTest : public ::testing::Test {
 protected:
  // Members are built in the order declared and destroyed in reverse: the server and the recorder
  // exist before the client, and the client goes first. All four hosts are the one server, so
  // requests are told apart by path.
  WalletClientTest()
      : Server(Folder.Path() + "/ca.pem"),
        Client(TWalletSettings{Server.BaseURL(), Server.BaseURL(), Server.BaseURL(), Server.BaseURL(),
                               "ETHKEY", "ltc-key", Folder.Path() + "/ca.pem"},
               Screens.Target()) {}

  // Reports arrive through the loop, so a test must call this before it looks at them. It gives up
  // after 20 seconds, so that a lost reply fails the test and does not hang it.
  bool Settle() {
    return Loop.RunUntil([&] { return Client.PendingRequests() == 0; }, 20s);
  }

  TPlainMainLoop Loop;
  TTempFolder Folder{"wallets"};
  THttpsTestServer Server;
  TTxsScreens Screens;
  TWalletClient Client;
};

// The delayed Bitcoin answer lets the later Ethereum request overtake it, so a symbol kept in one
// shared place would be reported with the wrong list. The 401 reply has a readable list and is
// reported as well.
TEST_F(WalletClientTest, ReportsEachRequestWithItsOwnSymbolAndList) {
  Server.SetAnswer(
      "/rawaddr/bc1",
      {200, "OK", R"({"txs":[{"result":100000000,"time":1,"hash":"b","inputs":[]}]})", 64 * 1024, 300ms});
  const std::string eth =
      "/api?module=account&action=txlist&address=0xme&startblock=0&endblock=99999999&page=1"
      "&offset=100&sort=desc&apikey=ETHKEY";
  Server.SetAnswer(eth, {401, "Unauthorized",
                         R"({"status":"1","result":[{"from":"0xa","to":"0xme","value":"1000000000000000000",
                             "timeStamp":"1","hash":"e"}]})"});
  Client.GetTransactions("bc1", "BTC");
  Client.GetTransactions("0xme", "ETH");
  Client.GetTransactions("x", "DOGE");  // no explorer: nothing asked
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Screens.Reports.size(), 2u);
  EXPECT_EQ(Screens.Failures,
            (std::vector<std::pair<std::string, std::string>>{{"DOGE", "no explorer for DOGE"}}));
  for (const auto& [symbol, list] : Screens.Reports) {
    ASSERT_EQ(list.size(), 1u) << symbol;
    EXPECT_EQ(list[0].Token, symbol);
    EXPECT_EQ(list[0].Hash, symbol == "BTC" ? "b" : "e");
  }
  EXPECT_EQ(Server.Requests(), 2);
  for (const auto& request : Server.Seen()) EXPECT_EQ(request.Header("Content-Type"), "application/json");
}

TEST_F(WalletClientTest, SendsTheLitecoinKeyAndKeepsTheAddressOutOfTheQuery) {
  // The & and = of the address must arrive as %26 and %3D; left bare, they would add a second
  // limit to the query. The key travels in a header instead of the URL.
  Server.SetAnswer(
      "/api/v5/explorer/address/transaction-list?chainShortName=ltc&address=a%26limit%3D1&page=1&limit=100",
      {200, "OK", R"({"code":"0","data":[{"transactionLists":[]}]})"});
  Client.GetTransactions("a&limit=1", "LTC");
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Screens.Reports.size(), 1u);
  EXPECT_TRUE(Screens.Reports[0].second.empty());
  EXPECT_EQ(Server.Seen().at(0).Header("Ok-Access-Key"), "ltc-key");
}

// A refusal, an oversized reply or one that is not the explorer's ends the
// screen's wait with the reason, never with an empty list; each symbol is
// asked once, so that each failure is the last asked for its symbol.
TEST_F(WalletClientTest, AFailedRequestReportsWhyAndNoList) {
  // The body would read as a valid empty list, so the status has to make this a failure.
  Server.SetAnswer("/rawaddr/err", {500, "Internal Server Error", R"({"txs":[]})"});
  THttpsTestServer::TAnswer huge;
  huge.PatternSize = int64_t(kWalletMaxReplySize) + 1;
  Server.SetAnswer("/rawaddr/huge", huge);
  Server.SetAnswer("/rawaddr/bad", {200, "OK", "<html>"});
  const struct {
    const char* Address;
    // The huge reply has no fixed reason: a search for "" succeeds in any text, so the check for a
    // non-empty reason is what counts there.
    const char* Reason;
  } cases[] = {{"err", "500"}, {"huge", ""}, {"bad", "invalid explorer reply"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Address);
    Screens.Failures.clear();
    Client.GetTransactions(c.Address, "BTC");
    ASSERT_TRUE(Settle());
    // Reports are not cleared between rounds, so one from an earlier round would show too.
    EXPECT_TRUE(Screens.Reports.empty());
    ASSERT_EQ(Screens.Failures.size(), 1u);
    EXPECT_EQ(Screens.Failures[0].first, "BTC");
    EXPECT_FALSE(Screens.Failures[0].second.empty());
    EXPECT_NE(Screens.Failures[0].second.find(c.Reason), std::string::npos) << Screens.Failures[0].second;
  }
  EXPECT_EQ(Server.Requests(), 3);

  // A host left unset asks nothing and says so at once.
  TWalletClient bare({}, Screens.Target());
  Screens.Failures.clear();
  bare.GetTransactions("bc1", "BTC");
  EXPECT_EQ(Screens.Failures,
            (std::vector<std::pair<std::string, std::string>>{{"BTC", "no explorer for BTC"}}));
  EXPECT_EQ(Server.Requests(), 3);
}

// Only the reply for the address last asked for a symbol is shown, however
// slow the others are; a cancel (the account changed) drops every request.
TEST_F(WalletClientTest, OnlyTheLastAskedAddressIsReportedAndACancelDropsAll) {
  const std::string reply = R"({"txs":[{"result":1,"time":1,"hash":"HASH","inputs":[]}]})";
  const auto answer = [&](const std::string& hash, std::chrono::milliseconds delay) {
    std::string body = reply;
    body.replace(body.find("HASH"), 4, hash);
    return THttpsTestServer::TAnswer(200, "OK", body, 16, delay);
  };
  Server.SetAnswer("/rawaddr/previous", answer("previous", 100ms));
  Server.SetAnswer("/rawaddr/current", answer("current", 0ms));
  // Both requests are for one symbol, so the second takes the place of the first, even though the
  // slower reply may still be on its way.
  Client.GetTransactions("previous", "BTC");
  Client.GetTransactions("current", "BTC");
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Screens.Reports.size(), 1u);
  ASSERT_EQ(Screens.Reports[0].second.size(), 1u);
  EXPECT_EQ(Screens.Reports[0].second[0].Hash, "current");

  // Nor does a failure of an address no longer asked for, nor one after a cancel.
  Server.SetAnswer("/rawaddr/refused", {500, "Internal Server Error", "", 16, 100ms});
  Screens.Reports.clear();
  Client.GetTransactions("refused", "BTC");
  Client.GetTransactions("current", "BTC");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Screens.Reports.size(), 1u);
  EXPECT_TRUE(Screens.Failures.empty());

  Screens.Reports.clear();
  // A new request replaces only one of the same symbol, so two are pending here and the cancel has
  // to drop both.
  Client.GetTransactions("previous", "BTC");
  Client.GetTransactions("refused", "LTC");
  Client.Cancel();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Screens.Reports.empty());
  EXPECT_TRUE(Screens.Failures.empty());
}

// Uses its own locals in place of the fixture, since the client must end before the recorder and
// the server. The inner block ends it in the middle of a request.
TEST(WalletClient, DestroyedWhileAskingReportsNothing) {
  TPlainMainLoop loop;
  TTempFolder folder{"wallets-stop"};
  THttpsTestServer server(folder.Path() + "/ca.pem");
  // Leading spaces are legal in JSON, so the reply would give a report if it were let through.
  server.SetAnswer("/rawaddr/slow", {200, "OK", std::string(64 * 1024, ' ') + R"({"txs":[]})", 1024, 100ms});
  TTxsScreens screens;
  {
    TWalletClient client({server.BaseURL(), "", "", "", "", "", folder.Path() + "/ca.pem"}, screens.Target());
    client.GetTransactions("slow", "BTC");
    client.GetTransactions("other", "LTC");  // no Litecoin host: nothing asked
    // The answer takes seconds to arrive; the client goes long before.
    loop.RunUntil([] { return false; }, 300ms);
  }
  // Runs the loop again so that a reply still queued would show up in the records.
  loop.RunUntil([] { return false; }, 200ms);
  EXPECT_TRUE(screens.Reports.empty());
  EXPECT_EQ(screens.Failures.size(), 1u);  // the Litecoin one, at once
}

}  // namespace
