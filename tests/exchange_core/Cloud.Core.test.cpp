/*
 * Drives the cloud exchange client against the fixture's local server. A test issues a request,
 * reads the line the client sent with NextLine or NextWord, answers with Reply, and then checks
 * the logged UI calls, the queue and the on-chain transfers. Requests wait in a queue as steps;
 * the front one is sent and stays queued until an answer, an error, a time-out or a lost
 * connection ends it. Answers are handled asynchronously, so tests wait for the queue to empty or
 * for the next line before checking results. Transfers collect in FDoubles.Net->Sent, and balances
 * follow once ExecuteSent has run them.
 */
#include "Cloud.Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Exchange.CloudUtils.h"
#include "ExchangeCoreFixture.h"
#include "Lib.Format.h"

namespace {

class CloudCore : public TExchangeCoreFixture {
 protected:
  // What follows the command word in a request after log-in. The leading space lets a test append
  // it straight to the word.
  std::string Token() const { return std::string(" ") + kCloudConnection + " " + kCloudToken; }
  // The user's QVX balance made exactly `amount` by paying the rest to the other account.
  void KeepQvx(long double amount) {
    // With the starting balance of 100, KeepQvx(5) sends 95 away.
    FCore->Transfer("QVX", OtherID(), QvxBalance() - amount);
    // ExecuteSent gives one text per transaction, empty on success, so this expects exactly one
    // transfer that went through.
    ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""});
    ASSERT_EQ(QvxBalance(), amount);
  }
  // The user confirms an exchange of `amount` QVX; its step sends "Exchange".
  void ConfirmExchange(long double amount) {
    // Nothing goes to the service before the confirmation. The step is left unanswered here, and
    // the caller decides what the service replies.
    FCore->DoCloudExchange("QVX", false, amount, 0);
    FCore->ConfirmResult(true, kConfirmCloudExchange);
    ASSERT_EQ(NextWord(), "Exchange");
  }
  // Depending on the step, an error reaches the user through one of two UI calls, so both are
  // counted.
  int Shown(const std::string& text) const {
    return FLog.Count("UI.ShowException " + text) + FLog.Count("UI.ShowCloudExchangeResult " + text);
  }
};

}  // namespace

TEST_F(CloudCore, FirstContactRegistersTheAccount) {
  StartAndSignIn();
  ASSERT_TRUE(WaitFor([this] { return Server.Accepted == 1; }));
  // The service speaks first: the client sends its credentials only after c2 has given it the
  // connection name.
  Reply(std::string("c2 ") + kCloudConnection);
  EXPECT_EQ(NextLine(), std::string("CheckPW C1 user@example.com pw ipa"));
  // Error 816 makes the client register the account and, once that is answered, repeat the same
  // log-in check.
  Reply("URKError x y 816");
  EXPECT_EQ(NextLine(), "RegLight C1 user@example.com pw " + std::to_string(User) + " pw");
  Reply("_RegLight x " + std::to_string(User));
  EXPECT_EQ(NextWord(), "CheckPW");
  Reply(std::string("_StartClient x ") + kCloudToken + " 1 " + std::to_string(User));
  // Signing in also queued a ratio request; it goes out once _StartClient has delivered the token.
  EXPECT_EQ(NextLine(), "GetCrRatio" + Token());
  // The first number, 40000, becomes the ZBTC rate in USD that is checked at the end.
  Reply("_GetCrRatio x 40000 100 2000 0.1");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  // The keep-alive log-in step logged in; the ratio step found the connection ready.
  EXPECT_EQ(FLog.Count("UI.SetCloudLogin"), 1);
  // The 816 was dealt with by registering, so the user must not see it as an error.
  EXPECT_TRUE(FLog.Starting("UI.ShowException").empty());
  EXPECT_TRUE(FLog.Has("UI.SetCloudRatio"));
  EXPECT_EQ(FCore->GetRate("ZBTC", "USD"), 40000);
}

