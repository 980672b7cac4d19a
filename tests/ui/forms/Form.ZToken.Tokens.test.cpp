/*
 * Checks the screen where pairs of a token are chosen for listing. Its rows need two answers in
 * order: the DEX's counters, which make the screen ask for listing states, and then those states,
 * which decide whether a row gets a box or a state text. Ticked rows go on to the drawer that
 * Continue opens, and back keys close that drawer before they leave the screen. The fixture plays
 * both answers, and the tests read the rows, the journal of DEX requests and the calls recorded by
 * the UI core.
 */
#include "Form.ZToken.Tokens.h"

#include "Frame.ZToken.CreatePairsBase.h"
#include "TokenScreensTestSupport.h"
#include "UI.TokenScreens.h"

namespace {

// Corner flags are joined bit by bit. The first row of a list rounds its top and the last its
// bottom, so the rows together look like one card.
constexpr uint8_t kTop = kCornerTopLeft | kCornerTopRight;
constexpr uint8_t kBottom = kCornerBottomLeft | kCornerBottomRight;

class TokensTest : public TokenScreensTest {
 protected:
  // The listing screen of ABC with the DEX's counters answered and its states.
  TZTokensForm* OpenWith(const std::vector<std::string>& counters, const TDexTokens& states) {
    TZTokensForm* form = ShowTokens(MakeIco(3, "ABC"));
    EXPECT_NE(form, nullptr);
    // The counters must be answered before the states, as the form builds no row until it has
    // both.
    AnswerCounters(counters);
    UI->TUICore::SetZTokenEditTokens(states);
    QCoreApplication::processEvents();
    return form;
  }
};

TEST_F(TokensTest, OpeningAsksThePairsThenTheStatesAndBuildsOneRowPerCounter) {
  TZTokensForm* form = ShowTokens(MakeIco(3, "ABC"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TokenLabel->text(), "ABC");
  EXPECT_EQ(form->TokenNameLabel->text(), "ABC coin");
  EXPECT_EQ(JournalOf("DEXRequestPairs").size(), 1u);
  // The states are not asked for yet: that request follows the counters' answer.
  EXPECT_TRUE(JournalOf("DEXViewListing").empty());
  AnswerCounters({"NUBX", "QVX", "USDT"});
  EXPECT_EQ(JournalOf("DEXViewListing").size(), 1u);
  EXPECT_TRUE(form->Rows().empty()) << "no row before the listing states";
  // The second entry is a listed XYZ/NUBX. ABC/NUBX must keep its box, so a state is matched by
  // token and counter together.
  UI->TUICore::SetZTokenEditTokens({MakeListing("ABC", "QVX", 1), MakeListing("XYZ", "NUBX", 1)});
  QCoreApplication::processEvents();
  const std::vector<TZMyPairCheckItemFrame*> rows = form->Rows();
  EXPECT_EQ(DescribePairRows(rows), (std::vector<std::string>{"ABC/NUBX box", "ABC/QVX", "ABC/USDT box"}));
  ASSERT_EQ(rows.size(), 3u);
  // The name joins the counter's symbol and the token's number, NUBX and 3, which keeps the rows
  // of two tokens apart.
  EXPECT_EQ(rows[0]->objectName(), "ZMyPairCheckItemFrameNUBX3");
  // With three rows the middle one has no round corner.
  const uint8_t corners[] = {kTop, 0, kBottom};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->Corners(), corners[i]) << i;
    // The line parts a row from the next one, so the last row goes without.
    EXPECT_EQ(rows[i]->Line->isVisibleTo(rows[i]), i + 1 < rows.size()) << i;
  }
  EXPECT_EQ(form->PairsLayout->height(), 3 * TZMyPairCheckItemFrame::kHeight);
  // The listed QVX row is clicked as well, to show that the click leaves it as it was.
  for (TZMyPairCheckItemFrame* row : rows) ClickThroughWindow(row);
  EXPECT_EQ(DescribePairRows(form->Rows()),
            (std::vector<std::string>{"ABC/NUBX box ticked", "ABC/QVX", "ABC/USDT box ticked"}))
      << "a listed pair cannot be chosen";
  ClickThroughWindow(rows[0]);
  EXPECT_EQ(DescribePairRows({rows[0]})[0], "ABC/NUBX box") << "a second tap takes the choice back";
}

