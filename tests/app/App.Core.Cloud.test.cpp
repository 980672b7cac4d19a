/*
 * Checks the core's side of the cloud exchange: error texts, connection reports, request checks
 * and, above all, which payments may leave the account. Creating an offer or confirming an
 * exchange leaves an agreement in the core; a later payment call from the cloud must match it and
 * uses it up. FCloudExchange.Waiting decides where a failure is shown, on the exchange's result
 * screen or as a general error. Recorded calls show what went to the screens and the cloud,
 * Net->Sent holds the transfers, and balances are read after ExecuteSent.
 */
#include <functional>
#include <limits>

#include "AppExchangeFixture.h"
#include "Lib.UIText.h"

namespace {

// The refusal given when a payment has no matching agreement, whether none was made, it differs or
// it was already used.
constexpr char kNotConfirmed[] = "payment not confirmed by the user";

// The user also holds 5 "ABC", which the other account issued.
class TAppCoreCloud : public TAppExchangeFixture {
 protected:
  TAppCoreCloud() {
    // The token has two decimals, so the 500 units transferred below are 5.00 ABC. The refund
    // checks rely on this: 5.01 is too much and 5 is the most that passes.
    const int64_t abc = Ledger.CreateToken(Other, "ABC", "Abc", 1000, 2, 0);
    Ledger.Transfer(0, Ledger.NewHolding(User, abc, ""), 500);
  }
};

// The cloud's errors need nothing but the screens.
class TAppCoreCloudErrors : public TAppCoreFixture {};

TEST_F(TAppCoreCloudErrors, CodesBecomeTheCoresTexts) {
  const std::string insufficient = GetUIText(TUIText::InsufficientFunds);
  // Code 782 decides by itself, whereas 809 also depends on the text: the third 809 text lacks the
  // final full stop and is shown as it came. A code that does not read fully as a number, such as
  // "782 " with its blank, falls back to the text, and so does an unknown number.
  const struct {
    const char* Code;
    const char* Text;
    std::string Shown;
  } cases[] = {
      {"782", "anything", insufficient},
      {"809", "tron: account resource insufficient error.", insufficient},
      {"809",
       "TRON: CLASS ORG.TRON.CORE.EXCEPTION.CONTRACTVALIDATEEXCEPTION : VALIDATE TRANSFERCONTRACT ERROR, "
       "BALANCE IS "
       "NOT SUFFICIENT.",
       insufficient},
      {"809", "Tron: Account resource insufficient error", "Tron: Account resource insufficient error"},
      {"9000", "ignored",
       GetUIText(TUIText::TemporaryRestriction) + "\n\n" + GetUIText(TUIText::OneOfferOfEachType)},
      {"688", "ignored", GetUIText(TUIText::UnresolvedSwapCurrency)},
      {"689", "ignored", GetUIText(TUIText::UnresolvedRefundCurrency)},
      {"not a number", "the exchange's own text", "the exchange's own text"},
      {"782 ", "a code with a blank is no number", "a code with a blank is no number"},
      {"1111", "wrong amount", "wrong amount"},
  };
  for (const auto& c : cases) {
    FCore->SetCloudError(c.Code, c.Text);
    ASSERT_FALSE(FUI.Exceptions.empty());
    EXPECT_EQ(FUI.Exceptions.back(), c.Shown) << c.Code << " " << c.Text;
  }
  // Each code gives exactly one report, so the list is as long as the table.
  EXPECT_EQ(FUI.Exceptions.size(), std::size(cases));
}

TEST_F(TAppCoreCloudErrors, AnErrorWhileAnExchangeWaitsIsItsResult) {
  FCore->FCloudExchange.Waiting = true;
  // Outside an exchange 782 would become the insufficient funds text. While one waits, the cloud's
  // own text goes to the result screen and the wait ends, which is why the same code is translated
  // when it comes again below.
  FCore->SetCloudError("782", "exchange refused");
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"UI.ShowCloudExchangeResult exchange refused"}));
  EXPECT_FALSE(FCore->FCloudExchange.Waiting);
  FCore->SetCloudError("782", "later");
  EXPECT_EQ(FUI.Exceptions, (std::vector<std::string>{GetUIText(TUIText::InsufficientFunds)}));
}