TEST_F(CloudCore, QueueHoldsElevenStepsAndDropsAllOnTheTwelfth) {
  SignInServed();
  // The first step is sent at once but keeps its place until answered: one in flight and ten
  // waiting make eleven, with queue positions 0 to 10.
  for (int i = 0; i < 11; ++i) FCore->CloudRequestRatio();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  EXPECT_EQ(Cloud->QueueLength(), 11u);
  const std::string log = LogText("cloud");
  EXPECT_NE(log.find("Add procedure SendRequestRatio to queue[1]"), std::string::npos);
  EXPECT_NE(log.find("Add procedure SendRequestRatio to queue[10]"), std::string::npos);
  // One step too many empties the whole queue, including the one in flight, and the user sees a
  // single message instead of one per dropped step.
  FCore->CloudRequestRatio();
  EXPECT_EQ(Cloud->QueueLength(), 0u);
  EXPECT_EQ(FLog.Count("UI.ShowException too many requests"), 1);
  EXPECT_TRUE(Cloud->ClientKeepAlive());
  EXPECT_TRUE(NothingSent());
}

TEST_F(CloudCore, ForbiddenCoinSendsNothing) {
  SignInServed();
  FCore->CloudRequestBalance("XYZ");
  EXPECT_EQ(FLog.Count("UI.ShowException forbidden coin"), 1);
  EXPECT_EQ(Cloud->QueueLength(), 0u);
  EXPECT_TRUE(NothingSent());
  // The request is logged even though it is refused, so the log still shows what was asked for.
  EXPECT_NE(LogText("cloud").find("Execute request balance XYZ"), std::string::npos);
  // An offer of a pair without a symbol ID is refused the same way.
  FCore->CloudCreateOffer(1, "XYZ", "QVX", 1, 1, 46000);
  EXPECT_EQ(FLog.Count("UI.ShowException forbidden coin"), 2);
  EXPECT_TRUE(NothingSent());
}

TEST_F(CloudCore, BalanceCreatesTheAddressOnce) {
  SignInServed();
  FCore->CloudRequestBalance("BTC");
  EXPECT_EQ(NextLine(), "GetWaletFullInfo" + Token() + " * 18332");
  // Error 780 makes the client create an address for the coin and then ask for the balance again.
  Reply("URKError x y 780");
  EXPECT_EQ(NextLine(), "CreateNewAdres" + Token() + " * 18332");
  Reply("CreateNewAdres x y addr1");
  EXPECT_EQ(NextWord(), "GetWaletFullInfo");
  // Address and amount arrive as one word joined by '='. The amount may carry a comma and is shown
  // with a point.
  Reply("GetWaletFullInfo x y addr1=1,5 18332");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  EXPECT_TRUE(FLog.Has("UI.SetCloudBalance BTC addr1 1.5"));

  // A service that keeps answering 780 gets one creation, then the error is shown.
  FLog.Clear();
  FCore->CloudRequestBalance("BTC");
  EXPECT_EQ(NextWord(), "GetWaletFullInfo");
  Reply("URKError x y 780");
  EXPECT_EQ(NextWord(), "CreateNewAdres");
  Reply("CreateNewAdres x y addr1");
  EXPECT_EQ(NextWord(), "GetWaletFullInfo");
  // The second 780 after a creation ends the step, which prevents an endless loop of creating and
  // asking. The text between the angle brackets becomes the message.
  Reply("URKError x y 780 <no address>");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  EXPECT_EQ(FLog.Count("UI.ShowException no address"), 1);
  EXPECT_TRUE(NothingSent());
}

