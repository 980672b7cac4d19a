// The trading screen's shell: the pair, its requests, the header, the
// favourite star, balances, connection state and navigation.
#include <QThread>

#include "DEXTradingTestSupport.h"
#include "Lib.UIText.h"
#include "UI.DEXText.h"

namespace {

using DEXTrades = DEXTradingTest;

// The filter of an order request is left out of its line.
std::vector<std::string> Requests(std::vector<std::string> calls) {
  // The lines are a copy, so the caller's log keeps its full text. Each order request is cut at
  // its first space, which leaves just the request's name; a line without a space stays whole, as
  // find then gives npos.
  for (std::string& line : calls)
    if (line.starts_with("DEXRequestHistoryOrders") || line.starts_with("DEXRequestActiveOrders"))
      line = line.substr(0, line.find(' '));
  return calls;
}

// An empty base drops the whole pair, counter included: USDT is passed, yet the screen ends up on
// ZBTC/NUBX. The mode asked for is still kept, and the buy button shows only in buy mode.
TEST_F(DEXTrades, APairWithoutABaseIsTheDefaultPairRequestedInOrder) {
  for (const bool buy : {true, false}) {
    SCOPED_TRACE(buy);
    // Each round leaves the default pair first; without this the second round would find ZBTC/NUBX
    // already shown by the first.
    Form->SetPair(Pair("QVX", "USDT"), true);
    // Taking the log also empties it, so the requests for QVX/USDT do not mix with those compared
    // below.
    Calls();
    Form->SetPair(Pair("", "USDT"), buy);
    EXPECT_EQ(Form->FirstTokenLabel->text(), "ZBTC");
    EXPECT_EQ(Form->SecongTokenLabel->text(), "NUBX");
    EXPECT_EQ(Form->BuyMode(), buy);
    EXPECT_EQ(Form->BuyRectangle->isVisibleTo(Form), buy);
    EXPECT_EQ(Form->SellLabel->text(), "Sell ZBTC");
    EXPECT_EQ(Form->NavigationFooter->Pair().SymbolBase, "ZBTC");
    const std::vector<std::string> expected = {"DEXRequestPairs",
                                               "UpdateStaking",
                                               "DEXRequestPairConfig ZBTC/NUBX",
                                               "DEXSubscribe ZBTC/NUBX",
                                               "DEXRequestCandles ZBTC/NUBX 0 0 30",
                                               "DEXRequestHistoryOrders",
                                               "DEXRequestActiveOrders"};
    std::vector<std::string> requests;
    // Only DEX requests and the staking update are compared, in their order; other logged calls
    // may lie between them without failing the test.
    for (const std::string& line : Requests(Calls()))
      if (line.starts_with("DEX") || line == "UpdateStaking") requests.push_back(line);
    EXPECT_EQ(requests, expected);
    // The pair inside the order filter is checked here because Requests has cut it from the lines.
    EXPECT_EQ(Trading->LastFilter.Pair, "ZBTC/NUBX");
  }
}

// The orders asked for end when they are asked for, not when the screen was
// first made: a screen kept open past midnight still lists the new day's.
TEST_F(DEXTrades, TheOrdersAskedForEndAtTheTimeOfAsking) {
  Form->SetPair(Pair("QVX", "USDT"), true);
  const TDateTime first = Trading->LastFilter.ToDate;
  // The clock's step is a millisecond: wait for it to move on.
  while (DEXNow() <= first) QThread::yieldCurrentThread();
  // This time lies after the first end date, so a filter kept from the first request would end too
  // early and fail the check below.
  const TDateTime before = DEXNow();
  Form->SetPair(Pair("ZBTC", "NUBX"), true);
  EXPECT_GE(Trading->LastFilter.ToDate, before);
}

// Price, amount and total belong to the pair shown. Setting that same pair again leaves 2 x 3 = 6
// standing, while a change of the base alone empties the three fields, since the old price means
// nothing for another token.
TEST_F(DEXTrades, ThePairShownKeepsTheEntryAndAnotherClearsIt) {
  Configure(0.1L, 0.1L);
  Fund(1000, 0);
  Type(Form->PriceEdit, "2");
  Type(Form->AmountEdit, "3");
  Form->SetPair(Pair(), true);
  EXPECT_EQ(Text(Form->TotalEdit), "6");
  Form->SetPair(Pair("QVX", "NUBX"), true);
  EXPECT_EQ(Text(Form->PriceEdit), "");
  EXPECT_EQ(Text(Form->AmountEdit), "");
  EXPECT_EQ(Text(Form->TotalEdit), "");
}

TEST_F(DEXTrades, TheStarFollowsTheFavouritesAndATapTogglesIt) {
  // Favourites are names of the form base_counter parted by slashes. Letter case is ignored, but a
  // name must match whole: the space in "/ ZBTC_NUBX" makes it another name, and an empty list
  // holds nothing.
  const struct {
    const char* Favourites;
    bool Active;
  } cases[] = {{"ZBTC_NUBX/QVX_NUBX", true},
               {"QVX_NUBX/zbtc_nubx", true},
               {"QVX_NUBX/ ZBTC_NUBX", false},
               {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Favourites);
    // The list is put in place before the pair is set, because setting the pair is what picks the
    // star's first look.
    Trading->Favourites = c.Favourites;
    Form->SetPair(Pair(), true);
    EXPECT_STREQ(Form->StarStyle(), c.Active ? "StarIconActive" : "StarIconPassive");
    // With the calls of SetPair dropped, the tap's single add or remove is the whole log compared
    // below.
    Calls();
    ClickThroughWindow(Form->StarToolButton);
    EXPECT_STREQ(Form->StarStyle(), c.Active ? "StarIconPassive" : "StarIconActive");
    EXPECT_EQ(Calls(), std::vector<std::string>{std::string(c.Active ? "Remove" : "Add") +
                                                "FavoriteDEXPair ZBTC_NUBX"});
  }
}

TEST_F(DEXTrades, TheChangeIsSignedAndColouredByItsSign) {
  // A rise gets a plus sign and a fall keeps its minus. Zero has no sign, but takes the buy
  // colour, so only percentages below 0 are shown in the sell colour.
  const struct {
    long double Percent;
    const char* Text;
    uint32_t Colour;
  } cases[] = {{-2.5L, "-2.50%", kDexSell}, {0, "0.00%", kDexBuy}, {3, "+3.00%", kDexBuy}};
  for (const auto& c : cases) {
    TDexPair pair = Pair();
    pair.Percent = c.Percent;
    pair.Volume = 1234.5L;
    Form->SetPair(pair, true);
    EXPECT_EQ(Form->ChangePercentLabel->text().toStdString(), Localized(c.Text));
    EXPECT_EQ(Form->ChangePercentLabel->palette().color(QPalette::WindowText), ArgbColor(c.Colour));
    EXPECT_EQ(Form->VolumeLabel->text().toStdString(), Localized("1234.5"));
  }
}

TEST_F(DEXTrades, APairListListsThePairOnlyWhenItHoldsIt) {
  // Only this list entry carries 5 percent, so "+5.00%" in the header can have come from nowhere
  // but the list.
  TDexPair listed = Pair();
  listed.Percent = 5;
  listed.Volume = 77;
  // The first list holds the base with another counter and the counter with another base; neither
  // is the pair, as both symbols must match.
  const struct {
    TDexPairs Pairs;
    bool Listed;
    const char* Percent;
  } cases[] = {{{Pair("QVX", "NUBX"), Pair("ZBTC", "USDT")}, false, "0.00%"},
               {{Pair("QVX", "NUBX"), listed}, true, "+5.00%"}};
  for (const auto& c : cases) {
    // Puts the header back to the plain pair, so nothing of an earlier round can pass for this
    // one's result.
    Form->SetPair(Pair(), true);
    Calls();
    Form->SetPairs(c.Pairs, {});
    EXPECT_EQ(Form->PairListed(), c.Listed);
    EXPECT_EQ(Form->ChangePercentLabel->text().toStdString(), Localized(c.Percent));
    const std::vector<std::string> calls = Calls();
    // The pair's configuration is asked for again once the list is found to hold the pair, and not
    // otherwise.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DEXRequestPairConfig ZBTC/NUBX"), c.Listed ? 1 : 0);
  }
}

TEST_F(DEXTrades, BalancesAreTheAvailableOnesLessTheLockedAmountOfAnOwnToken) {
  // ZBTC is one of the owned tokens and has 40 locked, so 100 - 40 = 60 is available; NUBX is not
  // owned and keeps its full 50.
  Trading->Balances = {{"NUBX", 50}, {"ZBTC", 100}};
  Queries::TIco ico;
  ico.Symbol = "ZBTC";
  Trading->OwnedIcos = {ico};
  Trading->TokenAmounts["ZBTC"] = 40;
  // The screen is buying and shows the counter's balance, so news about ZBTC reads nothing; news
  // about NUBX then reads both balances.
  UI->SetWalletBalance("ZBTC", "", "1", 1);
  EXPECT_EQ(Trading->CallCount("GetBalance"), 0u);
  UI->SetWalletBalance("NUBX", "", "1", 1);
  EXPECT_EQ(Trading->CallCount("GetBalance ZBTC 1"), 1u);
  EXPECT_EQ(Trading->CallCount("GetBalance NUBX 1"), 1u);
  EXPECT_EQ(Form->AvailableAmountLabel->text(), "50.000 NUBX");
  // Selling spends the base, so the label changes from NUBX to ZBTC.
  ClickThroughWindow(Form->SellUpLayout);
  EXPECT_EQ(Form->AvailableAmountLabel->text(), "60.000 ZBTC");
}

TEST_F(DEXTrades, ALostConnectionIsRequestedAgainOnceOnline) {
  // Going online without a loss before it must not connect or load again.
  Form->SetStatusOnline();
  EXPECT_EQ(Trading->CallCount("DEXConnect"), 0u);
  Form->SetStatusOffline();
  // Both states are reported twice to show that a repeat adds nothing: the list below holds a
  // single DEXConnect.
  Form->SetStatusOffline();
  EXPECT_EQ(Form->DEXConnectionStatusFrame->ServerStatusLabel->text(), UIText(TUIText::StatusConnecting));
  Calls();
  Form->SetStatusOnline();
  Form->SetStatusOnline();
  // The connection comes first, as the requests after it need it. The list of pairs is not asked
  // for again here.
  EXPECT_EQ(Requests(Calls()),
            (std::vector<std::string>{"DEXConnect", "UpdateStaking", "DEXRequestPairConfig ZBTC/NUBX",
                                      "DEXSubscribe ZBTC/NUBX", "DEXRequestCandles ZBTC/NUBX 0 0 30",
                                      "DEXRequestHistoryOrders", "DEXRequestActiveOrders"}));
  EXPECT_EQ(Form->DEXConnectionStatusFrame->ServerStatusLabel->text(), UIText(TUIText::StatusConnected));
}

TEST_F(DEXTrades, ShownOfflineItAsksForTheOverlayAndSendsNothing) {
  Form->hide();
  // The form is hidden before the readiness changes, so that showing it is what makes it look at
  // the new state.
  Trading->Ready = false;
  ShowForm(Form);
  EXPECT_EQ(Calls(), std::vector<std::string>{"SetDEXReady Error"});
  Form->hide();
  Trading->Ready = true;
  ShowForm(Form);
  // Once ready, a show asks for the lists and subscribes, but requests neither the pair's
  // configuration nor candles.
  EXPECT_EQ(Requests(Calls()),
            (std::vector<std::string>{"DEXRequestPairs", "UpdateStaking", "DEXSubscribe ZBTC/NUBX",
                                      "DEXRequestHistoryOrders", "DEXRequestActiveOrders"}));
}

TEST_F(DEXTrades, PromptsNameTheSymbolWhileTheEntryIsWideEnough) {
  // Each prompt shortens on its own: at 140 the total still has room for its symbol while the
  // other two lose theirs, and at 100 only a bare "Total" is left.
  const struct {
    int Width;
    QString Amount, Price, Total;
  } cases[] = {{151, "Volume (ZBTC)", "Price (NUBX)", "Total (NUBX)"},
               {140, "Volume", "Price", "Total (NUBX)"},
               {100, "", "", "Total"}};
  // The first case stands for the layout's natural width; if that changes, this check tells it
  // apart from a fault in the prompts.
  EXPECT_EQ(Form->LeftTradingLayout->width(), 151);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    // The width changes before the pair is set, so the prompts checked are chosen for the new
    // width.
    Form->LeftTradingLayout->setFixedWidth(c.Width);
    Form->SetPair(Pair(), true);
    EXPECT_EQ(Form->AmountEdit->placeholderText(), c.Amount);
    EXPECT_EQ(Form->PriceEdit->placeholderText(), c.Price);
    EXPECT_EQ(Form->TotalEdit->placeholderText(), c.Total);
  }
}