TEST_F(TAppCoreCloud, NewRatiosGoToTheScreensTheRateTableAndTheWallets) {
  StartAndSignIn();
  FCore->SetCloudRatio(1, 2, 3, 4);
  // Guards the two indexed reads below. The order matters here: the screens get the ratios first,
  // then the rate table, and the wallet balances are shown as well.
  ASSERT_GE(FLog.Calls.size(), 3u);
  EXPECT_EQ(FLog.Calls[0], "UI.SetCloudRatio");
  EXPECT_EQ(FLog.Calls[1], "Stock.SetCloudRatio 1 2 3 4");
  EXPECT_TRUE(FLog.Has("UI.SetWalletBalance QVX 100"));
}

TEST_F(TAppCoreCloud, OnlyTheFirstLossAfterAMarkedRequestShowsAToast) {
  StartAndSignIn();
  // Toasts is the number expected after two losses in a row. Balance and kill requests set a mark
  // which the first loss uses up, so they give 1 and not 2; offers and history set none. The last
  // row's transfer of amount 0 fails its check before it is sent, so it leaves no mark either.
  const struct {
    const char* Name;
    std::function<void()> Request;
    int Toasts;
  } cases[] = {
      {"balances", [&] { FCore->CloudRequestBalances(); }, 1},
      {"balance", [&] { FCore->CloudRequestBalance("BTC"); }, 1},
      {"kill", [&] { FCore->CloudKillOffers({7}); }, 1},
      {"offers", [&] { FCore->CloudRequestOffers("BTC", "QVX"); }, 0},
      {"history", [&] { FCore->CloudRequestTradingHistory("BTC", "QVX", 10); }, 0},
      {"failed check", [&] { MessageOf([&] { FCore->CloudTransfer("BTC", "addr", 0, 0, 1); }); }, 0},
  };
  for (const auto& c : cases) {
    FLog.Clear();
    c.Request();
    FCore->SetCloudConnected(false);
    FCore->SetCloudConnected(false);
    EXPECT_EQ(FLog.Count("UI.ShowToastMessage no connection"), c.Toasts) << c.Name;
    EXPECT_EQ(FLog.Count("UI.SetCloudConnected"), 2) << c.Name;
  }
  // A connection report clears the mark whatever it says.
  FCore->CloudRequestRatio();
  FCore->SetCloudConnected(true);
  FCore->SetCloudConnected(false);
  // The log was not cleared after the last row, so the count of 0 holds only while that row shows
  // no toast.
  EXPECT_EQ(FLog.Count("UI.ShowToastMessage no connection"), 0);
}

TEST_F(TAppCoreCloud, KeepsTheLastConnectionReport) {
  StartAndSignIn();
  // Before the first report the cloud counts as not connected.
  EXPECT_FALSE(FCore->CloudConnected());
  for (const bool connected : {true, true, false, true}) {
    FCore->SetCloudConnected(connected);
    EXPECT_EQ(FCore->CloudConnected(), connected);
  }
}

// The wallets list asks for the cloud's balances on every visit: without a
// cloud exchange nothing is asked and nothing is shown as an error.
TEST_F(TAppCoreCloud, TheBalancesAreNotAskedOfACloudExchangeThatIsNotConfigured) {
  FDoubles.CloudConfigured = false;
  StartAndSignIn();
  FLog.Clear();
  FCore->CloudRequestBalances();
  // The call also returns normally here: an exception would fail the test.
  EXPECT_FALSE(FLog.Has("Cloud.SendRequestBalances"));
  EXPECT_TRUE(FUI.Exceptions.empty());
}