TEST_F(CloudCore, NetworkSelectsHostPortAndKeepAlive) {
  CloudSettings.MainnetHost = "main.invalid";
  SignInServed();
  // A value that is absent or null falls back to a default: the host to the one set for the
  // network, the port to 8765. The port 70000 does not fit into 16 bits and falls back as well,
  // while the host given beside it is still used.
  const struct {
    const char* Network;
    const char* Config;
    const char* Host;
    uint16_t Port;
    bool KeepAlive;  // after the queue ran empty
  } cases[] = {
      {"devnet", "null", "127.0.0.1", 8765, false},
      {"devnet", R"({"cloud":{"port":9000,"keepalive":true}})", "127.0.0.1", 9000, true},
      {"mainnet", R"({"cloud":{"host":null,"port":null}})", "main.invalid", 8765, false},
      {"testnet", R"({"cloud":{"host":"other.invalid","port":70000}})", "other.invalid", 8765, false},
  };
  for (const auto& c : cases) {
    Cloud->SetNetwork(c.Network, nlohmann::json::parse(c.Config));
    EXPECT_EQ(Cloud->CloudHost(), c.Host) << c.Config;
    EXPECT_EQ(Cloud->CloudPort(), c.Port) << c.Config;
    // A step that fails at once leaves the queue empty again.
    Cloud->SendRequestBalance("XYZ");
    // An empty queue lets the connection go unless the configuration asks to keep it, as the
    // second row does.
    EXPECT_EQ(Cloud->ClientKeepAlive(), c.KeepAlive) << c.Config;
  }
}

TEST_F(CloudCore, UnsetHostFailsTheStepClearly) {
  CloudSettings.TestnetHost.clear();
  StartAndSignIn();
  // Without a host signing in queues nothing, whereas the explicit request below has to tell the
  // user why it fails. Neither opens a connection.
  EXPECT_EQ(Cloud->QueueLength(), 0u);
  FCore->CloudRequestRatio();
  EXPECT_EQ(FLog.Count("UI.ShowException the cloud exchange service is not configured"), 1);
  EXPECT_EQ(Cloud->QueueLength(), 0u);
  EXPECT_EQ(Server.Accepted, 0);
}

TEST_F(CloudCore, BlockImportsQueueOneReport) {
  WriteCloudConfig({{"notify_transactions", true}});
  SignInServed();
  FCore->Transfer("QVX", OtherID(), 1.5L);
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""});
  FCore->CloudRequestRatio();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  // The unanswered ratio request holds the front of the queue, so the report has to wait. The
  // second call finds it still waiting and adds nothing: 1 + 1 = 2.
  Cloud->BlocksReceived();
  Cloud->BlocksReceived();
  EXPECT_EQ(Cloud->QueueLength(), 2u);
  Reply("_GetCrRatio x 1 2 3 4");
  const std::string report = NextLine();
  EXPECT_TRUE(report.starts_with("BlockchainTransactions" + Token() + " * <")) << report;
  EXPECT_NE(report.find(" QVX 1.5 " + std::to_string(User) + " " + OtherID() + ">"), std::string::npos)
      << report;
  // Each transaction stands in its own angle brackets, so "> <" would mean that more than one was
  // reported.
  EXPECT_EQ(report.find("> <"), std::string::npos) << report;
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  // Nothing new: nothing sent.
  Cloud->BlocksReceived();
  EXPECT_TRUE(NothingSent());
  EXPECT_FALSE(Cloud->WaitNotifyTransactions());
}

TEST_F(CloudCore, EmptiedQueueDoesNotStopReports) {
  WriteCloudConfig({{"notify_transactions", true}});
  SignInServed();
  FCore->CloudRequestRatio();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  Cloud->BlocksReceived();
  Cloud->Cancel();
  // The waiting report went down with the queue. If its flag stayed set, later blocks would be
  // taken as already covered and no report would follow.
  EXPECT_FALSE(Cloud->WaitNotifyTransactions());
  FCore->Transfer("QVX", OtherID(), 1);
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""});
  Cloud->BlocksReceived();
  EXPECT_EQ(NextWord(), "BlockchainTransactions");
}

