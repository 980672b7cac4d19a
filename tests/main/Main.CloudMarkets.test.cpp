// The cloud exchange's markets list and orders through the program's own
// screens, as a new user walks them: the real core on the one-machine network
// in this process (127.0.29.6) and a scripted line server on 127.0.0.1 that
// stands in for the cloud service and answers each request as it comes. From
// the first start to the main menu, then the markets list with its summary,
// a sort and a search (its picture kept), the orders (their picture kept),
// and one order cancelled: exactly one cancel line, the row collapses and the
// three lists are asked for again.
#include <algorithm>
#include <optional>

#include "CloudScript.h"
#include "Form.DEXExchanges.h"
#include "Form.DEXOrders.h"
#include "ScreensWalk.h"
#include "UI.ChildOfType.h"

namespace {

constexpr char kMarketsConnection[] = "C1";
constexpr char kMarketsToken[] = "TOK9";
// Cloud symbol IDs: BTC 1, LTC 2, ETH 3, JXT 4.
constexpr char kSummary[] =
    "<4 1 0.5 1000 z 1700000000 0.45 z 0.4 0.6> <2 1 0.002 50 z 1700000000 0.0021 z 0.001 0.003> "
    "<3 1 0.05 70 z 1700000000 0.05 z 0.04 0.06>";
constexpr int64_t kCancelled = 101, kKept = 102;

std::string Offer(int64_t id, int direction, int64_t start) {
  return "<1 " + std::to_string(id) + " 7 " + std::to_string(direction) + " 4 1 0.5 10 2.5 " +
         std::to_string(start) + " " + std::to_string(start) + " " + std::to_string(start + 1728000) + ">";
}

class CloudMarketsWalk : public TScreensWalkTest {
 protected:
  CloudMarketsWalk() : TScreensWalkTest(6, "cloud-markets") {}
  void TearDown() override {
    // The service goes while the UI loop it reports on still exists.
    SetAppCore(nullptr);
    FCloud.reset();
    TScreensWalkTest::TearDown();
  }
  TAppServiceFactories Factories() override {
    // The service's side listens from now on; the local network names it.
    FCloud = std::make_unique<TScriptedCloud>(
        kMarketsConnection, [this](const std::string& line) { return Answer(line); }, false);
    SetLocalService("cloud", {{"host", "127.0.0.1"}, {"port", FCloud->Port()}});
    return ProgramFactories(TProgramSettings{}, {});
  }
  std::optional<std::string> Answer(const std::string& line) {
    const std::string word = TScriptedCloud::Word(line);
    const std::string head = "_" + word + " " + kMarketsConnection + " " + kMarketsToken;
    if (word == "CheckPW")
      return std::string("_StartClient x ") + kMarketsToken + " 1 " + std::to_string(Core().GetAccountID());
    if (word == "GetCrRatio") return "_GetCrRatio x 40000 100 2000 0.1";
    if (word == "SetNotifications") return head + " 1";
    if (word == "GetPairsSummary") return head + " " + kSummary;
    if (word == "GetActiveOffers")
      return head + " " + (FKilled ? "" : Offer(kCancelled, 1, 1700000000) + " ") +
             Offer(kKept, 2, 1700003600);
    if (word == "GetClosedOffers" || word == "GetHistoryOffers") return head;
    if (word == "KillOffer") {
      FKilled = true;
      return head + " " + line.substr(line.rfind(' ') + 1);
    }
    return std::nullopt;
  }
  // Runs the loop until `done` holds, at most 20 s; what has arrived is
  // answered before each look, so the counts include it.
  bool Serve(const std::function<bool()>& done) {
    return RunUntil(
        [&] {
          FCloud->Serve();
          return done();
        },
        20s);
  }
  std::string Seen() const {
    return "requests: " + testing::PrintToString(FCloud->Requests()) +
           " unanswered: " + testing::PrintToString(FCloud->Unanswered());
  }
  static std::vector<std::string> Names(TDEXExchangesForm* form, int tab) {
    std::vector<std::string> names;
    for (TMarketItemFrame* row : form->ShownRows(tab)) names.push_back(row->Symbol1() + "/" + row->Symbol2());
    return names;
  }

