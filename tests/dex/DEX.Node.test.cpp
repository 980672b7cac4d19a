// The DEX bridge inside the real application core: the scripted server orders
// payouts, the core's sent requests are executed into the core's chain, and
// what the bridge reports comes back to the server.

#include <random>

#include <nlohmann/json.hpp>

#include "Accounts.KeyFile.h"
#include "Blockchain.Core.h"
#include "Blockchain.Token.h"
#include "DEX.Server.Types.h"
#include "DexCoreFixture.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"

namespace {

using J = nlohmann::json;
constexpr TAmount kCoin = 100'000'000;  // NUBX has 8 decimals

// Fixture with two operators, each owning a token and a key of its own. The constructor fills the
// ledger and StartWith brings the core up on it. A test then sends orders through Server, waits
// for signed requests in FDoubles.Net->Sent, puts them into the chain with ExecuteSent and calls
// BlocksReceived so that the bridge looks at the new transfers.
class DexNode : public TDexCoreFixture {
 protected:
  // The keys are member initializers, so they exist before this body registers their public
  // halves. After it runs the operator holds 1'000'000 - 10 = 999'990 NUBX, the figure the balance
  // test expects, and the user holds 10.
  DexNode() {
    Operator = Ledger.Register("dex@example.com", "op", "", AsText(RSAPublicKeyOf(OperatorKey)));
    Operator2 = Ledger.Register("dex2@example.com", "op2", "", AsText(RSAPublicKeyOf(Operator2Key)));
    Nubx = Ledger.CreateToken(Operator, "NUBX", "nubx", 0, 8, 0);
    OperatorHolding = Ledger.NewHolding(Operator, Nubx, "");
    Ledger.Transfer(0, OperatorHolding, 1'000'000 * kCoin);
    Zed = Ledger.CreateToken(Operator2, "ZED", "zed", 0, 2, 0);
    Ledger.Transfer(0, Ledger.NewHolding(Operator2, Zed, ""), 1000 * 100);
    const int64_t userHolding = Ledger.NewHolding(User, Nubx, "");
    Ledger.Transfer(OperatorHolding, userHolding, 10 * kCoin);
  }
  static std::string AsText(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

  // The defaults make a working setup, and a test changes just the setting it is about.
  // "account_id" stays Operator even when the e-mail names the second operator.
  J Config(const std::string& email = "dex@example.com", const std::string& pass = "op",
           const std::string& key = "operator-key") {
    return J{{"dex",
              {{"server", ServerAddress},
               {"port", Server.Port()},
               {"key", key},
               {"email", email},
               {"pass", pass},
               {"account_id", Operator}}}};
  }
  // The key file is named by the account number and written with a credential store on the same
  // path as the fixture's NodeCredentials, which is the store the bridge is given.
  void PutOperatorKey(int64_t account, const TBytes& key) {
    std::filesystem::create_directories(NetworkFile("testnet/webaccounts"));
    TFileCredentialStore credentials(TFolder::Combine(TFolder::GetDataPath(""), kCredentialFileName));
    WriteKeyFile(NetworkFile("testnet/webaccounts/" + std::to_string(account)), key, credentials);
  }
  // Starts the core with `config`; the operators' key files are in place.
  void StartWith(const J& config) {
    // The settings and both key files go to disk before Start, so they are there when the core
    // comes up.
    WriteFile("testnet/config", config.dump());
    PutOperatorKey(Operator, OperatorKey);
    PutOperatorKey(Operator2, Operator2Key);
    Start();
    SignIn();
  }
  // Starts and waits for the bridge's log-in.
  void StartLoggedIn() {
    StartWith(Config());
    ASSERT_TRUE(Wait([&] { return Server.Lines().size() == 1; }));
    ASSERT_TRUE(Node->IsLogin());
  }
  // The amount is pasted in as a bare JSON number, so text such as 1E-9 or -5 reaches the bridge
  // exactly as the test wrote it.
  void Order(int64_t to, const std::string& token, const std::string& amount) {
    Server.Send(
        DexMessage("n.p", "{\"i\":" + std::to_string(to) + ",\"t\":\"" + token + "\",\"a\":" + amount + "}"));
  }
  size_t SentCount() const { return FDoubles.Net->Sent.size(); }
  // The server's lines from `from` on, method by method.
  std::vector<TDEXRequest> Messages(size_t from = 1) {
    std::vector<TDEXRequest> out;
    const auto lines = Server.Lines();
    for (size_t i = from; i < lines.size(); ++i) out.push_back(DexFromJSON<TDEXRequest>(lines[i]));
    return out;
  }
  // The NUBX all holdings hold together, and one account's.
  TAmount Supply(int64_t account = 0) {
    TBlockchain& db = *FCore->Blockchain();
    TAmount total = 0;
    // Record 0 is the chain's initial block and no holding, so the scan starts at 1. A holding and
    // its balance share one index in the two chains; account 0 means no filter by owner.
    for (int64_t i = 1; i < db.OwnedTokenChain()->Count(); ++i) {
      const auto holding = db.OwnedTokenChain()->Get(i).Data;
      if (holding.IcoID == Nubx && (account == 0 || holding.OwnerID == account))
        total += db.StateTokenChain()->Get(i).Data.Amount;
    }
    return total;
  }

  const TBytes OperatorKey = NewRSAKey();
  const TBytes Operator2Key = NewRSAKey();
  int64_t Operator = 0, Operator2 = 0, Nubx = 0, Zed = 0, OperatorHolding = 0;
};

// An empty key and three malformed settings must each keep the bridge idle: a port given as text,
// a port above 65535 and a key that is a number.
TEST_F(DexNode, WithoutAKeyOrWithABadSettingNothingConnects) {
  StartWith(Config("dex@example.com", "op", ""));
  J textPort = Config(), widePort = Config(), textKey = Config();
  textPort["dex"]["port"] = "20000";
  widePort["dex"]["port"] = 70000;
  textKey["dex"]["key"] = 5;
  for (const J& config : {textPort, widePort, textKey})
    Node->DoSwitchNetwork(kTestNet, FCore->NetDataPath(), config);
  // No event marks a connection that is not made, so the loop runs for a fixed time before the
  // counts are checked.
  RunFor(FLoop, 300ms);
  EXPECT_EQ(Server.Accepted(), 0);
  EXPECT_FALSE(Node->Connected());
  EXPECT_NE(LogText("dex_server").find("the DEX bridge stays idle: \"dex.port\" is not a whole number"),
            std::string::npos);
}

TEST_F(DexNode, LogsInAndLogsNoSecret) {
  StartLoggedIn();
  const TDEXRequest login = DexFromJSON<TDEXRequest>(Server.Lines().at(0));
  EXPECT_EQ(login.Method, "u.l");
  EXPECT_EQ(login.Data, R"({"i":0,"p":"operator-key","v":12})");
  const std::string log = LogText("dex_server") + LogText("dex");
  EXPECT_EQ(log.find("operator-key"), std::string::npos) << log;
  // The password is searched for with its quotes, because the bare letters "op" also occur inside
  // ordinary words.
  EXPECT_EQ(log.find("\"op\""), std::string::npos) << log;
}

TEST_F(DexNode, APayoutLandsInABlockAndIsReportedOnce) {
  StartLoggedIn();
  Order(User, "NUBX", "2.5");
  ASSERT_TRUE(Wait([&] { return SentCount() == 1; }));
  // The request must carry the operator's account and verify against the operator's public key,
  // which shows that the key file written by the fixture did the signing.
  const TRequestSign sent = TRequestSign::FromBytes(FDoubles.Net->Sent[0]);
  EXPECT_EQ(sent.AccountID, Operator);
  EXPECT_TRUE(sent.Verify(RSAPublicKeyOf(OperatorKey)));

  // The same block holds a transfer between two other accounts.
  TQueriesCore queries(*FCore->Blockchain());
  // A second wallet signs with the user's key, so the block also holds a transfer that the bridge
  // must leave out of its report.
  TTransactionCore wallet(*FCore->Blockchain(), queries);
  wallet.SetPrivateKey(User, UserKey);
  FCore->SendRequest(
      wallet.GetRequestTransferToken(int32_t(User), "r", "NUBX", "", "", int32_t(User), int32_t(Other), 1));
  // One result per request, in the order sent; an empty text means it was executed.
  ASSERT_EQ(ExecuteSent(), (std::vector<std::string>{"", ""}));
  // The payout was executed first and the user's transfer second, so they are the last two
  // records: with a count of 12 the payout is 10 and the other 11.
  const int64_t payout = FCore->Blockchain()->TransferChain()->Count() - 2;
  FCore->BlocksReceived();
  ASSERT_TRUE(Wait([&] { return Messages().size() == 1; }));
  const TDEXRequest report = Messages().at(0);
  EXPECT_EQ(report.Method, "n.t");
  // Parsed values are compared, so the order of the keys in the message does not matter. The
  // amount is 2.5 * kCoin in smallest units.
  EXPECT_EQ(
      J::parse(report.Data),
      (J{{"t",
          J::array({J{{"i", payout}, {"f", Operator}, {"t", User}, {"c", Nubx}, {"a", 250'000'000}}})}}));

  // A block of other accounts' transfers only: no message, and the scan moves on.
  FCore->SendRequest(
      wallet.GetRequestTransferToken(int32_t(User), "r", "NUBX", "", "", int32_t(User), int32_t(Other), 1));
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""});
  FCore->BlocksReceived();
  RunFor(FLoop, 200ms);
  EXPECT_EQ(Messages().size(), 1u);
  // The scan position equals the count, so the next transfer to look at is the one not yet
  // written. The foreign transfer was passed over and will not be read again.
  EXPECT_EQ(Node->LastTransaction(), FCore->Blockchain()->TransferChain()->Count());
}

