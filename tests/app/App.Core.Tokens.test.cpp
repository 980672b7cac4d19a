/*
 * Runs the core's token, sale, contract, payment and game commands on a prepared ledger with
 * recording services, and checks what is sent, refused or shown. A test signs in through
 * StartAndSignIn, calls a command and reads FDoubles.Net->Sent, where a refused command must leave
 * nothing; ExecuteSent then carries the requests out on the ledger. A command with a fee stops at
 * a question kept in FUI.OKCancelProc and goes on when the test answers it and runs the loop. The
 * later tests wrap commands in SendReported and follow, by request digest, the one outcome each
 * screen action is told.
 */
#include <functional>
#include <limits>

#include "Accounts.Core.h"
#include "AppChainFixture.h"
#include "Blockchain.Core.h"
#include "Blockchain.Token.h"
#include "Crypto.Address.h"
#include "Lib.Networks.h"
#include "Lib.UIText.h"
#include "Smartcontract.Executed.h"
#include "Transaction.Request.h"

namespace {

// The administrator "user@example.com" issued "QVX" (4 decimals) and holds
// 100 of it; the other account holds none yet and has an address; "payer"
// holds 30 "NUBX" and may sign on this node.
class TAppCoreTokens : public TAppChainFixture {
 protected:
  TAppCoreTokens() {
    // The ledger gets only the public half of PayerKey; StartAndSignIn puts the key itself on the
    // node, which is what lets the node sign for this account.
    const TBytes publicKey = RSAPublicKeyOf(PayerKey);
    Payer = Ledger.Register("payer@example.com", "pw", "", std::string(publicKey.begin(), publicKey.end()));
    OtherAddress = EncodeAccountAddress(Other, 32);
    Ledger.ChangeAddress(Other, OtherAddress);
    // 1000000 units at 4 decimals are 100 QVX, all moved to the administrator's holding below.
    Qvx = Ledger.CreateToken(User, "QVX", "Qovax", 1000000, 4, 0);
    UserQvx = Ledger.NewHolding(User, Qvx, "");
    Ledger.Transfer(0, UserQvx, 1000000);
    // An empty holding is enough for the other account to count as having QVX when the token is
    // given to all accounts.
    Ledger.NewHolding(Other, Qvx, "");
    // 3000 units at 2 decimals are 30 NUBX: enough for the 20 a new token costs, too little for
    // the 50 of a payment contract.
    const int64_t nubx = Ledger.CreateToken(User, "NUBX", "Nubx", 100000, 2, 0);
    Ledger.Transfer(0, Ledger.NewHolding(Payer, nubx, ""), 3000);
    Image = Ledger.AddFile(Payer, "zed.png", 100, {});
  }
  // The payer's key file is in place before the sign-in, whichever account signs in. Requests and
  // log lines of the start are dropped last, so a test counts its own from zero.
  void StartAndSignIn(const std::string& email = "user@example.com") {
    Start();
    PutKeyFile(Payer, PayerKey);
    FCore->BlocksReceived();
    FCore->DoSignInto(email, "pw");
    FDoubles.Net->Sent.clear();
    FLog.Clear();
  }
  // The digest of the request sent `sent`-th.
  std::string Digest(size_t sent) const {
    // The digest is that of the request inside the signed envelope, not of the bytes sent. An
    // index past the end throws instead of reading a request that is not there.
    return TExecutedRequests::DigestOf(TRequestSign::FromBytes(FDoubles.Net->Sent.at(sent)).Request);
  }
  // The server reports these requests processed.
  void Processed(const std::vector<std::string>& digests) {
    FDoubles.Net->OnRequestsProcessed(digests);
    FLoop.ProcessMessages();
  }