  std::unique_ptr<TScriptedCloud> FCloud;
  bool FKilled = false;
};

TEST_F(CloudMarketsWalk, TheMarketsSortAndSearchAndOneOrderIsCancelled) {
  ASSERT_NE(FirstStart({"trader@example.com"}), nullptr);
  ASSERT_FALSE(HasFatalFailure());

  // The markets list, as the exchange's screens open it.
  UI().ShowDEXExchanges();
  auto* markets = Active<TDEXExchangesForm>();
  ASSERT_NE(markets, nullptr) << Asked();
  const auto lastPrice = [&](const std::string& symbol1) {
    for (TMarketItemFrame* row : markets->PairsArrayBTC)
      if (row->Symbol1() == symbol1) return row->LastPriceText->text().toStdString();
    return std::string();
  };
  ASSERT_TRUE(Serve([&] { return lastPrice("JXT") == "0.5"; })) << Seen();
  EXPECT_EQ(lastPrice("LTC"), "0.002");
  // The screen asks for the prices as it shows and for the notifications
  // after: that request may reach the service only after the prices showed.
  EXPECT_TRUE(Serve([&] { return FCloud->Count("SetNotifications") == 1; })) << Seen();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(markets->Headers[0].Buttons[static_cast<size_t>(TTypeSort::FLastPrice)]));
  EXPECT_EQ(Names(markets, 0), (std::vector<std::string>{"LTC/BTC", "ETH/BTC", "JXT/BTC"}));
  ASSERT_NO_FATAL_FAILURE(Type(markets->SearchEdit, "jx"));
  EXPECT_EQ(Names(markets, 0), std::vector<std::string>{"JXT/BTC"});
  KeepPicture(markets, "markets");
  markets->SearchEdit->clear();
  EXPECT_EQ(Names(markets, 0).size(), 3u);

  // The orders, from the bottom bar.
  ASSERT_NO_FATAL_FAILURE(Click(markets->PagesLayout->Items[TCloudBottomBar::Orders]));
  auto* orders = Active<TDEXOrdersForm>();
  ASSERT_NE(orders, nullptr) << Asked();
  ASSERT_TRUE(Serve([&] { return TDEXOrdersForm::Rows(orders->OpenedOrdersListBox).size() == 2; })) << Seen();
  ASSERT_TRUE(Serve([&] { return FCloud->Count("GetHistoryOffers") == 1; }));
  SettleAnimations();
  KeepPicture(orders, "orders");
  const long asked = FCloud->Count("GetActiveOffers");
  ASSERT_EQ(orders->OffersActive.at(1).ID, kCancelled) << "newest first";
  TDEXOrderItem* row = TDEXOrdersForm::Rows(orders->OpenedOrdersListBox).at(1);
  const QPointer<TDEXOrderItem> cancelled = row;
  ASSERT_NO_FATAL_FAILURE(Click(ChildOfType<TClickRectangle>(row, "RightSideLayout")));
  // The answer collapses the row on the UI clock, then the lists reload.
  ASSERT_TRUE(Serve([&] { return FKilled; }));
  ASSERT_TRUE(Serve([&] {
    FClock.Advance(0.05);
    return cancelled.isNull() && FCloud->Count("GetHistoryOffers") == 2;
  }));
  ASSERT_TRUE(Serve([&] { return orders->OffersActive.size() == 1; }));
  EXPECT_EQ(orders->OffersActive[0].ID, kKept);
  EXPECT_EQ(FCloud->Count("GetActiveOffers"), asked + 1);
  EXPECT_EQ(FCloud->Count("GetClosedOffers"), 2);
  EXPECT_EQ(FCloud->Count("KillOffer"), 1) << "one cancel line";
  const std::vector<std::string>& requests = FCloud->Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const std::string& line) {
                            return line.rfind("KillOffer", 0) == 0 && line.ends_with(" 101");
                          }),
            1);
}

}  // namespace