TEST_F(CloudCore, KnownOfferAccountIsNotAskedAgain) {
  SignInServed();
  for (int round = 0; round < 2; ++round) {
    const size_t sent = FDoubles.Net->Sent.size();
    FCore->CloudCreateOffer(2, "QVX", "BTC", 1, 0.5L, 46000);
    // The account from the first answer is kept, so the second round goes straight to CreateOffer;
    // a repeated question would be read by the NextWord below and fail there.
    if (round == 0) {
      EXPECT_EQ(NextLine(), "GetOfferAccount" + Token());
      Reply("_GetOfferAccount x " + OtherID());
    }
    EXPECT_EQ(NextWord(), "CreateOffer") << round;
    // The on-chain side went to the offer account before the offer.
    EXPECT_EQ(FDoubles.Net->Sent.size(), sent + 1) << round;
    Reply("_CreateOffer x y 7" + std::to_string(round));
    ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  }
  EXPECT_EQ(Cloud->OfferAccount(), Other);
  EXPECT_EQ(FLog.Count("UI.SetCloudCreateOffer"), 2);
}

TEST_F(CloudCore, StepWithoutAnswerTimesOutAndTheNextRuns) {
  SignInServed();
  Cloud->SetStepTimeout(300);
  FCore->CloudRequestRatio();
  FCore->CloudRequestCommission();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  // No answer: the step fails, the connection is closed and the next step logs in anew.
  ServeLogin();
  EXPECT_EQ(FLog.Count("UI.ShowException no answer from the cloud exchange"), 1);
  EXPECT_EQ(NextWord(), "GetCommission");
  Reply("ResponseCommission x 1 2 3");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  EXPECT_TRUE(FLog.Has("UI.SetCloudStaticCommission"));
  // One connection from signing in and one opened after the time-out.
  EXPECT_EQ(Server.Accepted, 2);
}

TEST_F(CloudCore, LostConnectionDropsTheStepInFlight) {
  SignInServed();
  FCore->CloudRequestRatio();
  FCore->CloudRequestCommission();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  // The ratio step had already been sent, so it ends with the connection and is not repeated. Only
  // the commission step, which was still waiting, runs after the new log-in.
  Server.Close();
  ServeLogin();
  EXPECT_EQ(NextWord(), "GetCommission");
  EXPECT_EQ(Cloud->QueueLength(), 1u);
  EXPECT_TRUE(FLog.Has("UI.WaitCancel"));
}

TEST_F(CloudCore, ServiceTransferPaysOnlyWhatTheUserConfirmed) {
  SignInServed();
  // The balance equals the agreed amount, so 5 can just be paid while 5.0000001 exceeds it.
  KeepQvx(5);
  // In the second to fourth rows the requested amount was not confirmed either, yet another error
  // is answered: coin, amount and funds are checked before the confirmation. The fifth row shows
  // that a smaller amount than the agreed one is refused too, so the match has to be exact.
  const struct {
    const char* Request;    // after "UTransfer x <other> "
    long double Confirmed;  // 0: nothing confirmed
    const char* Answer;     // after "<word> C1 TOK9"
    bool Paid;
  } cases[] = {
      {"qvx 5", 0, "URKError: 781 \"payment not confirmed by the user\"", false},
      {"BTC 1", 5, "URKError: 1109 \"wrong coin\"", false},
      {"QVX 0", 5, "URKError: 1111 \"wrong amount\"", false},
      {"qvx 5.0000001", 5, "URKError: 782 \"insufficient funds\"", false},
      {"QVX 4", 5, "URKError: 781 \"payment not confirmed by the user\"", false},
      {"qvx 5", 5, "_UTransfer:", true},
  };
  for (const auto& c : cases) {
    // Removes the exchange step the previous row left unanswered; otherwise the next one would
    // wait behind it and ConfirmExchange would not see its request.
    Cloud->Cancel();
    if (c.Confirmed != 0) ConfirmExchange(c.Confirmed);
    const size_t sent = FDoubles.Net->Sent.size();
    Reply("UTransfer x " + OtherID() + " " + c.Request);
    std::string answer = NextLine();
    const size_t word = answer.find(' ');
    // Token() begins with the space at this position, so the cut removes the connection name and
    // the token together: "_UTransfer C1 TOK9" becomes "_UTransfer:".
    answer = answer.substr(0, word) + ":" + answer.substr(word + Token().size());
    EXPECT_EQ(answer, c.Answer) << c.Request;
    EXPECT_EQ(FDoubles.Net->Sent.size(), sent + (c.Paid ? 1 : 0)) << c.Request;
  }
  // Paid once: the agreement is used up.
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
  EXPECT_EQ(QvxBalance(), 0);
}