// The pinned fee and total start on the entry column's edge, under the
// balance, and the order's button spans the screen's content.
TEST_F(DEXTrades, ThePinnedFiguresLineUpWithTheBalance) {
  Form->SetPair(Pair(), true);
  // Positions are final only after the pending layout events have run.
  QCoreApplication::processEvents();
  // The widgets may have different parents, so their left edges are compared in the form's own
  // coordinates.
  const auto left = [this](const QWidget* widget) { return widget->mapTo(Form, QPoint(0, 0)).x(); };
  EXPECT_EQ(left(Form->ComissionLabel), left(Form->AvailableLabel));
  EXPECT_EQ(left(Form->BuyRectangle), left(Form->AvailableLabel));
}

TEST_F(DEXTrades, TheHeaderButtonsOpenTheChartAndTheHistoryAndCloseLeaves) {
  ClickThroughWindow(Form->TrendsFormButton);
  ClickThroughWindow(Form->HistoryFormButton);
  ClickThroughWindow(Form->DEXNavigationBarFrame->ToolButton2);
  // The core's calls come before the UI core's.
  const std::vector<std::string> calls = Calls();
  std::vector<std::string> seen;
  for (const std::string& line : calls)
    if (line.starts_with("UI.ShowDEX") || line.starts_with("UI.SetFirstConnection") ||
        line == "DEXDisconnect")
      seen.push_back(line);
  // The close button is clicked last, yet its DEXDisconnect leads the list: the log joins two
  // recorders and does not keep the order between them.
  EXPECT_EQ(seen, (std::vector<std::string>{"DEXDisconnect", "UI.ShowDEXTrends ZBTC/NUBX",
                                            "UI.ShowDEXFilteredHistory ZBTC/NUBX ZBTC/NUBX",
                                            "UI.SetFirstConnection"}));
}

TEST_F(DEXTrades, AnAlertAsksForTheListsOnlyWhileTheScreenIsActive) {
  Form->OrdersAndTradesAlert();
  EXPECT_EQ(Requests(Calls()),
            (std::vector<std::string>{"DEXRequestHistoryOrders", "DEXRequestActiveOrders"}));
  Form->hide();
  // Lets the hiding finish, so that the second alert meets a screen that is no longer active.
  QCoreApplication::processEvents();
  Form->OrdersAndTradesAlert();
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
