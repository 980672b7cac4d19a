// The node's own exchange through the program's screens: the real core on the
// one-machine network in this process (127.0.29.7) and a scripted DEX server
// on the same address, which logs the user in and answers the pair list and
// the open orders. From the first start: the welcome pages, the network
// "local", an account and its log-in; then the products row "Decentralized
// Exchange" opens the market list: its chips, a search, a stored favourite
// under the star. The server drops the link twice: the waiting overlay shows,
// fades when the link is back, and "Go back" on it returns to the products.
// The order history then takes a filter (one request with it) and cancels an
// open order (the row "Closing", one cancel line). Pictures are kept.
#include "DEXWalk.h"
#include "Form.DEX.History.h"
#include "Frame.DEX.ConnectionWaiting.h"
#include "Lib.UIText.h"

namespace {

TDexServerInfoOrder OpenOrder(int32_t id, const std::string& side) {
  TDexServerInfoOrder order;
  order.ID = id;
  order.Side = side;
  order.Pair = "ABC/NUBX";
  order.Amount = 2;
  order.Balance = 2;
  order.Price = 1.5L;
  order.Status = 1;
  order.dtCreate = 45000;
  return order;
}

class DEXMarketWalk : public TDEXWalkTest {
 protected:
  DEXMarketWalk() : TDEXWalkTest(7, "dex-market") {}
  void Answer(const TDEXRequest& request) override {
    if (request.Method == "t.p") Server.Send(Message("t.p", DexToJSON(Pairs())));
    if (request.Method == "t.o.a") {
      TDexServerInfoOrders answer{DexFromJSON<TDexServerFilterOrder>(request.Data), {}};
      if (answer.DexServerFilterOrder.CheckBuy) answer.InfoOrders.push_back(OpenOrder(7, "b"));
      if (answer.DexServerFilterOrder.CheckSell) answer.InfoOrders.push_back(OpenOrder(8, "s"));
      Server.Send(Message("t.o.a", DexToJSON(answer)));
    }
  }
  static TDexServerPairs Pairs() {
    TDexServerPairs pairs;
    for (const char* base : {"XYZ", "ABD", "QVX", "ABC"}) pairs.Pairs.push_back({base, "NUBX", 10, 1.5L});
    pairs.Pairs.push_back({"ABC", "USDT", 20, -2});
    pairs.Counters = {{"NUBX", 1}, {"USDT", 1}};
    return pairs;
  }
  TDEXTokenItem* Chip(const TDEXMarketForm* market, const std::string& symbol) {
    for (TDEXTokenItem* chip : market->Chips())
      if (chip->GetToken() == symbol) return chip;
    ADD_FAILURE() << "no chip " << symbol;
    return nullptr;
  }
  TConnectionWaitingFrame* Overlay() {
    return dynamic_cast<TConnectionWaitingFrame*>(FUI->Frame<IConnectionWaitingFrame>());
  }
  bool OverlayOver(QWidget* form) {
    TConnectionWaitingFrame* overlay = Overlay();
    return overlay != nullptr && overlay->Form() == form && overlay->isVisible() && !overlay->FadingOut();
  }
  // Runs the loop, the UI clock going on with it (the overlays fade on it), until `done` holds.
  bool AnimatedUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return RunUntil(
        [&] {
          FClock.Advance(0.05);
          return done();
        },
        timeout);
  }
  bool OverlayGone() {
    TConnectionWaitingFrame* overlay = Overlay();
    return overlay == nullptr || overlay->Form() == nullptr;
  }
};