TEST_F(TokensTest, WaitingListedAndClosingPairsCannotBeChosenEveryOtherStateCan) {
  // Several states of one pair are settled by the last: {1, 4} can be chosen, as 4 comes after 1,
  // and {4, 0} cannot. No state at all, or an unknown one such as 7, leaves the pair open to
  // choice.
  const struct {
    std::vector<int32_t> States;
    bool Choosable;
  } cases[] = {
      {{0}, false}, {{1}, false}, {{5}, false}, {{2}, true},    {{3}, true},
      {{4}, true},  {{7}, true},  {{}, true},   {{1, 4}, true}, {{4, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.States));
    TDexTokens states;
    for (const int32_t state : c.States) states.push_back(MakeListing("ABC", "NUBX", state));
    TZTokensForm* form = OpenWith({"NUBX"}, states);
    ASSERT_EQ(form->Rows().size(), 1u);
    TZMyPairCheckItemFrame* row = form->Rows()[0];
    EXPECT_EQ(row->Corners(), kAllCorners) << "a single row rounds all four corners";
    EXPECT_FALSE(row->Line->isVisibleTo(row));
    ClickThroughWindow(row);
    // The click is the real test: Checked turns true just for a pair that may be chosen.
    EXPECT_EQ(row->Checked(), c.Choosable);
  }
}