  // Member initialisers run before the constructor's body, so the key exists when the constructor
  // derives the public half from it.
  const TBytes PayerKey = NewRSAKey();
  int64_t Payer = 0, Qvx = 0, UserQvx = 0;
  int64_t Image = 0;  // a picture for new tokens
  std::string OtherAddress;
};

// A fee-bearing request is signed before its fee question; an OK that comes
// after the screen locked, or after the session that asked ended, sends
// nothing: neither under the lock nor into the next account's session.
TEST_F(TAppCoreTokens, AFeeAnswerOfALockedScreenOrAnEndedSessionSendsNothing) {
  // Interrupt comes between the question and its answer; Restore makes the core usable for the
  // next case. The second case needs none, as it ends signed in and is the last.
  const struct {
    const char* Name;
    std::function<void()> Interrupt, Restore;
  } cases[] = {
      {"locked", [&] { FCore->LockScreen(); }, [&] { FCore->UnlockScreen("pw"); }},
      {"another account logged in",
       [&] {
         FCore->Logout();
         FCore->DoSignInto("user@example.com", "pw");
       },
       nullptr},
  };
  StartAndSignIn("payer@example.com");
  for (const auto& [name, interrupt, restore] : cases) {
    SCOPED_TRACE(name);
    // Cleared so that the check below proves a new question and not the one left by the case
    // before.
    FUI.OKCancelProc = nullptr;
    FCore->DoCrowdsale("Zed coin", "Zed", "ZED", 2, 1000, 0, 46000, 46100, 1, 1, Image);
    ASSERT_NE(FUI.OKCancelProc, nullptr) << "20 NUBX are asked for";
    interrupt();
    // The interruption may send requests of its own, such as those of a log-in. From here on only
    // what the late answer sends is counted.
    FDoubles.Net->Sent.clear();
    FUI.OKCancelProc(true);
    FLoop.ProcessMessages();
    EXPECT_TRUE(FDoubles.Net->Sent.empty());
    EXPECT_FALSE(FLog.Has("UI.ShowZTokenCreateCongrat"));
    if (restore) restore();
  }
}

TEST_F(TAppCoreTokens, TransfersGoByAccountNumberOrAddress) {
  StartAndSignIn();
  // Pins the account numbering that the literal receiver numbers below rely on.
  ASSERT_EQ(User, 1);
  FCore->Transfer("QVX", std::to_string(Other), 1.5L);
  FCore->Transfer("qvx", OtherAddress, 2);
  EXPECT_EQ(ExecuteSent(), (std::vector<std::string>{"", ""}));
  FCore->UpdateBalances();
  // 100 - 1.5 - 2 = 96.5, so both transfers arrived in the ledger, including the one that wrote
  // the symbol in lower case. The 97 used below is just above this balance.
  EXPECT_DOUBLE_EQ(double(FCore->GetBalance("QVX", true)), 96.5);

  EXPECT_EQ(MessageOf([&] { FCore->Transfer("QVX", "2", 97); }), GetUIText(TUIText::InsufficientFunds));
  EXPECT_EQ(MessageOf([&] { FCore->Transfer("QVX", "2", -1); }), "invalid amount");
  // QVX has 4 decimals: an amount with more would be shown cut and signed
  // rounded, so it is refused and nothing is sent.
  for (const long double amount : {0.99999L, 1.00001L, 0.999999999L})
    EXPECT_EQ(MessageOf([&] { FCore->Transfer("QVX", "2", amount); }), TooManyDecimalsText("QVX"))
        << double(amount);
  // The transfer by holding is a second way in and must apply the same limit on decimals.
  EXPECT_EQ(MessageOf([&] { FCore->TransferToken("QVX", "", "", int32_t(Other), 0.99999L); }),
            TooManyDecimalsText("QVX"));
  // 2^32 + 2 must not wrap to account 2.
  EXPECT_EQ(MessageOf([&] { FCore->Transfer("QVX", "4294967298", 1); }), "unknown receiver");
  EXPECT_EQ(MessageOf([&] { FCore->BurnToken("QVX", 97); }), GetUIText(TUIText::InsufficientFunds));
  EXPECT_EQ(MessageOf([&] { FCore->ForgingBySymbol(Other, "NOPE", 1, 0); }), "unknown symbol");
  // Still the two transfers from the start: none of the refused commands added a request.
  EXPECT_EQ(FDoubles.Net->Sent.size(), 2u);
}

TEST_F(TAppCoreTokens, CommandsOfAnAccountNeedASignIn) {
  Start();
  // The node is started but nobody is signed in, so each command must raise before it sends or
  // asks anything.
  for (const auto& command : std::vector<std::function<void()>>{
           [&] { FCore->Transfer("QVX", "2", 1); }, [&] { FCore->AddToken("QVX"); },
           [&] { FCore->MineCoin("QVX", 1); }, [&] { FCore->SetIcoDetail("QVX", 1, 1, 0); },
           [&] { FCore->AddContract("c", "system://c", ""); },
           [&] { FCore->DoCrowdsale("Zed", "Zed", "ZED", 2, 1000, 0, 46000, 46100, 1, 1, 0); }}) {
    EXPECT_EQ(MessageOf(command), "must logged in");
  }
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreTokens, TheAdministratorIssuesATokenWithoutAFeeDialog) {
  StartAndSignIn();
  FCore->DoCrowdsale("Zed coin", "Zed", "ZED", 2, 1000, 0, 46000, 46100, 1, 1, Image);
  FLoop.ProcessMessages();
  // The administrator owes no fee, so one loop run takes the command from the call to the request
  // and the congratulation.
  EXPECT_EQ(FDoubles.Net->Sent.size(), 1u);
  EXPECT_EQ(FUI.OKCancelProc, nullptr) << "answered at once";
  EXPECT_TRUE(FLog.Has("UI.ShowZTokenCreateCongrat"));
}

TEST_F(TAppCoreTokens, AFeeIsSentOnlyOnceAcceptedAndAffordable) {
  StartAndSignIn("payer@example.com");
  FCore->DoAddPaymentContract("Vendor", "shop", "");
  // The question is asked although the payer holds only 30 NUBX: the balance is checked after the
  // OK, and the shortage is then shown as an error instead of a request going out.
  EXPECT_TRUE(FLog.Has("UI.ShowMessageOKCancel " + GetUIText(TUIText::YouWillBeCharged) + " " +
                       FCore->FormatAmount("NUBX", 50, true)));
  ASSERT_NE(FUI.OKCancelProc, nullptr);
  FUI.OKCancelProc(true);
  FLoop.ProcessMessages();
  EXPECT_TRUE(FDoubles.Net->Sent.empty()) << "30 NUBX do not pay 50";
  EXPECT_TRUE(FLog.Has("UI.ShowException " + GetUIText(TUIText::InsufficientFunds)));

  // Reset before each command, so a question found afterwards belongs to that command.
  FUI.OKCancelProc = nullptr;
  FCore->DoCrowdsale("Zed coin", "Zed", "ZED", 2, 1000, 0, 46000, 46100, 1, 1, Image);
  ASSERT_NE(FUI.OKCancelProc, nullptr);
  FUI.OKCancelProc(false);
  FLoop.ProcessMessages();
  EXPECT_TRUE(FDoubles.Net->Sent.empty()) << "cancelled";
  FUI.OKCancelProc = nullptr;
  FCore->DoCrowdsale("Zed coin", "Zed", "ZED", 2, 1000, 0, 46000, 46100, 1, 1, Image);
  // The same command as the one just cancelled: a refused fee leaves nothing behind that would
  // block a second try.
  FUI.OKCancelProc(true);
  FLoop.ProcessMessages();
  EXPECT_EQ(FDoubles.Net->Sent.size(), 1u) << "20 NUBX are affordable";
}

// The fee a screen shows before a new token is the one the core then asks.
TEST_F(TAppCoreTokens, TheTokenFeeShownIsTheOneAsked) {
  StartAndSignIn("payer@example.com");
  // The fee is read before the command, and the expected question is built from that value, so a
  // difference in amount or symbol between the two fails here.
  const TFee fee = FCore->GetTokenCreationFee();
  EXPECT_GT(fee.Amount, 0);
  EXPECT_EQ(fee.Symbol, "NUBX");
  FCore->DoCrowdsale("Zed coin", "Zed", "ZED", 2, 1000, 0, 46000, 46100, 1, 1, Image);
  EXPECT_TRUE(FLog.Has("UI.ShowMessageOKCancel " + GetUIText(TUIText::YouWillBeCharged) + " " +
                       FCore->FormatAmount(fee.Symbol, fee.Amount, true)));
}

TEST_F(TAppCoreTokens, TheAdministratorIsToldOfNoTokenFee) {
  StartAndSignIn();
  // Matches the missing dialog when the administrator issues a token: a screen that reads 0 has no
  // charge to announce.
  EXPECT_EQ(FCore->GetTokenCreationFee().Amount, 0);
}

TEST_F(TAppCoreTokens, APaymentContractsNamesAreCheckedBeforeItsFeeIsAsked) {
  StartAndSignIn("payer@example.com");
  const std::string badName =
      "Invalid contract name: use \"0..9\", \"a..z\" and \"_\" symbols and must length>3";
  const struct {
    const char* Vendor;
    const char* Name;
    std::string Message;  // empty: the fee is asked
  } cases[] = {{"Vendor", "abcd", ""},
               {"Vendor", "abc", badName},
               {"Vendor", "Shop1", badName},
               {"Vendor", "my-shop", badName},
               {" ab ", "abcd", "Invalid vendor name: must length>3"},
               {"Bakery 1", "a_b9", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Vendor) + " / " + c.Name);
    FUI.OKCancelProc = nullptr;
    const std::string message = MessageOf([&] { FCore->DoAddPaymentContract(c.Vendor, c.Name, ""); });
    // MessageOf gives "no exception" when the command returns normally, which is what an empty
    // Message stands for.
    EXPECT_EQ(message, c.Message.empty() ? "no exception" : c.Message);
    // The question must be open exactly when the names were accepted: a refusal comes before any
    // talk of money.
    EXPECT_EQ(FUI.OKCancelProc != nullptr, c.Message.empty());
  }
  // The questions of the good names were never answered, so even those sent nothing.
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreTokens, TheAdministratorAddsAPaymentContractWithoutAFeeQuestion) {
  StartAndSignIn();
  FCore->DoAddPaymentContract("Vendor", "abcd", "");
  FLoop.ProcessMessages();
  EXPECT_EQ(FUI.OKCancelProc, nullptr);
  EXPECT_EQ(FDoubles.Net->Sent.size(), 1u);
}

