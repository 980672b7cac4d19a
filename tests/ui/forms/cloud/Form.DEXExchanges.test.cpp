/*
 * Tests the market list: three tabs of pairs with sortable headers, a search field, and summaries
 * that fill in the figures. ShowMarkets opens the screen with its pairs, a summary then writes
 * price, volume and change into the existing rows, and header taps or search text decide which
 * rows ShownRows returns and in what order. Each tab keeps its own sort state, while the search
 * acts on all three together. Several cases compare positions on screen, so they let Qt process
 * its events before measuring. The sort order is also checked by itself, without a form.
 */
#include "Form.DEXExchanges.h"

#include <QTest>
#include <algorithm>
#include <functional>
#include <random>

#include "CloudExchangeTestSupport.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"

namespace {

using TNames = std::vector<std::string>;

// Takes the rows as the tab displays them, so one comparison covers both the filter and the order.
// Tab 0 holds the BTC pairs, 1 the LTC pairs and 2 the ETH pairs.
TNames Shown(TDEXExchangesForm* form, int tab) {
  TNames names;
  for (TMarketItemFrame* row : form->ShownRows(tab)) names.push_back(row->Symbol1() + "/" + row->Symbol2());
  return names;
}

uint32_t Color(const QLabel* label) { return label->palette().color(QPalette::WindowText).rgba(); }

// Prices and changes apart in every BTC row.
TPairs BTCSummary() {
  return {MakePair("JXT", "BTC", 0.5L, 100, 3), MakePair("LTC", "BTC", 0.002L, 50, -5),
          MakePair("ETH", "BTC", 0.05L, 70, 1)};
}

TEST_F(CloudScreensTest, TheBTCTabFirstListsItsPairsByNameDescending) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cloud->CallCount("CloudRequestPairsSummary"), 1u);
  EXPECT_EQ(Cloud->CallCount("CloudSetNotifications"), 1u);
  EXPECT_EQ(form->TabControl->currentIndex(), 0);
  EXPECT_EQ(Shown(form, 0), (TNames{"LTC/BTC", "JXT/BTC", "ETH/BTC"}));
  const auto& header = form->Headers[0];
  EXPECT_EQ(Color(header.Texts[0]), kSecondaryDark);
  // In each column's pair of marks, index 0 is the descending one and index 1 the ascending one.
  EXPECT_EQ(header.Arrows[0][0]->Color, kSecondaryDark);
  EXPECT_FALSE(header.Arrows[0][0]->Rotated);
  for (int c = 1; c < 4; ++c) EXPECT_EQ(Color(header.Texts[c]), kInactive) << c;
  const TMarketItemFrame* row = form->ShownRows(0).front();
  // Before its summary a row's price and change read "—", on no badge.
  EXPECT_EQ(row->AmountText->text(), "");
  EXPECT_EQ(row->LastPriceText->text(), kMarketDash);
  EXPECT_EQ(row->ChIn24Text->text(), kMarketDash);
  EXPECT_EQ(row->ColorRectangle->FillColor, 0u);
}

// Every tab, before any tap on its header, shows its idle marks in the idle
// colour beside the one dark mark of its sort column.
TEST_F(CloudScreensTest, EveryTabShowsItsIdleMarks) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  for (int tab : {0, 1, 2}) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    // A tab gets its default sort when it is opened, so each one is opened before its marks are
    // read.
    OpenTab(form->TabControl, tab);
    QCoreApplication::processEvents();
    std::vector<uint32_t> colours;
    // A column may lack one of its two marks. That slot is null and is left out of the count.
    for (const auto& marks : form->Headers[static_cast<size_t>(tab)].Arrows)
      for (const TSortArrow* mark : marks)
        if (mark != nullptr) colours.push_back(mark->Color);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), kSecondaryDark), 1);
    // One dark mark and all the others idle leaves no room for a mark in a third colour.
    EXPECT_EQ(std::count(colours.begin(), colours.end(), kInactive), colours.size() - 1);
  }
}

// The header's first caption starts where the rows' names start, not at the
// window's edge, and every caption has room for its text.
TEST_F(CloudScreensTest, TheHeaderLinesUpWithTheRows) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  UI->TUICore::SetCloudPairsSummary(BTCSummary());
  QCoreApplication::processEvents();
  const TMarketItemFrame* row = form->ShownRows(0).front();
  const QLabel* name = form->Headers[0].Texts[0];
  // The two labels have different parents, so their left edges are compared in the form's
  // coordinates.
  EXPECT_EQ(name->mapTo(form, QPoint(0, 0)).x(), row->FirstTokenText->mapTo(form, QPoint(0, 0)).x());
  for (const QLabel* caption : form->Headers[0].Texts)
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width())
        << caption->text().toStdString();
}