TEST_F(DexNode, RefusedOrdersSendNothing) {
  StartLoggedIn();
  // The wide ID carries User in its low 32 bits, so narrowing it to int32_t would pay a real
  // account. 1E-9 is a tenth of the smallest unit, 1E-8.
  const struct {
    const char* Case;
    int64_t To;
    const char* Token;
    const char* Amount;
  } rows[] = {
      {"to the operator itself", Operator, "NUBX", "1"},
      {"to no account", 999999, "NUBX", "1"},
      {"to an ID wider than 32 bits", int64_t(1) << 32 | User, "NUBX", "1"},
      {"of a token the operator lacks", User, "NOPE", "1"},
      {"below the smallest unit", User, "NUBX", "1E-9"},
      {"a negative amount", User, "NUBX", "-5"},
  };
  for (const auto& row : rows) Order(row.To, row.Token, row.Amount);
  // A line that is not JSON must not stop the handling of the line behind it.
  Server.Send("{broken\r");
  // A good order after them shows they were all handled.
  Order(User, "NUBX", "1");
  ASSERT_TRUE(Wait([&] { return SentCount() == 1; }));
  // The extra time lets a wrongly accepted order show up as a second request.
  RunFor(FLoop, 200ms);
  EXPECT_EQ(SentCount(), 1u);
  EXPECT_TRUE(Messages().empty());
  const std::string log = LogText("dex_server");
  for (const char* reason : {"transfer yourself", "unknown receiver", "amount is less than the allowable"})
    EXPECT_NE(log.find(std::string("payout refused: ") + reason), std::string::npos) << reason << "\n" << log;
}