TEST_F(TAppCoreTokens, AnOwnerContractNeedsTheOwnersKeyFile) {
  // The other account has no key file on this node, the payer has one from StartAndSignIn. That is
  // the only difference between the two contracts that matters here.
  Ledger.AddContract(Other, "system://others");
  Ledger.AddContract(Payer, "system://payers");
  StartAndSignIn();
  const std::string missing = MessageOf([&] { FCore->DoOwnerContract("id", "system://others", "m", ""); });
  EXPECT_NE(missing, "no exception");
  // The same call must fail with the same text. Anything kept from the first failed attempt could
  // let the second go further or fail differently.
  EXPECT_EQ(MessageOf([&] { FCore->DoOwnerContract("id", "system://others", "m", ""); }), missing)
      << "no builder was kept";
  // The administrator is signed in, yet this is accepted: the key of the contract's owner counts,
  // not the session.
  FCore->DoOwnerContract("id", "system://payers", "m", "");
  EXPECT_EQ(FDoubles.Net->Sent.size(), 1u);
  EXPECT_EQ(MessageOf([&] { FCore->DoContract("id", "system://none", "m", ""); }),
            "unknown contract 'system://none'");
}

TEST_F(TAppCoreTokens, ATokenReachesAllAccountsInBatches) {
  for (int i = 0; i < 119; ++i) Ledger.Register("u" + std::to_string(i) + "@example.com", "pw", "", "");
  StartAndSignIn();
  // The chain's count is one above the number of accounts: the administrator, the other account,
  // the payer and the 119 registered here make 122.
  const int64_t accounts = FCore->Blockchain()->AccountChain()->GetCount() - 1;
  const int64_t without = accounts - 2;  // the administrator and the other account hold QVX
  ASSERT_EQ(without, 120);
  FCore->AddTokenToAllAccounts("QVX");
  // A batch is 51 requests and the first goes out at once. The 120 accounts therefore take 51, 51
  // and 18, giving totals of 51, 102 and 120.
  EXPECT_EQ(FDoubles.Net->Sent.size(), 51u);
  FCore->SendAddTokenBatch();
  EXPECT_EQ(FDoubles.Net->Sent.size(), 102u);
  FCore->SendAddTokenBatch();
  EXPECT_EQ(FDoubles.Net->Sent.size(), 120u);
  FCore->SendAddTokenBatch();
  EXPECT_EQ(FDoubles.Net->Sent.size(), 120u) << "the run is over";
  // Counted before the requests are executed, so the growth by 120 shows that each of them created
  // one holding and none hit an account that had one.
  const int64_t holdings = FCore->Blockchain()->OwnedTokenChain()->GetCount();
  for (const auto& result : ExecuteSent()) ASSERT_EQ(result, "");
  EXPECT_EQ(FCore->Blockchain()->OwnedTokenChain()->GetCount(), holdings + without);
}

