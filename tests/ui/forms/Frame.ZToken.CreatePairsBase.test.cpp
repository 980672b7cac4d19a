#include "Frame.ZToken.CreatePairsBase.h"

#include "Lib.UIText.h"
#include "ListingDrawersTestSupport.h"
#include "UI.DesignTokens.h"

namespace {

using CreatePairsTest = ListingDrawersTest;

TEST_F(CreatePairsTest, TheDrawerShowsTheTokenAndOneRoundedRowPerPair) {
  const struct {
    std::initializer_list<const char*> Counters;
    std::vector<uint8_t> Corners;
  } cases[] = {
      {{"NUBX"}, {kAllCorners}},
      {{"NUBX", "QVX"}, {kCornerTopLeft | kCornerTopRight, kCornerBottomLeft | kCornerBottomRight}},
      {{"NUBX", "QVX", "ZBTC"},
       {kCornerTopLeft | kCornerTopRight, 0, kCornerBottomLeft | kCornerBottomRight}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Counters.size());
    OpenPairs(Pairs(c.Counters), Terms(20));
    ASSERT_TRUE(Drawer->Shown());
    EXPECT_EQ(Drawer->MultiView1->height(), Form->height() - 89);
    TCreatePairsFrame& content = *Drawer->CreatePairs;
    EXPECT_EQ(content.YouWillTradeLabel->text().toStdString(),
              FormatUIText(TUIText::YouWillTradeWith, {"ABC"}));
    const std::vector<TZMyPairItemFrame*> rows = content.PairRows();
    ASSERT_EQ(rows.size(), c.Counters.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->MyPairLabel->text().toStdString(), std::string("ABC/") + c.Counters.begin()[i]);
      EXPECT_EQ(rows[i]->Corners(), c.Corners[i]) << i;
      EXPECT_EQ(rows[i]->Line->isVisibleTo(rows[i]), i + 1 < rows.size()) << i;
    }
    ClickThroughWindow(content.BackRectangle);
  }
}

// More pairs than the sheet holds above its pinned buttons: the list ends on
// a whole pair, the next one waits wholly below the edge. A long ticker
// wraps the heading and moves the pairs down by a line.
TEST_F(CreatePairsTest, APairListLongerThanTheSheetEndsOnAWholePair) {
  TDexTokens pairs;
  for (const char* counter : {"NUBX", "QVX", "ZBTC", "TRON_USDT", "JXT", "LTC", "USDT"})
    pairs.push_back(MakeListing("WWWWWWWWWWWWWWWW", counter, 0));
  OpenPairs(pairs, Terms(20));
  ASSERT_TRUE(Drawer->Shown());
  const QWidget* view = Drawer->CreatePairs->VertScrollBox->viewport();
  bool below = false;
  for (const TZMyPairItemFrame* row : Drawer->CreatePairs->PairRows()) {
    const QRect place(row->mapTo(view, QPoint(0, 0)), row->size());
    // Whole, or short of no more than its last pixels of padding.
    EXPECT_TRUE(place.bottom() < view->height() + kSpaceHair || place.top() >= view->height())
        << row->MyPairLabel->text().toStdString() << " is cut at " << view->height() - place.top();
    below = below || place.top() >= view->height();
  }
  EXPECT_TRUE(below) << "the list is longer than the sheet";
  // However the list ends, a gap keeps it apart from the pinned Continue.
  const QWidget* box = Drawer->CreatePairs->VertScrollBox;
  const QWidget* next = Drawer->CreatePairs->ContinueRectangle;
  EXPECT_GE(next->mapTo(Drawer, QPoint(0, 0)).y() - box->mapTo(Drawer, QPoint(0, box->height())).y(),
            kSpaceLarge);
}

TEST_F(CreatePairsTest, OnlyContinueOpensTheTermsAndBackOrATapBesideOpenNothing) {
  OpenPairs(Pairs({"NUBX", "QVX"}), Terms(20));
  ClickThroughWindow(Drawer->CreatePairs->BackRectangle);
  EXPECT_FALSE(Drawer->Shown());
  EXPECT_EQ(Drawer->FZTermsBaseFrame, nullptr) << "Back opens nothing";

  TZTermsBaseFrame* terms = OpenTerms(Pairs({"NUBX", "QVX"}), Terms(20));
  EXPECT_FALSE(Drawer->Shown());
  ASSERT_NE(terms, nullptr);
  ASSERT_TRUE(terms->Shown());
  EXPECT_EQ(terms->parentWidget(), Form) << "the terms open over the active form";
  EXPECT_EQ(terms->MultiView1->height(), Form->height() - 89);
  ClickThroughWindow(terms->TermsAndRules->ClosedBar->BackButton);
  EXPECT_FALSE(terms->Shown());

  const std::vector<std::string> before = UI->Calls;
  for (const bool beside : {true, false}) {
    OpenPairs(Pairs({"NUBX"}), Terms(20));
    if (beside)
      TapBeside(Drawer);
    else
      ClickThroughWindow(Drawer->CreatePairs->ClosedBar->BackButton);
    EXPECT_FALSE(Drawer->Shown());
    EXPECT_FALSE(terms->Shown()) << "after an earlier Continue a close still opens nothing";
  }
  EXPECT_EQ(UI->Calls, before);

  // Closing the listing flow from the screen closes the terms too.
  OpenTerms(Pairs({"NUBX"}), Terms(20));
  ASSERT_TRUE(terms->Shown());
  Drawer->CloseFrame();
  EXPECT_FALSE(terms->Shown());
  EXPECT_EQ(Tokens->CallCount("DEXAddListing"), 0u);
}

}  // namespace
