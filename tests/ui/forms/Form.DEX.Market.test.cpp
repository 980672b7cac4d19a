/*
 * Checks which pairs the DEX market lists, in what order, and what the form asks of the DEX. Most
 * tests build a form on the stack, hand it pairs and counter tokens through SetPairs, and read the
 * rows back as texts with Shown. Search, counter and sort key all act on the same rows, so a test
 * sets each one it depends on. Calls that leave the form are compared as ordered lists from
 * TakeDexCalls, which empties the record each time.
 */
#include "Form.DEX.Market.h"

#include <QTest>

#include "DEXTestSupport.h"

namespace {

class DEXMarket : public DEXFormsTest {
 protected:
  // Keeps the order of the rows, so one comparison covers both the filtering and the sorting.
  static std::vector<std::string> Shown(const TDEXMarketForm& form) {
    std::vector<std::string> pairs;
    for (const TDEXMarketItem* row : form.Rows()) pairs.push_back(PairText(row->GetPair()));
    return pairs;
  }
  static TDexPair Pair(const std::string& base, const std::string& counter, long double volume = 0,
                       long double percent = 0) {
    TDexPair pair;
    pair.SymbolBase = base;
    pair.SymbolCounter = counter;
    pair.Volume = volume;
    pair.Percent = percent;
    return pair;
  }
};

TEST_F(DEXMarket, FiltersByCounterOrFavouritesWithACaseFreePrefix) {
  const TDexPairs pairs{Pair("qa", "NUBX"), Pair("QB", "NUBX"),  Pair("AB", "NUBX"),
                        Pair("Qc", "BTC"),  Pair("ABC", "NUBX"), Pair("ABC", "BTC")};
  // An empty counter stands for the star, which lists the favourites: entries split by "/", with
  // "_" between the symbols. "ABC_NUBX " with its trailing blank matches no pair, so only QB/NUBX
  // remains there. In descending order qa stands above QB because lower case letters have the
  // higher code points, and ABC above AB because it is longer.
  const struct {
    const char* Where;
    std::string Counter, Search, Favourites;
    std::vector<std::string> Rows;
  } cases[] = {
      // Descending by pair at first, by the symbols' code points.
      {"NUBX, q", "NUBX", "q", "", {"qa/NUBX", "QB/NUBX"}},
      {"NUBX, longer than a base", "NUBX", "ABCD", "", {}},
      {"NUBX, no search", "NUBX", "", "", {"qa/NUBX", "QB/NUBX", "ABC/NUBX", "AB/NUBX"}},
      {"star, no favourites", "", "", "", {}},
      {"star, one favourite in any case", "", "", "abc_nubx", {"ABC/NUBX"}},
      {"star, blanks belong to the entry", "", "", "ABC_NUBX /QB_NUBX", {"QB/NUBX"}},
      {"star, searched", "", "q", "ABC_NUBX/QB_NUBX", {"QB/NUBX"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    // Set before the form exists, so the form meets this case's favourites from its first rows on.
    Dex->Favourites = c.Favourites;
    TDEXMarketForm form;
    form.SetPairs(pairs, {{"NUBX", 0}, {"BTC", 0}});
    form.SearchEdit->setText(QString::fromStdString(c.Search));
    form.SetCounter(c.Counter);
    EXPECT_EQ(Shown(form), c.Rows);
  }
}

TEST_F(DEXMarket, KeystrokesOfOneTurnOfTheLoopLeaveOnlyTheLastRows) {
  TDEXMarketForm form;
  form.SetPairs({Pair("AB", "NUBX"), Pair("AC", "NUBX"), Pair("B", "NUBX")}, {});
  ShowForm(&form);
  QCoreApplication::processEvents();
  // Typed faster than the loop turns: the rows of "a" are made but not shown yet.
  form.SearchEdit->setText("a");
  form.SearchEdit->setText("ab");
  QCoreApplication::processEvents();
  // "a" matched both AB and AC, so a row left from the first keystroke would appear here as AC or
  // as a second AB.
  EXPECT_EQ(Shown(form), std::vector<std::string>{"AB/NUBX"});
}

TEST_F(DEXMarket, ShowsAtMostFiftyRowsWithTheNativeCoinOnTopAndLinesBetween) {
  TDexPairs pairs;
  // Gives T100 to T219. Starting at 100 keeps three digits throughout, so sorting by text agrees
  // with sorting by number.
  for (int i = 0; i < 120; ++i) pairs.push_back(Pair("T" + std::to_string(100 + i), "NUBX"));
  pairs.push_back(Pair("QVX", "NUBX"));
  TDEXMarketForm form;
  // Ascending by pair: QVX sorts after T1xx, yet shows first.
  form.SortKey = 0;
  // These two clicks together turn the list from its descending start to ascending by pair.
  form.SearchResultHeaderPairLabelClick();
  form.PairVolumeSortButtonClick();
  form.SetPairs(pairs, {});
  const std::vector<std::string> rows = Shown(form);
  // Of 121 pairs fifty are shown. QVX takes one place, which leaves 49 for T100 to T148.
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[0], "QVX/NUBX");
  EXPECT_EQ(rows[1], "T100/NUBX");
  EXPECT_EQ(rows[49], "T148/NUBX");
  const std::vector<TDEXMarketItem*> made = form.Rows();
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(made[i]->Line->isVisibleTo(made[i]), i + 1 < made.size()) << i;
  form.SetPairs({Pair("A", "NUBX")}, {});
  ASSERT_EQ(form.Rows().size(), 1u);
  // The line depends on the current count, so a single row has none, whatever the longer list
  // before it showed.
  EXPECT_FALSE(form.Rows()[0]->Line->isVisibleTo(form.Rows()[0]));
}

TEST_F(DEXMarket, TheSortButtonsFlipTheirDirectionAndArrow) {
  TDEXMarketForm form;
  ShowForm(&form);
  form.SetPairs({Pair("A", "NUBX", 0, -1.5), Pair("B", "NUBX", 0, 0)}, {});
  // Choosing the 24h column starts descending, with 0 above -1.5.
  ClickThroughWindow(form.SearchResultHeader24hLayout);
  EXPECT_EQ(Shown(form), (std::vector<std::string>{"B/NUBX", "A/NUBX"}));
  ClickThroughWindow(form.DaySortButton);
  EXPECT_EQ(form.DaySortButtonLabel->text(), "∧");
  EXPECT_EQ(Shown(form), (std::vector<std::string>{"A/NUBX", "B/NUBX"}));
  ClickThroughWindow(form.DaySortButton);
  EXPECT_EQ(form.DaySortButtonLabel->text(), "∨");
  // The second click restored the descending order, so row 0 is B again. A change of zero takes
  // the buying colour, and percents are written with two decimals.
  const struct {
    size_t Row;
    const char* Text;
    uint32_t Fill;
  } pills[] = {{0, "0.00%", kDexBuy}, {1, "-1.50%", kDexSell}};
  for (const auto& p : pills) {
    EXPECT_EQ(form.Rows()[p.Row]->ChangeRatePercentLabel->text(), p.Text);
    EXPECT_EQ(form.Rows()[p.Row]->ChangeRatePercentRectangle->FillColor, p.Fill);
  }
}

TEST_F(DEXMarket, ChipsPutTheStarAndNUBXFirstAndChooseTheMarket) {
  TDEXMarketForm form;
  ShowForm(&form);
  form.SetPairs({Pair("A", "NUBX")}, {{"BTC", 0}, {"NUBX", 0}, {"ETH", 0}});
  std::vector<std::string> chips;
  for (const TDEXTokenItem* chip : form.Chips()) chips.push_back(chip->GetToken());
  // The star is the chip with the empty token. NUBX moves ahead of BTC, and the others keep the
  // order they were given in.
  EXPECT_EQ(chips, (std::vector<std::string>{"", "NUBX", "BTC", "ETH"}));
  TakeDexCalls();
  ClickThroughWindow(form.Chips()[2]->TokenRectangle);
  ClickThroughWindow(form.Chips()[0]->TokenRectangle);
  EXPECT_EQ(TakeDexCalls(),
            (std::vector<std::string>{"UI.SetDEXMarketToken \"BTC\"", "UI.SetDEXMarketToken \"\""}));
}

// Until the pairs come there is no chip to show: the row of chips takes no
// room, and the search stands where the chips will come.
TEST_F(DEXMarket, TheChipRowTakesRoomOnlyOnceItHasChips) {
  TDEXMarketForm form;
  ShowForm(&form);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.TokenSlider->isVisible());
  // Taken while there are no chips, as the height to compare with once they push the search down.
  const int searchTop = form.SearchEdit->mapTo(&form, QPoint(0, 0)).y();
  form.SetPairs({Pair("A", "NUBX")}, {{"NUBX", 0}});
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.TokenSlider->isVisible());
  // Both positions are mapped to the form, since the two widgets need not share a parent. The
  // search then starts 10 below the row of chips.
  EXPECT_EQ(form.SearchEdit->mapTo(&form, QPoint(0, 0)).y(),
            form.TokenSlider->mapTo(&form, QPoint(0, 0)).y() + form.TokenSlider->height() + 10);
  EXPECT_GT(form.SearchEdit->mapTo(&form, QPoint(0, 0)).y(), searchTop);
}