// The price and the change stand under the middle of their captions (the
// caption with its marks), before the summary and after it.
TEST_F(CloudScreensTest, EachFigureStandsUnderItsCaption) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  // Halving whole pixels can move a middle by one on either side, which the tolerance of 2 in the
  // checks absorbs.
  const auto middle = [form](const QWidget* widget) {
    return widget->mapTo(form, QPoint(0, 0)).x() + widget->width() / 2;
  };
  const auto& header = form->Headers[0];
  // The state without a summary has to come first, as nothing here takes a summary back once it is
  // delivered.
  for (const bool summary : {false, true}) {
    SCOPED_TRACE(summary ? "with the summary" : "before the summary");
    if (summary) UI->TUICore::SetCloudPairsSummary(BTCSummary());
    QCoreApplication::processEvents();
    const TMarketItemFrame* row = form->ShownRows(0).front();
    // The button is measured and not the caption's label, because the button also spans the sort
    // marks.
    EXPECT_NEAR(middle(header.Buttons[2]), middle(row->LastPriceText), 2);
    EXPECT_NEAR(middle(header.Buttons[3]), middle(row->ColorRectangle), 2);
  }
}

// Where a figure's drawn text starts and ends across the form, at the size
// and in the lines it is drawn in.
std::pair<int, int> DrawnSpan(const QWidget* form, const QLabel* label) {
  const auto* figure = dynamic_cast<const TFigureLabel*>(label);
  QFont font = label->font();
  QStringList lines{label->text()};
  // A TFigureLabel chooses its own size and line breaks, so font() and text() alone would give the
  // wrong width for it.
  if (figure != nullptr) {
    font.setPixelSize(figure->ShownPixelSize());
    lines = figure->ShownLines();
  }
  int width = 0;
  for (const QString& line : lines) width = std::max(width, QFontMetrics(font).horizontalAdvance(line));
  const QRect content = label->contentsRect();
  const int free = content.width() - width;
  // For content 100 wide and text 60 wide, 40 are free: centred text starts at 20, right-aligned
  // at 40, other text at 0. Text wider than its content makes the free space negative, and a
  // centred or right-aligned start then falls left of the content.
  const int lead = label->alignment() & Qt::AlignHCenter ? free / 2
                   : label->alignment() & Qt::AlignRight ? free
                                                         : 0;
  const int start = label->mapTo(form, content.topLeft()).x() + lead;
  return {start, start + width};
}

// With the widest figures of a summary the volume keeps a clear gap to the
// price, and the change keeps side room on its badge.
TEST_F(CloudScreensTest, TheWidestFiguresKeepRoomAroundThem) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  // A fixed, narrow window keeps the gaps from depending on the size the screen happens to open
  // with.
  form->resize(346, 614);
  UI->TUICore::SetCloudPairsSummary(
      {MakePair("JXT", "BTC", 12345.1234567891L, 123456789.1234567891L, -1234.56L)});
  QCoreApplication::processEvents();
  const TMarketItemFrame* row = nullptr;
  // The row is found by its symbol, since only JXT gets the wide figures and the rows beside it
  // are still without a summary.
  for (TMarketItemFrame* shown : form->ShownRows(0))
    if (shown->Symbol1() == "JXT") row = shown;
  ASSERT_NE(row, nullptr);
  EXPECT_GE(DrawnSpan(form, row->LastPriceText).first - DrawnSpan(form, row->AmountText).second, 8);
  // The badge is wider than its text, so the room is measured on both sides, from the drawn text
  // to the badge's edges.
  const auto change = DrawnSpan(form, row->ChIn24Text);
  const int badgeStart = row->ColorRectangle->mapTo(form, QPoint(0, 0)).x();
  EXPECT_GE(change.first - badgeStart, 8);
  EXPECT_GE(badgeStart + row->ColorRectangle->width() - change.second, 8);
}