TEST_F(TAppCoreTokens, NothingIsSignedForAnAccountThatWasLeft) {
  const std::pair<const char*, std::function<void()>> leavings[] = {
      {"log-out", [&] { FCore->Logout(); }},
      {"account change", [&] { FCore->SetAccount("payer@example.com"); }},
  };
  StartAndSignIn();
  for (const auto& [name, leave] : leavings) {
    SCOPED_TRACE(name);
    // The pass before left the account, so each pass signs in anew.
    FCore->DoSignInto("user@example.com", "pw");
    FDoubles.Net->Sent.clear();
    // The royalty needs no log-in: only the key decides for whom it is signed.
    FCore->Royalty(UserQvx, "QVX");
    ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
    leave();
    // The very call that worked before leaving must now raise. The text is left open; what matters
    // is that the count stays at the one request sent earlier.
    EXPECT_NE(MessageOf([&] { FCore->Royalty(UserQvx, "QVX"); }), "no exception");
    EXPECT_EQ(FDoubles.Net->Sent.size(), 1u);
  }
}

TEST_F(TAppCoreTokens, NoIDOfASaleOrRoyaltyIsCutTo32Bits) {
  StartAndSignIn();
  // 2^32 vanishes when a number is cut to 32 bits: 2^32 + 1 would become 1. Each offset ID below
  // would thus turn into a valid buyer, token or holding, and the command would sign for the wrong
  // one.
  const int64_t past = int64_t(1) << 32;
  struct {
    const char* Name;
    std::function<void()> Command;
    std::string Message;
  } const cases[] = {
      {"a buyer past 32 bits", [&] { FCore->ForgingBySymbol(past + Payer, "QVX", 1, 0); }, "unknown bayer"},
      {"a token past 32 bits", [&] { FCore->Forging(User, Payer, past + Qvx, 1, 0); }, "unknown symbol"},
      {"a buyer without account", [&] { FCore->ForgingBySymbol(999, "QVX", 1, 0); }, "unknown bayer"},
      {"a holding past 32 bits", [&] { FCore->Royalty(past + UserQvx, "QVX"); }, "unknown token"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.Command), c.Message) << c.Name;
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  // The same buyer without the offset goes through, so the refusals above are due to the offset
  // alone.
  FCore->ForgingBySymbol(Payer, "QVX", 1, 0);
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
}