TEST_F(TAppCoreCloud, RequestsAreCheckedInTheirOrderBeforeTheyGoOut) {
  Start();
  // The sign-in is checked ahead of the arguments, and requests that only read, such as the
  // offers, need it too.
  EXPECT_EQ(MessageOf([&] { FCore->CloudForging("ABC", "BTC", 1, 1, 1, 0); }), "must logged in");
  EXPECT_EQ(MessageOf([&] { FCore->CloudRequestOffers("BTC", "QVX"); }), "must logged in");
  SignIn();
  FLog.Clear();
  // Each row breaks one rule, except the refund of NOPE with amount 0: it answers "wrong amount",
  // which shows that the amount is checked before the token is looked up. The lower-case qvx and
  // jxt are recognised, so symbols are compared without regard to case. The limits are the
  // balances: 5.01 is refused against 5 ABC, and 100.01 against 100 QVX.
  const struct {
    std::function<void()> Request;
    std::string Message;
  } cases[] = {
      {[&] { FCore->CloudTransfer("BTC", "addr", 0, 0, 1); }, "wrong amount"},
      {[&] { FCore->CloudTransfer("BTC", "addr", 1, -0.1L, 1); }, "wrong commission"},
      {[&] { FCore->CloudForging("ABC", "BTC", 0, 1, 1, 0); }, "wrong amount"},
      {[&] { FCore->CloudForging("ABC", "BTC", 1, 0, 1, 0); }, "wrong amount"},
      {[&] { FCore->CloudForging("qvx", "BTC", 1, 1, 1, 0); }, "forbidden forging token"},
      {[&] { FCore->CloudForging("NOPE", "BTC", 1, 1, 1, 0); }, "unknown token"},
      {[&] { FCore->CloudRefund("jxt", "BTC", 1, 1, 1, 0); }, GetUIText(TUIText::UnresolvedRefundCurrency)},
      {[&] { FCore->CloudRefund("QVX", "BTC", 1, 1, 1, 0); }, GetUIText(TUIText::UnresolvedRefundCurrency)},
      {[&] { FCore->CloudRefund("ABC", "BTC", 5.01L, 1, 1, 0); }, GetUIText(TUIText::InsufficientFunds)},
      {[&] { FCore->CloudRefund("NOPE", "BTC", 0, 1, 1, 0); }, "wrong amount"},
      {[&] { FCore->DoCloudExchange("QVX", false, 0, 0); }, GetUIText(TUIText::WrongAmount)},
      {[&] { FCore->DoCloudExchange("QVX", false, 100.01L, 0); }, GetUIText(TUIText::InsufficientFunds)},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.Request), c.Message);
  // Checks come before any effect: a refused request reaches neither the cloud nor the screens.
  EXPECT_TRUE(FLog.Calls.empty());

  FCore->CloudForging("ABC", "BTC", 2, 0.5L, 4, 0.1L);
  // Refunding the whole holding of 5 is allowed, so the balance check includes its limit.
  FCore->CloudRefund("ABC", "BTC", 5, 0.5L, 4, 0.1L);
  // Both requests carry the account that issued the token, which the core finds from the symbol.
  const std::string trade = std::to_string(Other) + " ABC BTC 0.1 0";
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"Cloud.SendRequestForging " + trade,
                                                  "Cloud.SendRequestRefund " + trade}));
}