TEST_F(CloudCore, ServiceTransferBySymbolID) {
  SignInServed();
  ConfirmExchange(2);
  // The coin may be given by its symbol ID, here 5 for QVX. The payment of 2 leaves 100 - 2 = 98.
  Reply("UTransfer x " + OtherID() + " 5 2");
  EXPECT_EQ(NextWord(), "_UTransfer");
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
  EXPECT_EQ(QvxBalance(), 98);
}

TEST_F(CloudCore, ExchangePaymentMatchesTheConfirmation) {
  SignInServed();
  ConfirmExchange(5);
  // The answer itself asks for the payment. It names the confirmed 5, so 100 - 5 = 95 remain.
  Reply("_Exchange x " + OtherID() + " QVX 5 11");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
  EXPECT_EQ(QvxBalance(), 95);
  EXPECT_TRUE(FLog.Has("UI.ShowCloudExchangeResult"));

  FLog.Clear();
  ConfirmExchange(5);
  // Asking for 6 after 5 was confirmed pays nothing, not even the agreed part. The step still
  // ends, so the queue empties.
  Reply("_Exchange x " + OtherID() + " QVX 6 12");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  EXPECT_TRUE(ExecuteSent().empty());
  EXPECT_EQ(Shown("payment not confirmed by the user"), 1);
  EXPECT_TRUE(FLog.Has("UI.WaitCancel"));
}