TEST_F(TAppCoreTokens, TheCloudSellsOnlyTheTokensOfTheLoggedInAccount) {
  StartAndSignIn("payer@example.com");
  // The administrator issued QVX and the payer is logged in. The symbol and the buyer are both
  // valid, so the refusal rests on the ownership of the token.
  EXPECT_EQ(MessageOf([&] { FCore->ForgingBySymbol(Other, "QVX", 1, 0); }), "foreign token");
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreTokens, ASaleWithoutAFiniteAmountAndCommissionIsNotSigned) {
  StartAndSignIn();
  // Every ordered comparison with NaN is false, so a check such as "amount <= 0" lets it pass, and
  // infinity is above any lower limit. Both need a test of their own before signing.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double infinity = std::numeric_limits<long double>::infinity();
  struct {
    long double Amount, Commission;
    std::string Message;
  } const cases[] = {
      {nan, 0, "wrong amount"},          {infinity, 0, "wrong amount"}, {1, nan, "wrong commission"},
      {1, infinity, "wrong commission"}, {1, -1, "wrong commission"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf([&] { FCore->ForgingBySymbol(Other, "QVX", c.Amount, c.Commission); }), c.Message)
        << double(c.Amount) << " " << double(c.Commission);
  }
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreTokens, NoCommandSignsAnAmountOrPriceThatIsNotFinite) {
  StartAndSignIn();
  for (const long double bad :
       {std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::infinity()}) {
    // Each command gets the bad value in one argument and finite numbers in the others, so "wrong
    // amount" can only come from that argument.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"token price", [&] { FCore->SetIcoDetail("QVX", bad, 1, 0); }},
        {"new token's price",
         [&] { FCore->DoCrowdsale("Zed", "Zed", "ZED", 2, 1000, 0, 46000, 46100, bad, 1, 0); }},
        {"new token's bounty",
         [&] { FCore->DoCrowdsale("Zed", "Zed", "ZED", 2, 1000, bad, 46000, 46100, 1, 1, 0); }},
        {"mining", [&] { FCore->MineCoin("QVX", bad); }},
        {"transfer by holding", [&] { FCore->TransferToken("QVX", "", "", int32_t(Other), bad); }},
        {"bid price", [&] { FCore->NftAddBid(1, 1, "NUBX", bad, 0, "1", ""); }},
        {"bid bonus", [&] { FCore->NftAddBid(1, 1, "NUBX", 1, bad, "1", ""); }},
        {"purchase", [&] { FCore->NftBuy(1, 1, "", Other, "", User, "NUBX", bad); }},
        {"payment", [&] { FCore->NftAddPayment(1, 1, "", Other, "NUBX", bad); }},
        {"dice", [&] { FCore->DoDiceGame(6, bad, "QVX"); }},
        {"coin", [&] { FCore->DoCoinGame(TCoinSide::Tail, bad, "QVX"); }},
    };
    for (const auto& [name, command] : commands) {
      EXPECT_EQ(MessageOf(command), "wrong amount") << name << " " << double(bad);
      // Run after each command, so that work it might have queued would show in the checks at the
      // end.
      FLoop.ProcessMessages();
    }
  }
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  // Dice and coin games go to the results service and not straight to the network, so the empty
  // list of sent requests alone would not prove them stopped.
  EXPECT_TRUE(FLog.Starting("ContractsResult.Do").empty());
}

