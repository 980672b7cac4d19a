// Offers placed through the program's own screens: the real core on the
// one-machine network in this process (127.0.29.21) and a scripted stand-in of
// the cloud exchange on loopback, which greets, logs the user in and answers
// every request line. From the first start: the welcome pages, the network
// "local", two accounts (the second is the exchange's offer account) and the
// first one's log-in, who puts the platform tokens on the chain. The placement
// screen for JXT/BTC, opened as the pair chart's Buy and Sell buttons open it,
// takes a price and an amount typed and one tap of its button: a buy pays its
// bitcoins on the exchange, a sell pays its JXT on chain, once. The pictures of
// both tabs are kept.
#include <algorithm>

#include "CloudScript.h"
#include "Form.DEXMarkets.h"
#include "ScreensWalk.h"

namespace {

// The exchange's account that the offers' on-chain side is paid to.
constexpr int kOfferAccount = 2;

class DEXPlacementWalk : public TScreensWalkTest {
 protected:
  DEXPlacementWalk() : TScreensWalkTest(21, "dex-placement") {}
  void SetUp() override {
    TScreensWalkTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FCloud = std::make_unique<TScriptedCloud>("C1", [this](const std::string& line) { return Answer(line); });
    // The network's cloud service is the scripted one (read when the network opens).
    SetLocalService("cloud", {{"host", "127.0.0.1"}, {"port", FCloud->Port()}});
  }
  void TearDown() override {
    // The service goes while the UI loop it reports on still exists.
    SetAppCore(nullptr);
    FCloud.reset();
    TScreensWalkTest::TearDown();
  }

  std::optional<std::string> Answer(const std::string& line) {
    const std::string word = TScriptedCloud::Word(line);
    if (word == "CheckPW") return "_StartClient x TOK9 1 " + std::to_string(Core().GetAccountID());
    if (word == "GetCrRatio") return "_GetCrRatio x 40000 100 2000 0.1";
    // The balance of the coin the line ends with.
    if (word == "GetWaletFullInfo")
      return "GetWaletFullInfo x y addrB=2,5 " + line.substr(line.rfind(' ') + 1);
    if (word == "GetOfferAccount") return "_GetOfferAccount x " + std::to_string(kOfferAccount);
    if (word == "CreateOffer") return "_CreateOffer x y " + std::to_string(71 + FCloud->Count("CreateOffer"));
    return std::nullopt;
  }
  // The offer lines sent so far.
  std::vector<std::string> Offers() const {
    std::vector<std::string> offers;
    std::ranges::copy_if(FCloud->Requests(), std::back_inserter(offers),
                         [](const std::string& line) { return TScriptedCloud::Word(line) == "CreateOffer"; });
    return offers;
  }
  // The account's JXT transfers in the core's last report.
  std::vector<long double> JXTTransfers() const {
    std::vector<long double> amounts;
    for (const Balances::TTransaction& transaction : FUI->LastTransactions)
      if (transaction.Token == "JXT") amounts.push_back(transaction.Amount);
    return amounts;
  }
  // The placement screen shown for JXT/BTC on the tab of `direction`, as the
  // pair chart's Buy (1) and Sell (2) buttons show it.
  TDEXMarketsForm* ShowPlacement(int direction) {
    FUI->SelectCloudPair("JXT", "BTC");
    FUI->ShowDEXMarkets(direction);
    SettleAnimations();
    return Active<TDEXMarketsForm>();
  }

  std::unique_ptr<TScriptedCloud> FCloud;
};

TEST_F(DEXPlacementWalk, ABuyIsPaidOnTheExchangeAndASellOnceOnChain) {
  ASSERT_FALSE(FCode.empty());
  TNewMainMenuForm* menu = FirstStart({"carol@example.com", "desk@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);

  // The first account issues the platform's coins. No screen mints JXT (the
  // administration screen mines NUBX, ZBTC and ZLTC), so the issuer's own
  // mining call gives the account the coins it then sells.
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  Core().MineCoin("JXT", 25);
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("JXT", false) == 25; }, 90s)) << Asked();
  const std::vector<long double> mined = JXTTransfers();