// A row's name, alone before the summary and over its volume after it,
// stands in the middle of the row, on the line of its price and change.
TEST_F(CloudScreensTest, ARowsNameStandsOnTheLineOfItsFigures) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  // One pointer serves both states, which works because a summary writes into the existing rows
  // and does not replace them.
  const TMarketItemFrame* row = form->ShownRows(0).front();
  // Takes the middle between the top of one widget and the bottom of another, both in the row's
  // coordinates. Passing the same widget twice gives its own middle.
  const auto middle = [row](const QWidget* top, const QWidget* bottom) {
    return (top->mapTo(row, QPoint(0, 0)).y() + bottom->mapTo(row, QPoint(0, bottom->height())).y()) / 2;
  };
  const struct {
    const char* State;
    std::function<void()> Step;
  } cases[] = {
      {"before the summary", [] {}},
      {"with the summary", [this] { UI->TUICore::SetCloudPairsSummary(BTCSummary()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    c.Step();
    QCoreApplication::processEvents();
    // What shows of the name column: an empty volume shows nothing.
    const bool volume = row->AmountText->isVisible() && !row->AmountText->text().isEmpty();
    const QLabel* last = volume ? row->AmountText : row->FirstTokenText;
    EXPECT_NEAR(middle(row->FirstTokenText, last), middle(row->LastPriceText, row->LastPriceText), 2);
    EXPECT_NEAR(middle(row->ColorRectangle, row->ColorRectangle),
                middle(row->LastPriceText, row->LastPriceText), 2);
  }
}

// The list runs on the rows' white down to the bottom bar: the room under
// its last row is no grey block of the page.
TEST_F(CloudScreensTest, TheListIsWhiteDownToTheBottomBar) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  QCoreApplication::processEvents();
  TScrollBox* box = form->BTCVertScrollBox;
  const TMarketItemFrame* last = form->ShownRows(0).back();
  const QPoint under(4, box->height() - 4);
  // The point has to lie below the last row. Inside a row the colour comparison would hold
  // whatever the page's colour was.
  ASSERT_GT(under.y(), last->mapTo(box, QPoint(0, last->height())).y());
  const QImage shown = box->grab().toImage();
  EXPECT_EQ(shown.pixel(under), shown.pixel(last->mapTo(box, QPoint(4, 4))));
}

TEST_F(CloudScreensTest, EachHeaderTapReversesItsColumnAndATabKeepsItsOrder) {
  TDEXExchangesForm* form = ShowMarkets();
  UI->SetCloudPairsSummary(BTCSummary());
  const auto& header = form->Headers[0];
  const struct {
    const char* Step;
    TNames Rows;
    TSortArrow* Dark;
    TSortArrow* Idle;
  } steps[] = {
      {"first tap: ascending", {"LTC/BTC", "ETH/BTC", "JXT/BTC"}, header.Arrows[2][1], header.Arrows[2][0]},
      {"second tap: descending", {"JXT/BTC", "ETH/BTC", "LTC/BTC"}, header.Arrows[2][0], header.Arrows[2][1]},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    ClickThroughWindow(header.Buttons[2]);
    EXPECT_EQ(Shown(form, 0), step.Rows);
    EXPECT_EQ(step.Dark->Color, kSecondaryDark);
    EXPECT_EQ(step.Idle->Color, kInactive);
    EXPECT_EQ(Color(header.Texts[2]), kSecondaryDark);
    EXPECT_EQ(Color(header.Texts[0]), kInactive);
  }
  // The ETH tab opens in its own default order, by name descending, untouched by the taps on the
  // BTC header.
  OpenTab(form->TabControl, 2);
  EXPECT_EQ(form->GetControlledScrollBox(), form->ETHVertScrollBox);
  EXPECT_EQ(Shown(form, 2), (TNames{"LTC/ETH", "JXT/ETH", "BTC/ETH"}));
  OpenTab(form->TabControl, 0);
  // Coming back must show the price order of the second tap, not the default.
  EXPECT_EQ(Shown(form, 0), (TNames{"JXT/BTC", "ETH/BTC", "LTC/BTC"}));
  EXPECT_EQ(header.Arrows[2][0]->Color, kSecondaryDark);
}

TEST_F(CloudScreensTest, DescendingChangeGoesBySizeWhateverTheSign) {
  TDEXExchangesForm* form = ShowMarkets();
  UI->SetCloudPairsSummary(BTCSummary());
  const auto& header = form->Headers[0];
  ClickThroughWindow(header.Buttons[3]);
  ClickThroughWindow(header.Buttons[3]);
  // The sizes 5, 3, 1 put LTC first although its change is -5. With the signs counted, descending
  // would read JXT, ETH, LTC.
  EXPECT_EQ(Shown(form, 0), (TNames{"LTC/BTC", "JXT/BTC", "ETH/BTC"}));
  EXPECT_EQ(form->ShownRows(0)[0]->ChIn24Text->text(), "-5.00%");
  EXPECT_EQ(form->ShownRows(0)[0]->ColorRectangle->FillColor, kCloudSell);
  EXPECT_EQ(form->ShownRows(0)[1]->ChIn24Text->text(), "+3.00%");
  EXPECT_EQ(form->ShownRows(0)[1]->ColorRectangle->FillColor, kAccent);
}

TEST_F(CloudScreensTest, TheSearchFiltersEveryTabOnEitherSymbolInAnyCase) {
  TDEXExchangesForm* form = ShowMarkets();
  const struct {
    const char* Text;
    TNames BTC, ETH, LTC;
  } cases[] = {
      // The tabs not opened yet keep their rows in the order they were made.
      {"eth", {"ETH/BTC"}, {"JXT/ETH", "LTC/ETH", "BTC/ETH"}, {"ETH/LTC"}},
      {"ETH", {"ETH/BTC"}, {"JXT/ETH", "LTC/ETH", "BTC/ETH"}, {"ETH/LTC"}},
      {"qvx", {}, {}, {}},
      {"",
       {"LTC/BTC", "JXT/BTC", "ETH/BTC"},
       {"JXT/ETH", "LTC/ETH", "BTC/ETH"},
       {"JXT/LTC", "ETH/LTC", "BTC/LTC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // The field still holds the text of the case before, and the typed keys would be added to it.
    form->SearchEdit->clear();
    QTest::keyClicks(form->SearchEdit, c.Text);
    EXPECT_EQ(Shown(form, 0), c.BTC);
    // The table lists BTC, ETH, LTC, but the tabs are numbered BTC 0, LTC 1, ETH 2.
    EXPECT_EQ(Shown(form, 2), c.ETH);
    EXPECT_EQ(Shown(form, 1), c.LTC);
  }
}

TEST_F(CloudScreensTest, ASummaryWritesItsRowsFilteredOutOrNotAndIgnoresOtherPairs) {
  TDEXExchangesForm* form = ShowMarkets();
  QTest::keyClicks(form->SearchEdit, "ltc");
  // QVX/BTC is not among the listed pairs and must add no row. JXT/BTC is listed but hidden by the
  // search, and must still take its figures.
  UI->SetCloudPairsSummary({MakePair("QVX", "BTC", 9, 9, 9), MakePair("JXT", "BTC", 0.25L, 1200.5L, 0)});
  EXPECT_EQ(Shown(form, 0), TNames{"LTC/BTC"});
  // PairsArrayBTC also holds the rows that the search hides, so the check covers more than what is
  // on screen.
  for (TMarketItemFrame* row : form->PairsArrayBTC) {
    if (row->Symbol1() != "JXT") {
      EXPECT_EQ(row->LastPriceText->text(), kMarketDash) << row->Symbol1();
    }
  }
  form->SearchEdit->clear();
  const std::vector<TMarketItemFrame*> rows = form->ShownRows(0);
  ASSERT_EQ(rows.size(), 3u);
  // By name descending the rows are LTC, JXT, ETH, which puts JXT at index 1.
  EXPECT_EQ(rows[1]->Symbol1(), "JXT");
  EXPECT_EQ(rows[1]->LastPriceText->text(), "0.25");
  EXPECT_EQ(rows[1]->AmountText->text().toStdString(), GetUIText(TUIText::VolumeShort) + " 1200.5");
  // A change of zero has no sign and gets the same badge colour as a rise.
  EXPECT_EQ(rows[1]->ChIn24Text->text(), "0.00%");
  EXPECT_EQ(rows[1]->ColorRectangle->FillColor, kAccent);
}

// Over random rows, "- -" among them, the order of every column and direction
// is irreflexive, asymmetric and transitive, with transitive equivalence, and
// the unnumbered keys come last.
TEST(MarketRowOrder, IsAStrictWeakOrderingWithUnnumberedKeysLast) {
  // The seed is fixed and the standard defines the output of mt19937, so the same rows come up on
  // each run and a failure can be repeated.
  std::mt19937 random(75);
  const char* figures[] = {"- -", "0", "1.5", "2", "10", "0.001"};
  const char* changes[] = {"- -", "+1.25%", "-1.25%", "0.00%", "+3.00%", "-5.00%"};
  const char* symbols[] = {"JXT", "LTC", "ETH", "BTC"};
  std::vector<TMarketRow> rows;
  // Forty rows over six figures are bound to repeat keys, so ties occur and the equivalence checks
  // have something to test.
  for (int i = 0; i < 40; ++i) {
    rows.push_back({symbols[random() % 4], symbols[random() % 4], figures[random() % 6],
                    figures[random() % 6], changes[random() % 6]});
  }
  for (int column = 0; column < 4; ++column) {
    for (TStateSort direction : {TStateSort::Up, TStateSort::Down}) {
      // Standard sorting has undefined behaviour with a comparison that is no strict weak
      // ordering, hence the check of every triple of rows.
      const auto less = [&](const TMarketRow& a, const TMarketRow& b) {
        return MarketRowLess(a, b, static_cast<TTypeSort>(column), direction);
      };
      const auto equivalent = [&](const TMarketRow& a, const TMarketRow& b) {
        return !less(a, b) && !less(b, a);
      };
      for (const TMarketRow& a : rows) {
        ASSERT_FALSE(less(a, a));
        for (const TMarketRow& b : rows) {
          ASSERT_FALSE(less(a, b) && less(b, a));
          for (const TMarketRow& c : rows) {
            if (less(a, b) && less(b, c)) {
              ASSERT_TRUE(less(a, c)) << column;
            }
            if (equivalent(a, b) && equivalent(b, c)) {
              ASSERT_TRUE(equivalent(a, c)) << column;
            }
          }
        }
      }
      // Column 0 sorts by the names, which are never "- -", so the check for keys without a number
      // does not apply.
      if (column == 0) continue;
      std::vector<TMarketRow> sorted = rows;
      std::stable_sort(sorted.begin(), sorted.end(), less);
      // Unnumbered keys come last for Up as well as Down, so one direction is not simply the other
      // reversed. If no key is unnumbered the search ends at end(), and all_of over the empty
      // range is true.
      const auto firstUnnumbered = std::find_if(sorted.begin(), sorted.end(), [&](const TMarketRow& row) {
        return MarketSortKey(row, static_cast<TTypeSort>(column)) == "- -";
      });
      EXPECT_TRUE(std::all_of(firstUnnumbered, sorted.end(), [&](const TMarketRow& row) {
        return MarketSortKey(row, static_cast<TTypeSort>(column)) == "- -";
      })) << column;
    }
  }
}

TEST_F(CloudScreensTest, ARowOpensItsChartAndNotificationsOfCodeTwoAskForASummary) {
  TDEXExchangesForm* form = ShowMarkets();
  // Rows start by name descending, LTC, JXT, ETH, so index 1 is the JXT row.
  ClickThroughWindow(form->ShownRows(0)[1]);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowDEXMarketsShedule", "SelectCloudPair JXT BTC",
                                                 "ShowDEXMarketsShedule"}));
  // Opening the screen has already asked for a summary, so the checks compare with this count and
  // not with zero. Code 3 leaves it as it is, code 2 adds one.
  const size_t asked = Cloud->CallCount("CloudRequestPairsSummary");
  UI->SetCloudNotifyEvent("JXT", "BTC", 3);
  EXPECT_EQ(Cloud->CallCount("CloudRequestPairsSummary"), asked);
  UI->SetCloudNotifyEvent("JXT", "BTC", 2);
  EXPECT_EQ(Cloud->CallCount("CloudRequestPairsSummary"), asked + 1);
}