TEST_F(CloudCore, ForgingOfAnUnknownTokenAnswersZero) {
  SignInServed();
  // The token does not exist, so forging raises an error. It is logged and turned into the amount
  // 0, and the service still gets its answer.
  Reply("UForging2 x " + OtherID() + " NOPE 2");
  EXPECT_EQ(NextLine(), "_UForging2" + Token() + " " + OtherID() + " 0");
  EXPECT_NE(LogText("cloud").find("Exception: "), std::string::npos);
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(CloudCore, AccountBalanceReport) {
  SignInServed();
  // One amount is returned per coin, in the order asked; JXT, of which the user holds none, gives
  // 0.
  Reply("GetAccountBalance x y JXT QVX");
  EXPECT_EQ(NextLine(), "_GetAccountBalance" + Token() + " 0 100");
}

TEST_F(CloudCore, BalancesAndBalanceChanges) {
  SignInServed();
  FCore->CloudRequestBalances();
  EXPECT_EQ(NextWord(), "GetWalletsFullInfo");
  // The entries are matched to coins by position, and the text before '=' is the address. The
  // fifth entry, w=5, leads to no UI call, so six of the seven are shown.
  Reply("GetWalletsFullInfo x y b=1 l=2 e=3 u=4 w=5 t=6 tu=7");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  EXPECT_EQ(FLog.Starting("UI.SetCloudBalance"),
            (std::vector<std::string>{"UI.SetCloudBalance BTC b 1", "UI.SetCloudBalance LTC l 2",
                                      "UI.SetCloudBalance ETH e 3", "UI.SetCloudBalance USDT u 4",
                                      "UI.SetCloudBalance TRX t 6", "UI.SetCloudBalance TRON_USDT tu 7"}));
  FLog.Clear();
  // These messages come without a request. The coin stands last, either as a port, 18332 for BTC,
  // or as a name.
  Reply("ChangeBalance x y a=1 18332");
  Reply("ChangeBalance x y c=2 USDT");
  ASSERT_TRUE(WaitFor([this] { return FLog.Starting("UI.SetCloudBalance").size() == 2; }));
  EXPECT_EQ(FLog.Starting("UI.SetCloudBalance"),
            (std::vector<std::string>{"UI.SetCloudBalance BTC a 1", "UI.SetCloudBalance USDT c 2"}));
}

TEST_F(CloudCore, NotificationLeavesTheQueueAlone) {
  SignInServed();
  FCore->CloudRequestRatio();
  FCore->CloudRequestCommission();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  // A notification is not an answer to the step in flight. If it ended that step, the commission
  // request would go out now and NothingSent would fail.
  Reply("NotifyEvent x y 2 3 99");
  ASSERT_TRUE(WaitFor([this] { return FLog.Has("UI.SetCloudNotifyEvent"); }));
  EXPECT_TRUE(NothingSent());
  EXPECT_EQ(Cloud->QueueLength(), 2u);
  Reply("_GetCrRatio x 1 2 3 4");
  EXPECT_EQ(NextWord(), "GetCommission");
}

TEST_F(CloudCore, FailedForgingShowsErrorAndMovesOn) {
  SignInServed();
  FCore->CloudRequestRatio();
  Cloud->SendRequestForging(Other, "QVX", "BTC", 1, 1, 1, 0, 0);
  EXPECT_EQ(NextWord(), "GetCrRatio");
  Reply("_GetCrRatio x 1 2 3 4");
  EXPECT_EQ(NextWord(), "UForging");
  // The 0 at the end reports a failed forging. It is shown as an error, and the step ends like any
  // answered one.
  Reply("_UForging x y 0");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  EXPECT_EQ(FLog.Count("UI.ShowException error"), 1);
}

TEST_F(CloudCore, AccountChangeKeepsTheQueueAndLogsInAnew) {
  SignInServed();
  // With this set, the traffic and the connection's state changes appear as UI messages too, which
  // the last checks read.
  Cloud->ShowEventMessages = true;
  FCore->CloudRequestRatio();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  FCore->CloudRequestCommission();
  // Changing the credentials ends the session but leaves both steps queued.
  Cloud->SetAuth("new@example.com", "pw2", Other);
  EXPECT_EQ(Cloud->QueueLength(), 2u);
  EXPECT_FALSE(Cloud->Ready());
  // The request in flight went down with the old session; its step times out and
  // the next one logs in with the new credentials.
  Cloud->SetStepTimeout(200);
  ASSERT_TRUE(WaitFor([this] { return Server.Accepted == 2; }));
  Reply(std::string("c2 ") + kCloudConnection);
  EXPECT_EQ(NextLine(), "CheckPW C1 new@example.com pw2 ipa");
  // Shown as logged: the token masked.
  EXPECT_TRUE(FLog.Has(std::string("UI.ShowMessage >GetCrRatio ") + kCloudConnection + " ******"));
  EXPECT_TRUE(FLog.Has("UI.ShowMessage <c2 C1"));
  Cloud->Disconnect();
  Cloud->Unauthorized();
  EXPECT_TRUE(FLog.Has("UI.ShowMessage Disconnected"));
  EXPECT_TRUE(FLog.Has("UI.ShowMessage Unauthorized"));
}

// An offer's action learns how the exchange answered it: done once the
// exchange took it, its error otherwise; each once.
TEST_F(CloudCore, AnOffersActionEndsWithTheExchangesAnswer) {
  SignInServed();
  const auto offer = [this] { FCore->CloudCreateOffer(2, "QVX", "BTC", 1, 0.5L, 46000); };
  // The first offer asks for the offer account; the later ones know it.
  offer();
  EXPECT_EQ(NextLine(), "GetOfferAccount" + Token());
  Reply("_GetOfferAccount x " + OtherID());
  EXPECT_EQ(NextWord(), "CreateOffer");
  Reply("_CreateOffer x y 70");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  // Request is the word expected from the client, Send starts the action, and Taken is the answer
  // that accepts it.
  const struct {
    const char* Request;
    std::function<void()> Send;
    const char* Taken;
  } actions[] = {
      {"CreateOffer", offer, "_CreateOffer x y 71"},
      {"KillOffer", [this] { FCore->CloudKillOffers({71}); }, "_KillOffer x y 71"},
  };
  for (const auto& action : actions) {
    for (const bool taken : {true, false}) {
      SCOPED_TRACE(std::string(action.Request) + (taken ? " taken" : " refused"));
      // Shared: an end that comes after a failed check finds it still there.
      const auto ends = std::make_shared<std::vector<std::string>>();
      // The callback receives an empty text on success and the error otherwise, which is why
      // empty() is compared with taken below.
      FCore->SendReported(action.Send, [ends](const std::string& refusal) { ends->push_back(refusal); });
      EXPECT_EQ(NextWord(), action.Request);
      EXPECT_TRUE(ends->empty()) << "the exchange has not answered";
      Reply(taken ? action.Taken : "URKError x y 782");
      ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
      ASSERT_EQ(ends->size(), 1u);
      EXPECT_EQ(ends->front().empty(), taken);
    }
  }
}

TEST_F(CloudCore, ALogOutDropsTheStepsItsAccountQueued) {
  SignInServed();
  // The first step is under way when the account logs out; an offer waits behind it.
  FCore->CloudRequestRatio();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  FCore->CloudCreateOffer(2, "QVX", "BTC", 1, 0.5L, 46000);
  FCore->Logout();
  EXPECT_EQ(Cloud->QueueLength(), 0u);
  // The next session's log-in asks for its own steps only.
  Cloud->SetStepTimeout(300);
  SignIn();
  ServeLogin();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  Reply("_GetCrRatio x 40000 100 2000 0.1");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  // If the offer had survived the log-out, its CreateOffer would follow the ratio step here.
  EXPECT_TRUE(NothingSent());
}

TEST_F(CloudCore, RaisingApplicationCallEndsItsStep) {
  SignInServed();
  // The refund's burn of a token the user does not hold raises after the result was shown.
  Cloud->SendRequestRefund(Other, "NOPE", "BTC", 1, 1, 1, 0, 0);
  FCore->CloudRequestRatio();
  EXPECT_EQ(NextWord(), "URefund");
  Reply("_URefund x y 1 tx7");
  EXPECT_EQ(NextWord(), "GetCrRatio");
  EXPECT_TRUE(FLog.Has("UI.SetCloudForgingResult"));
  EXPECT_EQ(FUI.Exceptions.size(), 1u);
  // The ratio request is in flight, so the refund step is gone although its handling raised. Had
  // it stayed, the queue would hold two steps and the ratio would not have been sent.
  EXPECT_EQ(Cloud->QueueLength(), 1u);
}

TEST_F(CloudCore, RandomServiceRequestsPayOnlyWhatWasConfirmedOnce) {
  SignInServed();
  // The fixed seed gives the same sequence on every run, so a failure can be reproduced.
  std::mt19937 random(52);
  // These amounts are exact in binary, so the search by equality and the running sum need no
  // tolerance.
  const long double amounts[] = {0.5L, 1, 1.5L, 2};
  std::vector<long double> confirmed;  // agreed and not yet paid
  long double paid = 0;
  // Each payment needs a round of its own to confirm it, so at most 30 payments of at most 2 can
  // happen. That is 60 of the 100 QVX, and a refusal can never be due to missing funds.
  for (int i = 0; i < 60; ++i) {
    const long double amount = amounts[random() % std::size(amounts)];
    const std::string text = CloudAmountToStrInv(amount, 10);
    const size_t sent = FDoubles.Net->Sent.size();
    switch (random() % 3) {
      case 0:
        // Cancel clears the unanswered step but not the agreement, so confirmed keeps its earlier
        // entries and each of them can still be paid.
        Cloud->Cancel();
        ConfirmExchange(amount);
        confirmed.push_back(amount);
        continue;
      case 1:
        Reply("UTransfer x " + OtherID() + " QVX " + text);
        // Waiting for the answer, whether paid or refused, makes sure that the request was handled
        // before the transfers are counted.
        NextLine();
        break;
      default:
        Reply("_Exchange x " + OtherID() + " QVX " + text + " 1");
        // Answers are read in order: once this one is answered the payment request was handled.
        Reply("GetAccountBalance x y");
        ASSERT_EQ(NextWord(), "_GetAccountBalance");
        break;
    }
    const auto agreed = std::find(confirmed.begin(), confirmed.end(), amount);
    ASSERT_EQ(FDoubles.Net->Sent.size(), sent + (agreed != confirmed.end() ? 1 : 0)) << i;
    if (agreed == confirmed.end()) continue;
    // Only one entry is removed: an amount confirmed twice may be paid twice, but not a third
    // time.
    confirmed.erase(agreed);
    paid += amount;
    ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""}) << i;
  }
  // Without a single payment the balance check below would hold without proving anything.
  EXPECT_GT(paid, 0);
  // Every payment the chain took was one of the confirmed amounts, and nothing else left.
  EXPECT_EQ(QvxBalance(), 100 - paid);
}