TEST_F(DexNode, AFailedSignInSignsNothing) {
  StartWith(Config("dex@example.com", "wrong"));
  // The bridge connects even though its sign-in fails, so the order and the lookup do reach it; it
  // must then neither log in, nor answer, nor sign.
  ASSERT_TRUE(Wait([&] { return Server.Accepted() == 1; }));
  Order(User, "NUBX", "1");
  Server.Send(DexMessage("n.u", R"({"i":1})"));
  RunFor(FLoop, 500ms);
  EXPECT_FALSE(Node->IsLogin());
  EXPECT_EQ(SentCount(), 0u);
  EXPECT_TRUE(Server.Lines().empty());
}

// Random payouts: every accepted one is signed by the operator and lands; the
// token's supply stays what it was, and each account gains exactly its payouts.
TEST_F(DexNode, ABurstOfRandomPayoutsIsAllSignedAndConservesSupply) {
  StartLoggedIn();
  const TAmount supply = Supply();
  // A fixed seed gives the same orders on each run.
  std::mt19937 random(53);
  std::map<int64_t, TAmount> expected;
  size_t accepted = 0;
  std::string burst;
  for (int i = 0; i < 200; ++i) {
    const int64_t receivers[] = {User, Other, Operator2, Operator, 424242};
    // Two of the five receivers, the operator itself and an account that does not exist, must be
    // refused, so they are left out of the expected sums.
    const int64_t to = receivers[random() % 5];
    // At most 1'000'000 units is 0.01 NUBX, so 200 orders need 2 NUBX at the most and the operator
    // cannot run short.
    const TAmount units = 1 + random() % 1'000'000;
    if (to != Operator && to != 424242) {
      expected[to] += units;
      ++accepted;
    }
    // The units travel as a decimal fraction, 250'000 as 0.0025, and must come back as the same
    // whole number or the balances at the end differ.
    const TDexServerTransfer order{to, "NUBX", static_cast<long double>(units) / kCoin};
    burst += DexMessage("n.p", DexToJSON(order));
  }
  std::map<int64_t, TAmount> before;
  // Balances are taken before the burst goes out, because the user already holds 10 NUBX.
  for (const auto& [account, _] : expected) before[account] = Supply(account);
  // All orders go out in one piece, so they pile up in the bridge's queue.
  Server.Send(burst);
  ASSERT_TRUE(Wait([&] { return SentCount() == accepted; }, 60s)) << SentCount() << "/" << accepted;
  // The queue had to grow, and the server was told.
  bool grew = false;
  for (const auto& m : Messages()) grew |= m.Method == "n.s" && m.Data.empty();
  EXPECT_TRUE(grew);
  const std::string log = LogText("dex_server");
  EXPECT_NE(log.find("down speed"), std::string::npos);
  EXPECT_NE(log.find("new transfer 98/100"), std::string::npos);
  EXPECT_NE(log.find("send transfer"), std::string::npos);
  const TBytes publicKey = RSAPublicKeyOf(OperatorKey);
  for (const TBytes& bytes : FDoubles.Net->Sent)
    EXPECT_TRUE(TRequestSign::FromBytes(bytes).Verify(publicKey));
  for (const std::string& result : ExecuteSent()) EXPECT_EQ(result, "");
  EXPECT_EQ(Supply(), supply);
  for (const auto& [account, gain] : expected) EXPECT_EQ(Supply(account), before[account] + gain) << account;
}