TEST_F(TAppCoreCloud, AnOfferPaysItsOnChainSideOnce) {
  StartAndSignIn();
  // Buying 2 at 1.5 pays 3 of the quote coin.
  FCore->CloudCreateOffer(1, "BTC", "QVX", 2, 1.5L, 46100);
  EXPECT_TRUE(FLog.Has("Cloud.SendRequestCreateOffer 1 BTC/QVX"));
  // The payment repeats the terms of the offer created above, so it matches the agreement: 2 * 1.5
  // = 3 QVX leave the account and 100 - 3 = 97 remain.
  FCore->CloudPayOffer(1, "BTC", "QVX", Other, 2, 1.5L);
  EXPECT_EQ(ExecuteSent(), (std::vector<std::string>{""}));
  EXPECT_DOUBLE_EQ(double(QvxBalance()), 97);

  // The same call again is refused because the first payment used up the agreement.
  EXPECT_EQ(MessageOf([&] { FCore->CloudPayOffer(1, "BTC", "QVX", Other, 2, 1.5L); }), kNotConfirmed);
  // A foreign coin is not paid on chain, so nothing needs an agreement.
  FCore->CloudPayOffer(1, "QVX", "BTC", Other, 2, 1.5L);
  // A missing account and a zero amount get their own messages although no agreement is left, so
  // both are checked before the agreement is looked for.
  EXPECT_EQ(MessageOf([&] { FCore->CloudPayOffer(1, "BTC", "QVX", 0, 2, 1.5L); }),
            "indefinite offer account");
  EXPECT_EQ(MessageOf([&] { FCore->CloudPayOffer(1, "BTC", "QVX", Other, 0, 1.5L); }), "wrong amount");
  // Of all the payment calls in this test, only the first sent a transfer.
  EXPECT_EQ(FDoubles.Net->Sent.size(), 1u);
}

TEST_F(TAppCoreCloud, AnOfferPaymentOtherThanTheOneCreatedIsRefused) {
  StartAndSignIn();
  // Direction 2 sells, so the agreement is for 4 QVX, the amount itself and not 4 * 1.5.
  FCore->CloudCreateOffer(2, "QVX", "BTC", 4, 1.5L, 46100);
  const struct {
    int32_t Direction;
    const char* Symbol1;
    const char* Symbol2;
    long double Amount, Ratio;
  } refused[] = {
      {2, "QVX", "BTC", 5, 1.5L},  // another amount
      {2, "JXT", "BTC", 4, 1.5L},  // another coin
  };
  for (const auto& c : refused) {
    EXPECT_EQ(
        MessageOf([&] { FCore->CloudPayOffer(c.Direction, c.Symbol1, c.Symbol2, Other, c.Amount, c.Ratio); }),
        kNotConfirmed);
  }
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  // Selling pays the amount itself, whatever the ratio.
  FCore->CloudPayOffer(2, "qvx", "BTC", Other, 4, 9);
  EXPECT_EQ(ExecuteSent(), (std::vector<std::string>{""}));
  EXPECT_DOUBLE_EQ(double(QvxBalance()), 96);
}