// A withdrawal's action learns how the exchange answered it: done once the
// exchange took it, its error otherwise, and no answer when the queue drops
// it before it ran; each once.
TEST_F(CloudCore, AWithdrawalsActionEndsWithTheExchangesAnswer) {
  SignInServed();
  std::vector<std::string> ends;
  const auto withdraw = [&] {
    // Each call starts a new record, so the counts below refer to the latest withdrawal only.
    ends.clear();
    FCore->SendReported([this] { FCore->CloudTransfer("BTC", "bc1qoutside", 0.01L, 0.0001L, 6); },
                        [&](const std::string& refusal) { ends.push_back(refusal); });
  };
  withdraw();
  EXPECT_EQ(NextWord(), "SendFromTo2");
  EXPECT_TRUE(ends.empty()) << "the exchange has not answered";
  Reply("SendFrom x y 7f3e");
  ASSERT_TRUE(WaitFor([&] { return !ends.empty(); }));
  EXPECT_EQ(ends, std::vector<std::string>{""});
  // After an accepted withdrawal the client asks for the coin's balance again. The action has
  // already ended by then, and the answer to this request must not end it a second time.
  EXPECT_EQ(NextWord(), "GetWaletFullInfo");
  Reply("GetWaletFullInfo x y addr1=1 18332");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  EXPECT_EQ(ends.size(), 1u);

  withdraw();
  EXPECT_EQ(NextWord(), "SendFromTo2");
  Reply("URKError x y 782");
  ASSERT_TRUE(WaitFor([this] { return Cloud->QueueLength() == 0; }));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0].empty());

  // Queued behind an unanswered step, then the whole queue dropped.
  FCore->CloudRequestRatio();
  EXPECT_EQ(NextWord(), "GetCrRatio");
  withdraw();
  // The ratio request in flight, the withdrawal and nine more requests make eleven steps. The
  // tenth request is the twelfth step and empties the queue.
  for (int i = 0; i < 10; ++i) FCore->CloudRequestRatio();
  EXPECT_EQ(Cloud->QueueLength(), 0u);
  // The withdrawal was never sent, so its action gets kCloudNoAnswer, neither the empty text of
  // success nor an error from the exchange.
  EXPECT_EQ(ends, std::vector<std::string>{kCloudNoAnswer});
}