TEST_F(CloudScreensTest, TheConnectionArcSpinsUntilConnected) {
  TDEXExchangesForm* form = ShowMarkets();
  // isVisibleTo asks whether the arc would show if the form did, so the result does not depend on
  // the window being on screen.
  EXPECT_TRUE(form->ConnectedFrame->isVisibleTo(form));
  UI->SetCloudConnected(true);
  EXPECT_FALSE(form->ConnectedFrame->isVisibleTo(form));
  UI->SetCloudConnecting();
  EXPECT_TRUE(form->ConnectedFrame->isVisibleTo(form));
}

TEST_F(CloudScreensTest, TheMarketsBarsLeadToOrdersWalletsQuickAccessAndBack) {
  TDEXExchangesForm* form = ShowMarkets();
  ClickThroughWindow(form->PagesLayout->Items[TCloudBottomBar::Wallet]);
  ClickThroughWindow(form->NavigationBar->ActionButton);
  ClickThroughWindow(form->NavigationBar->BackButton);
  // These three taps are only recorded by UI, so the markets screen stays in place and can take
  // the next one.
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowListWallet", "ShowQuickAccess", "Cancel"}));
  ClickThroughWindow(form->PagesLayout->Items[TCloudBottomBar::Orders]);
  // The orders screen is really created, unlike the targets above, so it is looked up in its slot
  // and checked for null before use.
  ASSERT_NE(UI->ScreenForm(TScreenSlot::DEXOrders), nullptr);
  EXPECT_TRUE(UI->ScreenForm(TScreenSlot::DEXOrders)->isVisible());
}

}  // namespace