TEST_F(TAppCoreTokens, ARunGivingATokenToAllAccountsEndsWithTheAccountAndTheNetwork) {
  // With the payer, 61 accounts lack QVX. The first batch takes 51 and leaves 10 waiting, so there
  // is a rest that a wrongly surviving run would send.
  for (int i = 0; i < 60; ++i) Ledger.Register("u" + std::to_string(i) + "@example.com", "pw", "", "");
  const std::pair<const char*, std::function<void()>> endings[] = {
      {"log-out", [&] { FCore->Logout(); }},
      {"switch",
       [&] {
         // Leaving and coming back ends on the same network, yet the run must not pick up again.
         FCore->DoSwitchNetwork(kMainNet);
         FCore->DoSwitchNetwork(kTestNet);
       }},
  };
  StartAndSignIn();
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    FCore->DoSignInto("user@example.com", "pw");
    FDoubles.Net->Sent.clear();
    FCore->AddTokenToAllAccounts("QVX");
    // 51 in the second pass too: the requests of the first were never executed, so the ledger
    // still lacks the same holdings.
    ASSERT_EQ(FDoubles.Net->Sent.size(), 51u);
    end();
    FCore->BlocksReceived();
    FCore->DoSignInto("user@example.com", "pw");
    FLoop.ProcessMessages();
    // The new sign-in may have sent something; cleared so that only the late batch could fill the
    // list. The same account is signed in again, so the run must have ended and not just be
    // waiting for its account.
    FDoubles.Net->Sent.clear();
    FCore->SendAddTokenBatch();  // the pause is over
    EXPECT_TRUE(FDoubles.Net->Sent.empty());
  }
}

TEST_F(TAppCoreTokens, PaymentsAndGamesGoToTheResultsService) {
  StartAndSignIn();
  FCore->DoPayment(5, TPaymentStatus::PAID);
  FCore->DoDiceGame(6, 1, "QVX");
  FCore->DoCoinGame(TCoinSide::Tail, 1, "QVX");
  // The log shows the three calls in the order given, each handed to the results service.
  EXPECT_EQ(FLog.Starting("ContractsResult.Do"),
            (std::vector<std::string>{"ContractsResult.DoPayment 5", "ContractsResult.DoDiceGame 6 QVX",
                                      "ContractsResult.DoCoinGame QVX"}));
}

}  // namespace

