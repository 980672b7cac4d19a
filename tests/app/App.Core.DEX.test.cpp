/*
 * Checks that orders and listings on the DEX are paid correctly before they are sent. The core
 * first makes sure that the DEX is connected and that the payment fits the order under the pair's
 * last known terms, then sends the transfer, and only then the request itself. The double's
 * DEXReady governs the check made before paying and DEXSends the sending afterwards, so a test can
 * make either one fail. Net->Sent shows whether anything was paid, and the log shows what reached
 * the DEX client.
 */
#include "AppExchangeFixture.h"
#include "Lib.UIText.h"

namespace {

// The DEX's account is the other account.
class TAppCoreDEX : public TAppExchangeFixture {
 protected:
  TAppCoreDEX() {
    FDoubles.DEXAccount = std::to_string(Other);
    // Tests that need a DEX without a connection turn this off after signing in.
    FDoubles.DEXReady = true;
  }
  // Buys 2 ABC at 1.5 QVX, so the total is 3 QVX before any fee.
  static TDexOrder Order() {
    TDexOrder order;
    order.Side = true;
    order.Pair = "ABC/QVX";
    order.Amount = 2;
    order.Price = 1.5L;
    return order;
  }
  // The DEX's terms of the order's pair, as it sends them: no fee unless asked.
  void Configure(long double feeBuy = 0, const std::string& pair = "ABC/QVX") {
    TDexPairConfig config;
    config.Pair = pair;
    config.FeeBuy = feeBuy;
    FCore->SetDEXPairConfig(config);
    // Clears the log as well, so a test has to call this before the calls it wants to compare.
    FLog.Clear();
  }
};

TEST_F(TAppCoreDEX, AnOrderIsPaidToTheDEXBeforeItIsSent) {
  StartAndSignIn();
  Configure();
  FCore->DEXPlaceOrder(Order(), "QVX", 3);
  // The network is offline in this test, so the payment also raises the toast, which is removed to
  // leave just the order of payment and request.
  std::erase(FLog.Calls, "UI.ShowToastMessage no connection");
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"Net.SendUnconfirmedTransactions 1",
                                                  "DEXClient.SendRequestOrder buy ABC/QVX 2 1.5"}));
  EXPECT_EQ(ExecuteSent(), (std::vector<std::string>{""}));
  EXPECT_DOUBLE_EQ(double(QvxBalance()), 97);
}

TEST_F(TAppCoreDEX, AnOrderWhosePaymentFailsIsNotSent) {
  StartAndSignIn();
  TDexOrder large = Order();
  // The amount is worked back from the total: 2 * 100.01 / 3 at a price of 1.5 comes to 100.01
  // QVX, just above the 100 held. The payment matches the order, so it is the balance that stops
  // it.
  large.Amount = 2 * 100.01L / 3;
  Configure(0, large.Pair);
  EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(large, "QVX", large.Amount * large.Price); }),
            GetUIText(TUIText::InsufficientFunds));
  // The number 4294967298 is 2^32 + 2, so cutting it to 32 bits would turn it into account 2. It
  // has to be refused as a whole, like the negative number and the plain text.
  for (const char* account : {"", "3", "4294967298", "-2", "no such address"}) {
    FDoubles.DEXAccount = account;
    EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(Order(), "QVX", 3); }), "unknown receiver") << account;
  }
  FCore->Logout();
  // A valid receiver is set again so that the missing sign-in is the only thing left to fail.
  FDoubles.DEXAccount = OtherID();
  EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(Order(), "QVX", 3); }), "must logged in");
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  EXPECT_TRUE(FLog.Starting("DEXClient.SendRequestOrder").empty());
}

// What the screen once passed for "buy 2 ABC at 1.5 QVX, fee 0.1 %" when the
// entry changed under its question: each is refused before anything moves.
TEST_F(TAppCoreDEX, APaymentThatIsNotWhatTheOrderNeedsIsRefusedAndNothingIsSent) {
  StartAndSignIn();
  // The order needs 2 * 1.5 = 3 QVX plus 0.1 %, which is 3.003. Where Configured is false the
  // terms sent are those of ZBTC/QVX, and terms of another pair do not count even though the
  // figure is right.
  const struct {
    const char* Case;
    bool Configured;
    const char* Symbol;
    long double Amount;
  } cases[] = {
      {"the right figure before the pair's terms arrived, another pair's known", false, "QVX", 3.003L},
      {"ten times the total", true, "QVX", 30.03L},
      {"the total without its fee", true, "QVX", 3},
      {"nothing", true, "QVX", 0},
      {"a negative payment", true, "QVX", -1},
      {"the base token", true, "ABC", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Configure(0.001L, c.Configured ? "ABC/QVX" : "ZBTC/QVX");
    EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(Order(), c.Symbol, c.Amount); }),
              "payment does not match the order");
  }
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  EXPECT_TRUE(FLog.Starting("DEXClient.SendRequestOrder").empty());
  EXPECT_DOUBLE_EQ(double(QvxBalance()), 100);
  // The terms of the order's pair changed since the question: its old figure no longer pays.
  Configure(0.001L);
  Configure(0.002L);
  // With the fee now 0.2 % the order needs 3 * 1.002 = 3.006, so the 3.003 worked out under the
  // old terms is refused and the new figure is accepted.
  EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(Order(), "QVX", 3.003L); }),
            "payment does not match the order");
  FCore->DEXPlaceOrder(Order(), "QVX", 3.006L);
  // Counts the whole test: of all the attempts only the last one reached the DEX.
  EXPECT_EQ(FLog.Starting("DEXClient.SendRequestOrder").size(), 1u);
}