TEST_F(DexNode, AnswersLookupsAndBalances) {
  StartLoggedIn();
  // Five requests get four answers, so the positions checked below depend on the lower-case lookup
  // staying silent.
  Server.Send(DexMessage("n.u", R"({"i":999999})") +
              DexMessage("n.u", "{\"i\":" + std::to_string(User) + "}") +
              DexMessage("n.l.i", "{\"a\":" + std::to_string(Operator) + ",\"t\":\"nubx\",\"c\":3}") +
              DexMessage("n.l.i", "{\"a\":" + std::to_string(Operator) + ",\"t\":\"NUBX\",\"c\":3}") +
              DexMessage("n.b", ""));
  ASSERT_TRUE(Wait([&] { return Messages().size() == 4; }));
  const auto messages = Messages();
  EXPECT_EQ(messages[0].Method, "n.u");
  // An unknown account is still answered, with an empty "p", so the server is not left waiting.
  EXPECT_EQ(messages[0].Data, R"({"i":999999,"p":"","v":12})");
  const auto user = DexFromJSON<TDEXServerAuthUser>(messages[1].Data);
  EXPECT_EQ(user.ID, User);
  EXPECT_EQ(user.Pass.size(), 64u);
  EXPECT_EQ(user.Pass.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The lower-case symbol found nothing; the exact one is answered.
  EXPECT_EQ(messages[2].Method, "n.l.i");
  const auto token = DexFromJSON<TDexServerTokenInfo>(messages[2].Data);
  EXPECT_EQ(token.ID, Nubx);
  EXPECT_EQ(token.Decimals, 8);
  EXPECT_EQ(token.CounterID, 3);
  EXPECT_EQ(messages[3].Method, "n.b");
  // The balance is in whole coins and not in smallest units.
  EXPECT_EQ(J::parse(messages[3].Data)["balances"][0], (J{{"symbol", "NUBX"}, {"balance", 999990}}));
}

TEST_F(DexNode, AnotherOperatorAfterASwitchSignsWithItsOwnKey) {
  StartLoggedIn();
  // The switch goes through the same node object, so the first operator's account and key must not
  // survive in it. "account_id" still names the first operator, yet the queue must pay from the
  // account that signed in.
  Node->DoSwitchNetwork(kTestNet, FCore->NetDataPath(), Config("dex2@example.com", "op2"));
  ASSERT_TRUE(Wait([&] { return Server.Accepted() == 2 && Server.Lines().size() == 1; }));
  EXPECT_EQ(Node->QueueAccount(), Operator2);
  // The token of the first operator is foreign to the second.
  Order(User, "NUBX", "1");
  Order(User, "ZED", "1.5");
  // Just the ZED order may lead to a request; the NUBX order before it is dropped because this
  // operator has no NUBX.
  ASSERT_TRUE(Wait([&] { return SentCount() == 1; }));
  const TRequestSign sent = TRequestSign::FromBytes(FDoubles.Net->Sent[0]);
  EXPECT_EQ(sent.AccountID, Operator2);
  EXPECT_TRUE(sent.Verify(RSAPublicKeyOf(Operator2Key)));
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
}

}  // namespace