TEST_F(TAppCoreCloud, ANonNumberAmountEndsTheExchangeScreenWithAnError) {
  StartAndSignIn();
  FCore->DoCloudExchange("QVX", false, 5, 0.1L);
  FCore->ConfirmResult(true, kConfirmCloudExchange);
  FLog.Clear();
  // The cloud's amount text "nan" read as a number.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(MessageOf([&] { FCore->CloudExchangeTransfer("QVX", OtherID(), nan); }), "wrong amount");
  // The error is thrown to the caller and also shown on the result screen, so the user is not left
  // waiting.
  EXPECT_EQ(FLog.Calls, std::vector<std::string>{"UI.ShowCloudExchangeResult wrong amount"});
  EXPECT_FALSE(FCore->FCloudExchange.Waiting);
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreCloud, AConfirmedExchangePaysWhatWasConfirmedOnce) {
  StartAndSignIn();
  // This only asks the question. The request goes to the cloud, and the wait begins, once
  // ConfirmResult brings the agreement.
  FCore->DoCloudExchange("QVX", false, 5, 0.1L);
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"UI.ShowCloudExchangeConfirmation"}));
  FCore->ConfirmResult(true, kConfirmCloudExchange);
  EXPECT_TRUE(FLog.Has("Cloud.SendRequestExchange QVX 5"));
  EXPECT_TRUE(FCore->FCloudExchange.Waiting);

  // The cloud asks for more than was confirmed: refused, and the exchange ends.
  FLog.Clear();
  EXPECT_EQ(MessageOf([&] { FCore->CloudExchangeTransfer("QVX", OtherID(), 6); }), kNotConfirmed);
  EXPECT_EQ(FLog.Calls,
            (std::vector<std::string>{std::string("UI.ShowCloudExchangeResult ") + kNotConfirmed}));
  EXPECT_FALSE(FCore->FCloudExchange.Waiting);

  FLog.Clear();
  // The refusal of 6 ended the wait but kept the agreement for 5, so the confirmed amount can
  // still be paid: 100 - 5 = 95. A result line without text means success.
  FCore->CloudExchangeTransfer("qvx", OtherID(), 5);
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowCloudExchangeResult");
  EXPECT_EQ(ExecuteSent(), (std::vector<std::string>{""}));
  EXPECT_DOUBLE_EQ(double(QvxBalance()), 95);

  FLog.Clear();
  EXPECT_EQ(MessageOf([&] { FCore->CloudExchangeTransfer("QVX", OtherID(), 5); }), kNotConfirmed);
  // Nothing is waiting any more, so this refusal is reported as a general error and not on the
  // result screen.
  EXPECT_EQ(FUI.Exceptions, (std::vector<std::string>{kNotConfirmed}));
  EXPECT_EQ(FDoubles.Net->Sent.size(), 1u);
}

TEST_F(TAppCoreCloud, AnExchangeTheUserDidNotConfirmPaysNothing) {
  StartAndSignIn();
  // The rows run on one core in sequence, and each must leave no agreement to pay: a row that left
  // one would let the payment below it go out. With true as its second argument DoCloudExchange
  // brings coins in, so even a confirmed one allows no payment.
  const struct {
    const char* Name;
    std::function<void()> Before;
  } cases[] = {
      {"nothing asked", [] {}},
      {"refused",
       [&] {
         FCore->DoCloudExchange("QVX", false, 5, 0);
         FCore->ConfirmResult(false, kConfirmCloudExchange);
       }},
      {"coins come to the account",
       [&] {
         FCore->DoCloudExchange("QVX", true, 5, 0);
         FCore->ConfirmResult(true, kConfirmCloudExchange);
       }},
      {"the exchange failed",
       [&] {
         FCore->DoCloudExchange("QVX", false, 5, 0);
         FCore->ConfirmResult(true, kConfirmCloudExchange);
         FCore->SetCloudError("1", "failed");
       }},
      {"the account signed out and in again",
       [&] {
         FCore->DoCloudExchange("QVX", false, 5, 0);
         FCore->ConfirmResult(true, kConfirmCloudExchange);
         // Signing out drops the agreement, and signing in again to the same account does not
         // bring it back.
         FCore->Logout();
         SignIn();
       }},
  };
  for (const auto& c : cases) {
    c.Before();
    EXPECT_EQ(MessageOf([&] { FCore->CloudExchangeTransfer("QVX", OtherID(), 5); }), kNotConfirmed) << c.Name;
  }
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreCloud, AReturnedExchangeEndsTheWait) {
  StartAndSignIn();
  FCore->DoCloudExchange("QVX", true, 5, 0);
  FCore->ConfirmResult(true, kConfirmCloudExchange);
  EXPECT_TRUE(FLog.Has("Cloud.SendRequestExchangeBack QVX 5"));
  // The answer for coins coming in ends the wait without a transfer from the account.
  FCore->CloudExchangeBack(12);
  EXPECT_FALSE(FCore->FCloudExchange.Waiting);
  EXPECT_EQ(FLog.Calls.back(), "UI.ShowCloudExchangeResult");
}

}  // namespace