TEST_F(TAppCoreDEX, NothingIsPaidWhileTheDEXIsNotConnected) {
  StartAndSignIn();
  Configure();
  FDoubles.DEXReady = false;
  TDexConfig priced;
  priced.ListingPrice = 5;
  priced.ListingCurrency = "QVX";
  // The default config has no price, so its listing would cost nothing; it is refused like the
  // priced one, because the connection is checked first.
  for (const TDexConfig& config : {priced, TDexConfig{}})
    EXPECT_EQ(MessageOf([&] { FCore->DEXAddListing("ABC", "QVX", config, TDexTokenInfo{}); }),
              "the DEX is not connected");
  EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(Order(), "QVX", 3); }), "the DEX is not connected");
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  EXPECT_TRUE(FLog.Starting("DEXClient.SendRequest").empty());
  EXPECT_DOUBLE_EQ(double(QvxBalance()), 100);
}

TEST_F(TAppCoreDEX, APaidRequestThatCannotBeSentIsReportedWithItsPayment) {
  StartAndSignIn();
  Configure();
  // DEXReady stays true, so the check before paying passes and the failure comes only after the
  // transfer has gone out. The message then has to name the payment, or the user might pay a
  // second time.
  FDoubles.DEXSends = false;
  const std::string payment = "its payment of 3 QVX to the DEX account " + OtherID() + " has been made";
  EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(Order(), "QVX", 3); }),
            "the order was not sent to the DEX (the DEX is not connected); " + payment);
  TDexConfig config;
  config.ListingPrice = 3;
  config.ListingCurrency = "QVX";
  EXPECT_EQ(MessageOf([&] { FCore->DEXAddListing("ABC", "QVX", config, TDexTokenInfo{}); }),
            "the listing was not sent to the DEX (the DEX is not connected); " + payment);
  // An unpaid listing that cannot be sent is only refused.
  EXPECT_EQ(MessageOf([&] { FCore->DEXAddListing("ABC", "QVX", TDexConfig{}, TDexTokenInfo{}); }),
            "the DEX is not connected");
  // Two transfers, one for the order and one for the priced listing, leave 100 - 3 - 3 = 94. The
  // listing without a price sent none.
  EXPECT_EQ(ExecuteSent(), (std::vector<std::string>{"", ""}));
  EXPECT_DOUBLE_EQ(double(QvxBalance()), 94);
}

TEST_F(TAppCoreDEX, OnlyAPricedListingPaysItsFee) {
  StartAndSignIn();
  // A fee is due only when the price is above zero and a currency is named; the other rows are
  // still sent to the DEX, without a transfer. No pair terms are set in this test, as a listing
  // does not need them.
  const struct {
    long double Price;
    const char* Currency;
    size_t Transfers;
  } cases[] = {
      {0, "QVX", 0},
      {5, "", 0},
      {-1, "QVX", 0},
      {5, "QVX", 1},
  };
  TDexTokenInfo info;
  info.Email = "owner@example.com";
  for (const auto& c : cases) {
    // Each row starts with no transfers, so the execution after the loop sees only those of the
    // last row. The paid row therefore has to stay last for the balance to be 100 - 5 = 95.
    FDoubles.Net->Sent.clear();
    FLog.Clear();
    TDexConfig config;
    config.ListingPrice = c.Price;
    config.ListingCurrency = c.Currency;
    FCore->DEXAddListing("ABC", "QVX", config, info);
    EXPECT_EQ(FDoubles.Net->Sent.size(), c.Transfers) << double(c.Price) << " " << c.Currency;
    EXPECT_EQ(FLog.Calls.back(), "DEXClient.SendRequestAddListing ABC QVX owner@example.com");
  }
  EXPECT_EQ(ExecuteSent(), (std::vector<std::string>{""}));
  EXPECT_DOUBLE_EQ(double(QvxBalance()), 95);
}

TEST_F(TAppCoreDEX, PairsReachTheScreensBeforeTheRateTable) {
  StartOn(kTestNet);
  FCore->SetDEXPairs(TDexPairs(3), TDexConfig{}, TDexCounters{});
  // The logged 3 is the number of pairs. The screens are given them before the rate table is.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"UI.SetDEXPairs 3", "Stock.SetDEXPairs 3"}));
}

TEST_F(TAppCoreDEX, RequestsAndReportsPassThrough) {
  StartOn(kTestNet);
  FDoubles.DEXReady = true;
  EXPECT_TRUE(FCore->IsDEXReady());
  FCore->DEXConnect();
  FCore->DEXRequestCandles("ABC/QVX", 60, 100, 200);
  FCore->DEXCancelOrder(7);
  FCore->SetDEXReady("Disconnect");
  // The answers to a new order, a cancellation and the listings change nothing.
  FCore->SetDEXOrderNew("error");
  FCore->SetDEXOrderDelete("error");
  FCore->SetDEXListingNew("{}");
  FCore->SetDEXListingDelete("{}");
  // The exact list proves that the four answers above add nothing, and that IsDEXReady makes no
  // recorded call either. No account is signed in for any of this.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{
                            "DEXClient.ConnectAndLogin", "DEXClient.SendRequestCandles ABC/QVX 60 100 200",
                            "DEXClient.SendRequestOrderCancel 7", "UI.SetDEXReady Disconnect"}));
}

}  // namespace