TEST_F(DEXMarketWalk, MarketListLinkLossHistoryFilterAndCancel) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  // A favourite the account keeps; no screen built yet stars a pair.
  Core().AddFavoriteDEXPair("XYZ_NUBX");

  // The bottom bar's products, and their "Decentralized Exchange" row: the
  // pairs of NUBX by name from Z, the native coin's on top.
  const std::vector<std::string> nubx{"QVX/NUBX", "XYZ/NUBX", "ABD/NUBX", "ABC/NUBX"};
  TDEXMarketForm* market = OpenMarketList(menu, nubx);
  ASSERT_NE(market, nullptr);
  const struct {
    const char* Chip;
    std::vector<std::string> Pairs;
  } chips[] = {{"USDT", {"ABC/USDT"}}, {"", {"XYZ/NUBX"}}, {"NUBX", nubx}};
  for (const auto& c : chips) {
    SCOPED_TRACE(c.Chip);
    TDEXTokenItem* chip = Chip(market, c.Chip);
    ASSERT_NE(chip, nullptr);
    ASSERT_NO_FATAL_FAILURE(Click(chip->TokenRectangle));
    EXPECT_EQ(market->Counter(), c.Chip);
    EXPECT_TRUE(RunUntil([&] { return Shown(market) == c.Pairs; }, 5s))
        << testing::PrintToString(Shown(market));
  }
  // The rows made for a keystroke show on the next turn of the loop.
  const std::vector<std::string> searched{"ABD/NUBX", "ABC/NUBX"};
  ASSERT_NO_FATAL_FAILURE(Type(market->SearchEdit, "ab"));
  EXPECT_TRUE(RunUntil([&] { return Shown(market) == searched; }, 5s))
      << testing::PrintToString(Shown(market));
  KeepPicture(market, "market");
  QTest::keyClick(market->SearchEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(market->SearchEdit, Qt::Key_Backspace);
  EXPECT_TRUE(RunUntil([&] { return Shown(market) == nubx; }, 5s)) << testing::PrintToString(Shown(market));

  // The link dropped: the overlay over the list until the log-in is answered again.
  LogIns = false;
  Server.CloseClient();
  ASSERT_TRUE(RunUntil([&] { return OverlayOver(market); }, 30s)) << Asked();
  EXPECT_FALSE(market->DEXConnectionStatusFrame->Online());
  KeepPicture(market, "waiting");
  LogIns = true;
  ASSERT_TRUE(AnimatedUntil([&] { return OverlayGone() && Core().IsDEXReady(); }, 30s)) << Asked();
  EXPECT_EQ(Active<TDEXMarketForm>(), market);
  EXPECT_TRUE(market->DEXConnectionStatusFrame->Online());

  // Dropped again and not answered: "Go back" leaves the DEX for the products.
  LogIns = false;
  Server.CloseClient();
  ASSERT_TRUE(RunUntil([&] { return OverlayOver(market); }, 30s)) << Asked();
  SettleAnimations();
  EXPECT_EQ(Overlay()->ReturnBackLabel->text(), UIText(TUIText::GoBack));
  ASSERT_NO_FATAL_FAILURE(Click(Overlay()->ReturnBackRectangle));
  SettleAnimations();
  EXPECT_NE(Active<TProducts>(), nullptr) << Asked();
  EXPECT_TRUE(OverlayGone());

  // Back on the market list, logged in again; the order history opened as
  // the trading screen opens it.
  LogIns = true;
  ASSERT_NO_FATAL_FAILURE(Click(Active<TProducts>()->DexItem));
  ASSERT_EQ(Active<TDEXMarketForm>(), market) << Asked();
  ASSERT_TRUE(AnimatedUntil([&] { return Core().IsDEXReady() && OverlayGone(); }, 30s)) << Asked();
  TDexFilterOrder filter;
  filter.Pair = "ABC/NUBX";
  filter.FromDate = 45000;
  filter.ToDate = 45010;
  filter.CheckBuy = filter.CheckSell = true;
  FUI->ShowDEXFilteredHistory({"ABC", "NUBX"}, filter);
  auto* history = Active<TDEXHistoryForm>();
  ASSERT_NE(history, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return history->Rows().size() == 2; }, 30s)) << Asked();
  SettleAnimations();

  // The filter drawer: the sell side unticked, Confirm: one request with it.
  const size_t asked = Sent("t.o.a").size();
  ASSERT_NO_FATAL_FAILURE(Click(history->HistoryFilterButton));
  SettleAnimations();
  ASSERT_NE(history->FHistoryFilterBaseFrame, nullptr);
  THistoryFilterFrame* dialog = history->FHistoryFilterBaseFrame->HistoryFilterDialog;
  EXPECT_EQ(dialog->PairsComboBox->currentText().toStdString(), "ABC/NUBX");
  ASSERT_NO_FATAL_FAILURE(Click(dialog->SellLayout));
  EXPECT_FALSE(dialog->CheckSell());
  KeepPicture(history, "history-filter");
  ASSERT_NO_FATAL_FAILURE(Click(dialog->ConfirmRectangle));
  ASSERT_TRUE(RunUntil([&] { return history->Rows().size() == 1; }, 30s)) << Asked();
  RunUntil([] { return false; }, 500ms);
  const std::vector<TDEXRequest> orders = Sent("t.o.a");
  ASSERT_EQ(orders.size(), asked + 1);
  const auto sent = DexFromJSON<TDexServerFilterOrder>(orders.back().Data);
  EXPECT_EQ(sent.Pair, "ABC/NUBX");
  EXPECT_TRUE(sent.CheckBuy);
  EXPECT_FALSE(sent.CheckSell);
  EXPECT_FALSE(history->FHistoryFilterBaseFrame->Shown());
  SettleAnimations();

  // The open order cancelled: "Closing" at once, one cancel line.
  TDEXOrdersItem* row = history->Rows().front();
  EXPECT_EQ(row->Tag, 7);
  ASSERT_NO_FATAL_FAILURE(Click(row->ButtonRectangle));
  EXPECT_EQ(row->ButtonLabel->text(), UIText(TUIText::Closing));
  ASSERT_TRUE(RunUntil([&] { return !Sent("t.o.d").empty(); }, 30s)) << Asked();
  RunUntil([] { return false; }, 500ms);
  const std::vector<TDEXRequest> cancels = Sent("t.o.d");
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(DexFromJSON<TDexServerOrderID>(cancels[0].Data).OrderID, 7);
  KeepPicture(history, "history");
}

}  // namespace