  // Buy 10 JXT at 0.5: the bitcoins are the exchange's to take, nothing goes on chain.
  TDEXMarketsForm* placement = ShowPlacement(1);
  ASSERT_NE(placement, nullptr) << Asked();
  EXPECT_EQ(placement->lblSell->text().toStdString(), "Buy JXT");
  // The BTC balance comes from the exchange, through its log-in.
  ASSERT_TRUE(RunUntil([&] { return placement->lblBalanceNumberB->text() == "2.5"; }, 30s))
      << testing::PrintToString(FCloud->Requests()) << "; " << Asked();
  ASSERT_NO_FATAL_FAILURE(Type(placement->edtPrice, "0.5"));
  ASSERT_NO_FATAL_FAILURE(Type(placement->edtAmount, "10"));
  EXPECT_EQ(placement->edtTotal->text().toStdString(), Core().FormatAmount("BTC", 5, false));
  KeepPicture(placement, "buy");
  ASSERT_NO_FATAL_FAILURE(Click(placement->rctnglBackSell));
  ASSERT_TRUE(RunUntil([&] { return FCloud->Count("CreateOffer") > 0; }, 30s))
      << testing::PrintToString(FCloud->Requests()) << "; " << Asked();
  // The answer handled: the screen left, and still one offer.
  EXPECT_TRUE(RunUntil([&] { return Active<TDEXMarketsForm>() != placement; }, kWindowWait)) << Asked();
  EXPECT_EQ(FCloud->Count("CreateOffer"), 1) << testing::PrintToString(FCloud->Requests());
  EXPECT_EQ(placement->lblBalanceNumberB->text(), QString(QChar(0x2014)));
  EXPECT_EQ(Core().GetBalance("JXT", false), 25);

  // Sell 10 JXT at 0.5: the placement pays the 10 JXT to the offer account first.
  placement = ShowPlacement(2);
  ASSERT_NE(placement, nullptr) << Asked();
  EXPECT_EQ(placement->Label14->text().toStdString(), "Sell JXT");
  ASSERT_TRUE(RunUntil([&] { return placement->lblBalanceNumberE->text() == "25"; }, 30s))
      << placement->lblBalanceNumberE->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(Type(placement->Edit4, "0.5"));
  ASSERT_NO_FATAL_FAILURE(Type(placement->Edit5, "10"));
  EXPECT_EQ(placement->Edit6->text().toStdString(), Core().FormatAmount("BTC", 5, false));
  KeepPicture(placement, "sell");
  ASSERT_NO_FATAL_FAILURE(Click(placement->Rectangle16));
  ASSERT_TRUE(RunUntil([&] { return FCloud->Count("CreateOffer") > 1; }, 30s))
      << testing::PrintToString(FCloud->Requests()) << "; " << Asked();
  // The transfer in a block: 10 JXT gone, in exactly one transfer.
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("JXT", false) < 25 && JXTTransfers() != mined; }, 90s))
      << static_cast<double>(Core().GetBalance("JXT", false)) << "; " << Asked();
  RunUntil([] { return false; }, 1s);
  EXPECT_EQ(Core().GetBalance("JXT", false), 15);
  std::vector<long double> paid = JXTTransfers();
  std::erase_if(paid, [](long double amount) { return amount >= 0; });
  EXPECT_EQ(paid, std::vector<long double>{-10}) << testing::PrintToString(FUI->LastTransactions.size());
  const std::vector<std::string> offers = Offers();
  ASSERT_EQ(offers.size(), 2u) << testing::PrintToString(FCloud->Requests());
  EXPECT_NE(offers[1].find(" 2 4 1 "), std::string::npos) << "direction 2, JXT for BTC: " << offers[1];
  EXPECT_NE(Active<TDEXMarketsForm>(), placement) << Asked();
}

}  // namespace