// A request the node still held when it ended ends its screen's action with
// the refusal it was given up with, not with "not known", and is refused to
// the web calls waiting for it.
class TAppCoreHeldRequests : public TAppCoreTokens {
 protected:
  // `end` ends the node; `given` is the facade's call that gives the request up.
  void ExpectRefusedAsTheNodeEnds(const std::function<void()>& end, const std::string& refusal,
                                  const std::string& given) {
    StartAndSignIn();
    std::vector<std::string> ends;
    FDoubles.Net->Sent.clear();
    FCore->SendReported([&] { FCore->Transfer("QVX", std::to_string(Other), 1); },
                        [&](const std::string& refusal) { ends.push_back(refusal); });
    ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
    // A panic takes the facade, and what it was sent, with it.
    const std::string digest = Digest(0);
    // Tells the network double which held request to give up when it is ended, and with what
    // reason. It is matched by digest, so it must be set after the send and before the end.
    FDoubles.Net->StopRefusals = {{digest, refusal}};
    end();
    EXPECT_TRUE(FLog.Has(given));
    // One entry with the exact reason: the action is told once, and no general "unknown" outcome
    // comes before or after it.
    EXPECT_EQ(ends, std::vector<std::string>{refusal});
    EXPECT_TRUE(FLog.Has("WebAccess.RequestRefused " + digest + " " + refusal)) << "a web call's reply";
  }
};

// The stop runs the batch the node holds; a full disk kept it from the chain.
TEST_F(TAppCoreHeldRequests, TheStopThatCannotCommitRefusesWhatItHeld) {
  ExpectRefusedAsTheNodeEnds([&] { FCore->Shutdown(); },
                             "node cannot write its chain: No space left on device", "Net.Stop");
}

// A panic stops the node on a chain that takes no more: nothing it held is dropped.
TEST_F(TAppCoreHeldRequests, APanicRefusesWhatItHeld) {
  // The panic's own text is passed to Net.RefuseHeld, while the action and the web call get the
  // refusal set for the digest.
  ExpectRefusedAsTheNodeEnds([&] { FCore->HandleException(EPanicException("chain broken", 0)); },
                             "node cannot write its chain: chain broken", "Net.RefuseHeld chain broken");
}

// A screen's action learns once how the requests it sent ended: when the
// server processed the last of them, with the first refusal; a raise, a fee
// declined, a server that gave up the role and the end of the session end it
// too, each with its reason.
TEST_F(TAppCoreTokens, AScreensActionLearnsOnceHowItsRequestsEnded) {
  StartAndSignIn();
  std::vector<std::string> ends;
  // Both lists are emptied before each send, so index 0 is the first request of the current action
  // and an outcome of an earlier one cannot be taken for its own.
  const auto report = [&](const std::function<void()>& send) {
    ends.clear();
    FDoubles.Net->Sent.clear();
    FCore->SendReported(send, [&](const std::string& refusal) { ends.push_back(refusal); });
  };
  const auto digest = [this](size_t sent) { return Digest(sent); };
  const auto processed = [this](const std::vector<std::string>& digests) { Processed(digests); };

  report([&] {
    FCore->Transfer("QVX", std::to_string(Other), 1);
    FCore->AddContract("c", "system://c", "");
  });
  ASSERT_EQ(FDoubles.Net->Sent.size(), 2u);
  const std::string second = digest(1);
  processed({digest(0)});
  EXPECT_TRUE(ends.empty()) << "the contract is still out";
  // The last request is reported twice in one go. The action still ends once, with the empty text
  // that means no refusal.
  processed({second, second});
  EXPECT_EQ(ends, std::vector<std::string>{""});

  report([&] { FCore->ForgingBySymbol(Other, "QVX", 1, 0); });
  // The refusal comes first and the processing after it; the action's outcome keeps the refusal.
  // The screen is shown the same text as an error.
  FDoubles.Net->OnRequestRefused(digest(0), "foreign token");
  processed({digest(0)});
  EXPECT_EQ(ends, std::vector<std::string>{"foreign token"});
  EXPECT_TRUE(FLog.Has("UI.ShowException foreign token"));

  // The administrator still holds 100 QVX, as the transfers above were only reported processed and
  // never executed, so 101 is too much. The raise reaches the caller and also ends the action.
  EXPECT_EQ(MessageOf([&] { report([&] { FCore->BurnToken("QVX", 101); }); }),
            GetUIText(TUIText::InsufficientFunds));
  EXPECT_EQ(ends, std::vector<std::string>{GetUIText(TUIText::InsufficientFunds)});

  report([&] { FCore->Transfer("QVX", std::to_string(Other), 1); });
  // The server no longer answers for the request, which may or may not reach the chain, so the
  // outcome is "unknown" and not a refusal.
  FDoubles.Net->OnRequestsUnconfirmed({digest(0)});
  FLoop.ProcessMessages();
  EXPECT_EQ(ends, std::vector<std::string>{GetUIText(TUIText::RequestEndUnknown)});

  report([&] { FCore->Transfer("QVX", std::to_string(Other), 2); });
  // The log-out itself ends the action: the outcome is there before the loop runs again.
  FCore->Logout();
  EXPECT_EQ(ends, std::vector<std::string>{GetUIText(TUIText::RequestEndUnknown)});
  // The administrator pays no fee, so the payer is needed to get a fee question.
  FCore->DoSignInto("payer@example.com", "pw");
  FLoop.ProcessMessages();

  for (const bool accepted : {false, true}) {
    SCOPED_TRACE(accepted);
    FUI.OKCancelProc = nullptr;
    report([&] { FCore->DoCrowdsale("Zed coin", "Zed", "ZED", 2, 1000, 0, 46000, 46100, 1, 1, Image); });
    ASSERT_NE(FUI.OKCancelProc, nullptr);
    EXPECT_TRUE(ends.empty()) << "the fee question is open";
    FUI.OKCancelProc(accepted);
    FLoop.ProcessMessages();
    if (accepted) {
      ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
      // After the OK the request is out but not processed, so the action must stay open. A
      // declined fee ends it at once as not sent.
      EXPECT_TRUE(ends.empty());
      processed({digest(0)});
    }
    EXPECT_EQ(ends, std::vector<std::string>{accepted ? "" : GetUIText(TUIText::RequestNotSent)});
  }
}