TEST_F(TokensTest, OnlyACounterListThatChangedAsksTheStatesAgain) {
  TZTokensForm* form = OpenWith({"NUBX", "QVX"}, {});
  ASSERT_EQ(form->Rows().size(), 2u);
  // Each case is compared with the list the case before it left, so their order matters. The third
  // swaps QVX for USDT at an unchanged length, which a comparison of sizes would miss, and the
  // last drops from three counters back to two.
  const struct {
    const char* Case;
    std::vector<std::string> Counters;
    size_t Asked;
  } cases[] = {
      {"the same list", {"NUBX", "QVX"}, 0},
      {"the same symbols in another order", {"QVX", "NUBX"}, 0},
      {"a new symbol in place of an old one", {"NUBX", "USDT"}, 1},
      {"one counter more", {"NUBX", "USDT", "QVX"}, 1},
      {"one counter less", {"NUBX", "USDT"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Emptied so that the count covers this one answer and not the requests of opening or of
    // earlier cases.
    Tokens->Journal.clear();
    AnswerCounters(c.Counters);
    EXPECT_EQ(JournalOf("DEXViewListing").size(), c.Asked);
  }
  // The token's page now covers this screen. BTC makes the list a changed one, which would ask for
  // the states if the screen were in front.
  UI->TUICore::ShowZTokenTokenView(MakeIco(3, "ABC"));
  Tokens->Journal.clear();
  form->SetCounters({TDexCounter{"BTC", 0}}, {});
  EXPECT_TRUE(JournalOf("DEXViewListing").empty()) << "a screen behind another asks nothing";
}

// Every row ends in a box or, for a pair that cannot be chosen, its state:
// no row ends in nothing. A DEX without pairs says so, and Continue leaves.
TEST_F(TokensTest, APairThatCannotBeChosenSaysItsStateAndNoPairIsAnEmptyState) {
  TZTokensForm* form =
      OpenWith({"NUBX", "QVX", "USDT"}, {MakeListing("ABC", "QVX", 1), MakeListing("ABC", "USDT", 0)});
  const std::vector<TZMyPairCheckItemFrame*> rows = form->Rows();
  ASSERT_EQ(rows.size(), 3u);
  // The expected texts in row order; the empty first one stands for NUBX, which has no listing and
  // so shows its box.
  const QString states[] = {{}, ListingStateText(1), ListingStateText(0)};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // Box and state text exclude each other, so each row is checked for having the one and lacking
    // the other.
    const bool box = states[i].isEmpty();
    EXPECT_EQ(rows[i]->CheckBoxCircle->isVisibleTo(rows[i]), box);
    EXPECT_EQ(rows[i]->StateLabel->isVisibleTo(rows[i]), !box);
    if (!box) {
      EXPECT_EQ(rows[i]->StateLabel->text(), states[i]);
    }
  }
  EXPECT_TRUE(form->ContinueRectangle->isVisibleTo(form));
  EXPECT_FALSE(form->NoPairsFrame->isVisibleTo(form));
  EXPECT_FALSE(form->PairsLoading->isVisibleTo(form));

  // An empty counter list is an answer, unlike no answer yet: the loading sign goes and the empty
  // state takes its place, with no Continue as there is nothing to choose.
  form = OpenWith({}, {});
  EXPECT_TRUE(form->Rows().empty());
  EXPECT_TRUE(form->NoPairsFrame->isVisibleTo(form)) << "a blank page says what to do";
  EXPECT_FALSE(form->PairsLoading->isVisibleTo(form));
  EXPECT_FALSE(form->ContinueRectangle->isVisibleTo(form));
}

TEST_F(TokensTest, ANewTokenShowsNoRowAndChoosesNothingUntilItsStatesArrive) {
  TZTokensForm* form = OpenWith({"NUBX", "QVX"}, {});
  // Both pairs are ticked first, so that ticks carried over to the next token would show.
  for (TZMyPairCheckItemFrame* row : form->Rows()) ClickThroughWindow(row);
  ShowTokens(MakeIco(4, "XYZ"));
  EXPECT_EQ(form->TokenLabel->text(), "XYZ");
  EXPECT_TRUE(form->Rows().empty());
  // The layout has to give up its height as well, or the old rows would leave a gap.
  EXPECT_EQ(form->PairsLayout->height(), 0);
  Tokens->Journal.clear();
  AnswerCounters({"NUBX", "QVX"});
  EXPECT_EQ(JournalOf("DEXViewListing").size(), 1u) << "the same counters ask again for a new token";
  EXPECT_FALSE(form->ContinueRectangle->isVisibleTo(form)) << "nothing to continue with";
  // Between the counters' answer and the states the screen is still loading.
  EXPECT_TRUE(form->PairsLoading->isVisibleTo(form));
  // The waiting ABC/NUBX belongs to the old token and must not take the box from XYZ/NUBX. The
  // plain "box" expected below also shows that the old tick is gone.
  UI->TUICore::SetZTokenEditTokens({MakeListing("XYZ", "QVX", 0), MakeListing("ABC", "NUBX", 0)});
  QCoreApplication::processEvents();
  EXPECT_EQ(DescribePairRows(form->Rows()), (std::vector<std::string>{"XYZ/NUBX box", "XYZ/QVX"}));
  // The number in the name is now 4, so the row was made for the new token.
  EXPECT_EQ(form->Rows()[0]->objectName(), "ZMyPairCheckItemFrameNUBX4");
}

TEST_F(TokensTest, ContinueHandsTheChosenPairsInRowOrderAndTheTermsToThePairsDrawer) {
  // QVX was rejected, which leaves it open to choice, so all three rows have a box.
  TZTokensForm* form = OpenWith({"NUBX", "QVX", "USDT"}, {MakeListing("ABC", "QVX", 4)});
  ClickThroughWindow(form->ContinueRectangle);
  EXPECT_EQ(form->FZCreatePairsBaseFrame, nullptr) << "nothing chosen, nothing opens";
  // Ticked from the bottom up on purpose: the drawer must list QVX before USDT, in the order of
  // the rows and not of the clicks.
  ClickThroughWindow(form->Rows()[2]);
  ClickThroughWindow(form->Rows()[1]);
  ClickThroughWindow(form->ContinueRectangle);
  TZCreatePairsBaseFrame* drawer = form->FZCreatePairsBaseFrame;
  ASSERT_NE(drawer, nullptr);
  EXPECT_TRUE(drawer->Shown());
  std::vector<std::string> pairs;
  for (const TDexToken& pair : drawer->FDexTokens) pairs.push_back(pair.Token + "/" + pair.Counter);
  EXPECT_EQ(pairs, (std::vector<std::string>{"ABC/QVX", "ABC/USDT"}));
  // The price and currency of a listing travel with the pairs, so the drawer has both when it
  // opens.
  EXPECT_EQ(drawer->FDexConfig.ListingPrice, 20);
  EXPECT_EQ(drawer->FDexConfig.ListingCurrency, "NUBX");
  // The hardware Back key closes the drawer alone.
  const size_t calls = UI->Calls.size();
  uint16_t key = kHardwareBackKey;
  form->OnKeyUp(key);
  // OnKeyUp sets the key to 0 to mark it as used up, which keeps the same press from also leaving
  // the screen.
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(drawer->Shown());
  EXPECT_EQ(CallsFrom(calls), std::vector<std::string>{});
  // The bar's back and Backspace close the drawer before they leave.
  for (const bool backspace : {false, true}) {
    SCOPED_TRACE(backspace);
    // Each pass starts with the drawer closed, first by the Back key above and then by the pass
    // before.
    if (!drawer->Shown()) ClickThroughWindow(form->ContinueRectangle);
    ASSERT_EQ(form->FZCreatePairsBaseFrame, drawer) << "the drawer is made once";
    ASSERT_TRUE(drawer->Shown());
    const size_t before = UI->Calls.size();
    if (backspace)
      QTest::keyClick(form, Qt::Key_Backspace);
    else
      form->NavigationBar->BackButton->OnClick();
    EXPECT_FALSE(drawer->Shown());
    // One press does both steps, closing and leaving, but the ways out differ: Backspace ends in
    // the main menu, the bar's button on the screen before.
    const std::vector<std::string> calls = backspace
                                               ? std::vector<std::string>{"ShowMenu", "SetFirstConnection"}
                                               : std::vector<std::string>{"Backward"};
    EXPECT_EQ(CallsFrom(before), calls);
  }
}

TEST_F(TokensTest, BackspaceAndTheBackKeyOpenTheMainMenuAndLeaveTheDEX) {
  for (const bool backspace : {true, false}) {
    SCOPED_TRACE(backspace);
    // The screen is opened anew on each pass, as the pass before has left it. No drawer is open
    // here, so the hardware Back key leaves at once.
    TZTokensForm* form = OpenWith({"NUBX"}, {});
    Tokens->Journal.clear();
    const size_t before = UI->Calls.size();
    if (backspace) {
      QTest::keyClick(form, Qt::Key_Backspace);
    } else {
      uint16_t key = kHardwareBackKey;
      form->OnKeyUp(key);
    }
    EXPECT_EQ(CallsFrom(before), (std::vector<std::string>{"ShowMenu", "SetFirstConnection"}));
    // Leaving for the menu also ends the DEX session, and does so once.
    EXPECT_EQ(JournalOf("DEXDisconnect").size(), 1u);
  }
}

// Both pair screens, shown, connect to a ready DEX or report it down.
TEST_F(TokensTest, ShowingAPairScreenChecksTheDEX) {
  const std::function<void()> screens[] = {[this] { ShowTokens(MakeIco(3, "ABC")); },
                                           [this] { ShowEditTokens(MakeIco(3, "ABC")); }};
  // Two screens by two states of the DEX give four cases; the trace names the one that fails.
  for (size_t screen = 0; screen < std::size(screens); ++screen) {
    for (const bool ready : {true, false}) {
      SCOPED_TRACE(testing::Message() << "screen " << screen << (ready ? " ready" : " down"));
      Tokens->DEXReady = ready;
      // Another screen is put in front first, so that the call below really shows the pair screen
      // again instead of finding it already there.
      UI->TUICore::ShowZTokenTokenView(MakeIco(3, "ABC"));
      Tokens->Journal.clear();
      screens[screen]();
      // The two outcomes exclude each other: a ready DEX is connected to and nothing is reported,
      // while one that is down is reported as "Error" and not connected to.
      EXPECT_EQ(JournalOf("DEXConnect").size(), ready ? 1u : 0u);
      EXPECT_EQ(JournalOf("SetDEXReady"),
                ready ? std::vector<std::string>{} : std::vector<std::string>{"SetDEXReady Error"});
    }
  }
}

}  // namespace
