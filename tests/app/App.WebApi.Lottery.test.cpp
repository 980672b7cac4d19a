// A lottery run end to end over HTTP: a game site drives the node's web API,
// the node's core sends the owner's contract requests, the contracts execute
// them, and the results are read back. Once on the node's own chain database,
// once with the core a client node of a loopback network whose server node
// executes the requests into blocks that reach the core through networking.

#include <nlohmann/json.hpp>

#include "../net/NetworkTestSupport.h"
#include "App.NetExchangeAdapter.h"
#include "AppChainFixture.h"
#include "AppWebApi.h"
#include "Loopback.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Lottery.Types.h"
#include "Transaction.Core.h"
#include "Transaction.Utils.h"

namespace {

using J = nlohmann::json;

constexpr TAmount kCoin = 100'000'000;  // NUBX has 8 decimals

// The core with the node's real web API, serving on a free loopback port; the
// user owns the game and the payment contract, the player pays from a wallet
// of its own. On a network the core also has the real network facade and a
// server node on the same chain.
class AppWebApiLottery : public TAppChainFixture {
 protected:
  explicit AppWebApiLottery(bool onNetwork = false) : FOnNetwork(onNetwork) {
    // The core again, now with the real web API in place of its double.
    SetAppCore(nullptr);
    FCore.reset();
    TAppServiceFactories factories = MakeRecordingFactories(FDoubles);
    factories.WebApiCore = Api.Factory();
    if (onNetwork) factories.NetExchange = NetExchangeFactory();
    FCore = std::make_shared<TTestAppCore>(factories);
    SetAppCore(FCore);

    const TBytes playerPublicKey = RSAPublicKeyOf(PlayerKey);
    Player = Ledger.Register("player@example.com", "pw", "",
                             std::string(playerPublicKey.begin(), playerPublicKey.end()));
    const int64_t nubx = Ledger.CreateToken(User, "NUBX", "nubx", 0, 8, 0);
    for (const auto& [account, amount] : {std::pair{User, 10'000 * kCoin}, std::pair{Player, 100 * kCoin}})
      Ledger.Transfer(0, Ledger.NewHolding(account, nubx, ""), amount);
    Ledger.AddContract(User, "system://epic.dadoruzid");
    Payments = Ledger.AddContract(User, "system://payments");
  }

  void SetUp() override {
    if (FOnNetwork) StartServer();
    Start();
    if (FOnNetwork) {
      // Until the node is level with its server, its import may hold the chain.
      ASSERT_TRUE(WaitFor(
          FLoop, [this] { return FLog.Has("UI.HideWaitingBlockchain"); }, 60s))
          << Server->Report();
      Height = LocalHeight();
    }
    SignIn();
    ASSERT_EQ(FCore->GetAccountID(), User);
    ASSERT_TRUE(Api.Created());
    Api.WritePublicKey(FCore->NetDataPath() + "/lotto_testnet.pub");
    ASSERT_TRUE(Api.Serve());
  }
  void TearDown() override { Api.Stop(); }

  // The server node on a copy of the core's chain, and the core's network
  // configuration: a client of that server only, since a listener would take
  // the protocol's port on every address.
  void StartServer() {
    const std::string folder = FTemp.File("server");
    WriteFolderFiles(folder + "/data", Ledger.DataFiles());
    const std::string address = Loopback(28, 2);
    Server = std::make_unique<TNodeProcess>(address, folder, std::vector<std::string>{address});
    WriteFile("testnet/config",
              J{{"servers", J::array({address})}, {"net", {{"server-enabled", false}}}}.dump());
  }
  int64_t LocalHeight() {
    const std::lock_guard lock(FCore->Blockchain()->Monitor());
    return FCore->Blockchain()->MasterChain()->Count();
  }
  // Brings the requests sent since the last call into the core's chain and
  // fails when one did not pass: on a network, waits until the server's new
  // blocks reached the core.
  void Deliver() {
    if (!FOnNetwork) {
      EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
      return;
    }
    const int64_t before = Height;
    EXPECT_TRUE(WaitFor(
        FLoop,
        [&] {
          Height = LocalHeight();
          return Height > before && Server->Status().Height == Height;
        },
        30s))
        << Server->Report();
  }

  // The body of a 200 reply.
  std::string Exchange(const std::string& method, const std::string& target, const std::string& body = "") {
    const TAppWebApi::TReply reply = Api.Exchange(method, target, body);
    EXPECT_EQ(reply.Status, 200) << method << " " << target << ": " << reply.Body;
    return reply.Body;
  }
  // A game command signed by the game site.
  std::string Command(const std::string& method, const J& data) {
    return Exchange("POST", "/api/contract/dadoruzid/" + method, Api.SignedBody(data.dump()));
  }
  J Read(const std::string& tail) { return J::parse(Exchange("GET", "/api/contract/dadoruzid/" + tail)); }

  // The newest invoice of the payment contract.
  int64_t LastInvoice() {
    int64_t invoice = 0;
    for (const auto& block : *FCore->Blockchain()->ContractsResultChain())
      if (block.ID != 0 && block.Data.ContractID == Payments &&
          ResultDataType(block.Data.ResultData) == RESULT_TYPE_PAYMENT)
        invoice = block.ID;
    return invoice;
  }
  // The player's wallet pays `invoice`; the request leaves through the core's
  // networking as the core's own do.
  void PayFromPlayer(int64_t invoice) {
    TQueriesCore queries(*FCore->Blockchain());
    TTransactionCore wallet(*FCore->Blockchain(), queries);
    wallet.SetPrivateKey(Player, PlayerKey);
    FCore->SendRequest(wallet.GetRequestDoContract(int32_t(Player), "pay", Payments, "DoPayment",
                                                   JoinParams({std::to_string(invoice), "1"})));
  }

  void StartedBoughtPaidDrawnAndReadBack();

  const bool FOnNetwork;
  std::unique_ptr<TNodeProcess> Server;
  // The core's master count after the last delivery.
  int64_t Height = 0;
  const TBytes PlayerKey = NewRSAKey();
  TAppWebApi Api{FLoop};
  int64_t Player = 0, Payments = 0;
};

class AppWebApiLotteryOnNetwork : public AppWebApiLottery {
 protected:
  AppWebApiLotteryOnNetwork() : AppWebApiLottery(true) {}
};

void AppWebApiLottery::StartedBoughtPaidDrawnAndReadBack() {
  const std::string success = R"({"success": true})";

  EXPECT_EQ(Command("start", {{"edition", 1},
                              {"jackpot", {1000, 100, 10, 5, 4, 3, 2}},
                              {"currency", "NUBX"},
                              {"win_numbers", "1234567"}}),
            success);
  Deliver();
  const J editions = Read("editions")["editions"];
  ASSERT_EQ(editions.size(), 1U) << editions;
  EXPECT_EQ(editions[0]["edition"], 1);
  EXPECT_EQ(editions[0]["jackpot"], J({1000, 100, 10, 5, 4, 3, 2}));

  const J tickets = {{{"id", 1}, {"numbers", "1234567"}}, {{"id", 2}, {"numbers", "0000000"}}};
  EXPECT_EQ(Command("buy", {{"account", Player},
                            {"amount", 2},
                            {"currency", "NUBX"},
                            {"data", {{"payment", 77}, {"edition", 1}, {"tickets", tickets}}}}),
            success);
  Deliver();
  const int64_t invoice = LastInvoice();
  ASSERT_NE(invoice, 0);
  EXPECT_EQ(Read("tickets?edition=1")["tickets"][0]["state"], "unpaid");

  PayFromPlayer(invoice);
  Deliver();
  const J payments = Read("payments?edition=1")["payments"];
  ASSERT_EQ(payments.size(), 1U) << payments;
  EXPECT_EQ(payments[0]["buyer"], Player);
  EXPECT_EQ(payments[0]["status"], 1);
  EXPECT_EQ(payments[0]["amount"], 2);
  const J paidTickets = Read("tickets?edition=1")["tickets"];
  ASSERT_EQ(paidTickets.size(), 2U) << paidTickets;
  for (const J& ticket : paidTickets) {
    EXPECT_EQ(ticket["state"], "paid");
    EXPECT_EQ(ticket["buyer"], Player);
  }

  // The same signed command again is refused and sends nothing.
  const std::string drawBody = Api.SignedBody(R"({"edition":1})");
  EXPECT_EQ(Exchange("POST", "/api/contract/dadoruzid/draw", drawBody), success);
  EXPECT_EQ(Exchange("POST", "/api/contract/dadoruzid/draw", drawBody),
            R"({"success":false,"error":"sign already used"})");
  Deliver();

  const J results = Read("results?edition=1")["editions"];
  ASSERT_EQ(results.size(), 1U) << results;
  EXPECT_EQ(results[0]["win_numbers"], "1234567");
  EXPECT_EQ(results[0]["currency"], "NUBX");
  EXPECT_EQ(results[0]["amount"], 2);
  EXPECT_EQ(results[0]["win_tickets"], 1);
  EXPECT_EQ(results[0]["win_amount"], 1000);
  const J wins = Read("winresult?edition=1")["tickets"];
  ASSERT_EQ(wins.size(), 1U) << wins;
  EXPECT_EQ(wins[0]["buyer"], Player);
  EXPECT_EQ(wins[0]["numbers"], "1234567");
  EXPECT_EQ(wins[0]["win_count"], 7);
  EXPECT_EQ(wins[0]["win_amount"], 1000);
}

TEST_F(AppWebApiLottery, StartedBoughtPaidDrawnAndReadBack) { StartedBoughtPaidDrawnAndReadBack(); }

TEST_F(AppWebApiLotteryOnNetwork, StartedBoughtPaidDrawnAndReadBack) { StartedBoughtPaidDrawnAndReadBack(); }

}  // namespace