// A payment's status goes after the results service's question: the action
// waits for the answer. Nothing asked, or an answer that sends nothing, is
// "not sent"; a status sent ends when processed; a raise ends with its text,
// and the session's end with its own, after which a late answer runs nothing.
TEST_F(TAppCoreTokens, APaymentsActionWaitsForTheAnswerToItsQuestion) {
  StartAndSignIn();
  std::vector<std::string> ends;
  const auto pay = [&] {
    ends.clear();
    // Cleared so that a later check finds the question of this payment only.
    FDoubles.PaymentAnswer = nullptr;
    FDoubles.Net->Sent.clear();
    FCore->SendReported([this] { FCore->DoPayment(5, TPaymentStatus::PAID); },
                        [&](const std::string& refusal) { ends.push_back(refusal); });
  };
  const std::vector<std::string> notSent{GetUIText(TUIText::RequestNotSent)};
  pay();
  EXPECT_EQ(ends, notSent) << "nothing asked";

  // From here on the results double asks and keeps its question in PaymentAnswer until the test
  // answers it.
  FDoubles.PaymentAsked = true;
  pay();
  ASSERT_TRUE(FDoubles.PaymentAnswer);
  EXPECT_TRUE(ends.empty()) << "the question is open";
  // The function passed as the answer returns whether it sent something; false ends the action as
  // not sent.
  FDoubles.PaymentAnswer([] { return false; });
  EXPECT_EQ(ends, notSent);

  pay();
  // True keeps the action open. The request sent inside the answer belongs to the action, which
  // ends when that request's digest is processed.
  FDoubles.PaymentAnswer([this] {
    FCore->Transfer("QVX", std::to_string(Other), 1);
    return true;
  });
  ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
  EXPECT_TRUE(ends.empty()) << "the status is still out";
  Processed({Digest(0)});
  EXPECT_EQ(ends, std::vector<std::string>{""});

  pay();
  // A raise inside the answer comes out to whoever gave the answer and ends the action with the
  // same text: 101 is more than the 100 QVX held.
  EXPECT_EQ(MessageOf([this] {
              FDoubles.PaymentAnswer([this] {
                FCore->BurnToken("QVX", 101);
                return true;
              });
            }),
            GetUIText(TUIText::InsufficientFunds));
  EXPECT_EQ(ends, std::vector<std::string>{GetUIText(TUIText::InsufficientFunds)});

  pay();
  FCore->Logout();
  EXPECT_EQ(ends, std::vector<std::string>{GetUIText(TUIText::RequestEndUnknown)});
  bool ran = false;
  // The function would set the flag if it were run. The log-out has already ended the action, so
  // the late answer must be dropped without calling it.
  FDoubles.PaymentAnswer([&] { return ran = true; });
  EXPECT_FALSE(ran) << "an answer of the session before";
}