TEST_F(DEXMarket, TheFirstShowWithoutTheDEXWaitsAndTheSecondRaisesTheOverlay) {
  Dex->Ready = false;
  TDEXMarketForm form;
  TakeDexCalls();
  form.FormShow();
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"DEXConnect"}));
  EXPECT_FALSE(form.DEXConnectionStatusFrame->Online());
  form.FormShow();
  // The second show still tries to connect, but no longer waits quietly.
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"DEXConnect", "SetDEXReady Error"}));
  // Puts the form back to its first show, so the next one again connects without raising the
  // error.
  form.SetFirstConnection();
  form.FormShow();
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"DEXConnect"}));
  Dex->Ready = true;
  form.FormShow();
  // Once ready, the form asks for the pairs and does not connect again.
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"DEXRequestPairs"}));
}

TEST_F(DEXMarket, CloseLeavesTheDEXScreensAndDisconnects) {
  TDEXMarketForm form;
  ShowForm(&form);
  TakeDexCalls();
  ClickThroughWindow(form.DEXNavigationBarFrame->ToolButton2);
  // The order counts: the connection is dropped before the screens are left, and the
  // first-connection state is set last.
  EXPECT_EQ(TakeDexCalls(),
            (std::vector<std::string>{"DEXDisconnect", "UI.Cancel", "UI.SetFirstConnection"}));
}

}  // namespace
