#include "Form.dApps.Dice.h"

#include <QScrollBar>

#include "FeatureScreensTestSupport.h"
#include "Lib.UIText.h"
#include "UI.Helpers.h"

namespace {

class DiceGameTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterGameDiceScreen();
  }
  TGameDiceForm* ShowDice() {
    UI->TUICore::ShowGameDice();
    return Shown<TGameDiceForm>(TScreenSlot::GameDice);
  }
  static void TypeStake(TGameDiceForm* form, const char* stake) {
    form->Stake.Edit->clear();
    QTest::keyClicks(form->Stake.Edit, stake);
  }
  // Faces 2 and 5 chosen (1 unchosen), a stake of 1 ZBTC, thrown.
  void Throw(TGameDiceForm* form) {
    ClickThroughWindow(form->Cubes[1]);
    ClickThroughWindow(form->Cubes[4]);
    ClickThroughWindow(form->Cubes[0]);
    TypeStake(form, "1");
    ClickThroughWindow(form->Rectangle_throw);
  }
  static TDiceResult Result(TGameStatus status, uint8_t face) {
    TDiceResult result;
    result.Status = status;
    result.StatusText = "dice failed";
    result.WinNumber = face;
    return result;
  }
};

TEST_F(DiceGameTest, FacesAreChosenUpToFiveWithASixthReplacingTheLast) {
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->FSides, std::vector<uint8_t>{1});
  const struct {
    std::vector<int> Clicks;
    std::vector<uint8_t> Sides;
  } cases[] = {{{1}, {1}},  // the only face stays
               {{2, 3, 4, 5, 6}, {1, 2, 3, 4, 6}},
               {{3}, {1, 2, 4, 6}},
               {{1, 2, 4}, {6}},
               {{5, 6}, {5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Clicks.size());
    for (int face : c.Clicks) ClickThroughWindow(form->Cubes[face - 1u]);
    EXPECT_EQ(form->FSides, c.Sides);
    for (TDiceFace* cube : form->Cubes) {
      const bool chosen = std::find(c.Sides.begin(), c.Sides.end(), cube->Face()) != c.Sides.end();
      EXPECT_EQ(cube->FillColor, chosen ? kDiceChosen : kWhite) << int(cube->Face());
      EXPECT_EQ(cube->PipColor(), chosen ? kWhite : kBlack);
      EXPECT_EQ(cube->FaceOpacity(), chosen ? 1 : 0.5);
    }
  }
}

TEST_F(DiceGameTest, ThePreviewAndTheThrowFollowTheFacesTheStakeAndTheMinimumBet) {
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->CubeRectangle->Face(), 6);
  ClickThroughWindow(form->Cubes[1]);
  ClickThroughWindow(form->Cubes[4]);
  ClickThroughWindow(form->Cubes[0]);
  TypeStake(form, "10");
  EXPECT_EQ(form->Label_win_x->text().toStdString(),
            "Win: x3.0 (" + TWalletCore::Amount(29.2L, 8, "ZBTC", true) + ")");
  const struct {
    int Currency;
    const char* Stake;
    bool Enabled;
  } cases[] = {{0, "0.0001", true}, {0, "0.00009", false}, {0, "", false}, {0, "x", false},
               {3, "1", true},      {3, "0.99", false},    {4, "1", true}, {4, "0,5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kGameCurrencies[c.Currency]) + " " + c.Stake);
    form->Stake.Currency->setCurrentIndex(c.Currency);
    TypeStake(form, c.Stake);
    EXPECT_EQ(form->Rectangle_throw->isEnabled(), c.Enabled);
  }
  // The quick stakes: the minimum, ten of it, and twice the stake.
  form->Stake.Currency->setCurrentIndex(0);
  ClickThroughWindow(form->Rectangle1);
  EXPECT_EQ(form->Stake.Edit->text().toStdString(), TWalletCore::Amount(0.001L, 8, "ZBTC", false));
  ClickThroughWindow(form->Rectangle2);
  EXPECT_EQ(form->Stake.Edit->text().toStdString(), TWalletCore::Amount(0.002L, 8, "ZBTC", false));
  ClickThroughWindow(form->Rectangle4);
  ClickThroughWindow(form->Rectangle_throw);
  // Faces 2 and 5 as bits 1 and 4.
  EXPECT_EQ(CoreCalls("DoDiceGame"), std::vector<std::string>{"DoDiceGame 18 0.0001 ZBTC"});
  EXPECT_TRUE(form->Timer_spin.Enabled());
  EXPECT_FALSE(form->Rectangle_throw->isEnabled());
  EXPECT_FALSE(form->Rectangle_bet_cube->isEnabled());
  EXPECT_FALSE(form->Rectangle_bet->isEnabled());
}

// The throw off says why under it: no stake, or one below the minimum with
// the minimum named; a stake above the balance is only warned of.
TEST_F(DiceGameTest, TheThrowSaysWhyItIsOff) {
  UI->SetWalletBalance("ZBTC", "address", "5", 5);
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  const std::string minimum =
      FormatUIText(TUIText::MinimumBet, {TWalletCore::Amount(0.0001L, 8, "ZBTC", true)});
  const struct {
    const char* Stake;
    std::string Hint;
    bool Enabled;
  } cases[] = {{"", GetUIText(TUIText::TypeStakeToPlay), false},
               {"x", GetUIText(TUIText::TypeStakeToPlay), false},
               {"0.00009", minimum, false},
               {"1", "", true},
               {"6", GetUIText(TUIText::InsufficientFunds), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stake);
    TypeStake(form, c.Stake);
    EXPECT_EQ(form->Rectangle_throw->isEnabled(), c.Enabled);
    EXPECT_EQ(form->BetHint->text().toStdString(), c.Hint);
  }
}

TEST_F(DiceGameTest, AResultIsShownAtTheNextTwoSecondMarkOfTheSpin) {
  const struct {
    double Arrives, ShownAt;
    TGameStatus Status;
    std::string Call;
  } cases[] = {{0.3, 2, TGameStatus::WIN, "ShowToastMessage " + GetUIText(TUIText::YouWin)},
               {2.1, 4, TGameStatus::LOSE, "ShowToastMessage " + GetUIText(TUIText::YouLose)},
               {1.99, 2, TGameStatus::ERROR, "ShowException dice failed"}};
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arrives);
    UI->Calls.clear();
    UI->SetWalletBalance("ZBTC", "address", "5", 5);
    const QString before = form->Label2->text();
    Throw(form);
    ASSERT_TRUE(form->Timer_spin.Enabled());
    Advance(c.Arrives);
    UI->DoDiceResult(Result(c.Status, 3));
    UI->SetWalletBalance("ZBTC", "address", "4", 4);
    EXPECT_EQ(form->Label2->text(), before) << "not during the spin";
    Advance(c.ShownAt - c.Arrives - 0.02);
    EXPECT_TRUE(form->Timer_spin.Enabled());
    EXPECT_TRUE(UI->Calls.empty());
    Advance(0.04);
    EXPECT_FALSE(form->Timer_spin.Enabled());
    EXPECT_EQ(form->CubeRectangle->Face(), 3);
    EXPECT_EQ(UI->Calls, std::vector<std::string>{c.Call});
    EXPECT_EQ(form->Label2->text().toStdString(), TWalletCore::Amount(4, 8, "ZBTC", true));
    EXPECT_TRUE(form->Rectangle_throw->isEnabled());
  }
}

TEST_F(DiceGameTest, ABetWithoutAResultIsGivenUpAfterTheBoundAndALateResultIsDropped) {
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  Throw(form);
  Advance(kGameResultBound - 0.1);
  EXPECT_TRUE(form->Timer_spin.Enabled()) << "still waiting";
  Advance(0.2);
  EXPECT_FALSE(form->Timer_spin.Enabled());
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowMessage " + GetUIText(TUIText::NoGameResult)});
  EXPECT_TRUE(form->Rectangle_throw->isEnabled());
  EXPECT_TRUE(form->Rectangle_bet->isEnabled());
  UI->DoDiceResult(Result(TGameStatus::WIN, 2));
  Advance(3);
  EXPECT_EQ(UI->Calls.size(), 1u) << "the late result is not shown";
  EXPECT_NE(form->CubeRectangle->Face(), 0);
}

TEST_F(DiceGameTest, ARefusedBetLeavesTheScreenIdle) {
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  Feature->RaiseOn["DoDiceGame"] = [] { throw std::runtime_error("Insufficient funds"); };
  TCaughtExceptions caught;
  Throw(form);
  EXPECT_EQ(caught.Messages(), std::vector<std::string>{"Insufficient funds"});
  EXPECT_FALSE(form->Timer_spin.Enabled());
  EXPECT_TRUE(form->Rectangle_throw->isEnabled());
}

// A bet the network took spins on for its result; one it refused gets none,
// and the spin ends as the refusal comes, without waiting out the bound.
TEST_F(DiceGameTest, ABetTheNetworkRefusesEndsTheSpinAtOnce) {
  for (const std::string refusal : {"", "not enough to pay the bet"}) {
    SCOPED_TRACE(refusal);
    TGameDiceForm* form = ShowDice();
    ASSERT_NE(form, nullptr);
    Feature->OpenReports.clear();
    Throw(form);
    ASSERT_EQ(Feature->OpenReports.size(), 1u);
    Feature->EndReports(refusal);
    EXPECT_EQ(form->Timer_spin.Enabled(), refusal.empty());
    EXPECT_EQ(form->Rectangle_throw->isEnabled(), !refusal.empty());
    UI->Calls.clear();
    Advance(kGameResultBound + 0.1);
    EXPECT_EQ(UI->Calls.empty(), !refusal.empty()) << "no result is waited for";
  }
}

TEST_F(DiceGameTest, WithoutItsContractOnTheNetworkTheGameSaysSoAndTakesNoStake) {
  Feature->UnregisteredContracts = {"system://dice.games"};
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->BetHint->text().toStdString(), GetUIText(TUIText::NotOnThisNetwork));
  EXPECT_FALSE(form->Rectangle_bet->isEnabled());
  EXPECT_FALSE(form->Rectangle_throw->isEnabled());
  Feature->UnregisteredContracts.clear();
  UI->TUICore::ShowGameDice();
  QCoreApplication::processEvents();
  EXPECT_NE(form->BetHint->text().toStdString(), GetUIText(TUIText::NotOnThisNetwork));
  EXPECT_TRUE(form->Rectangle_bet->isEnabled());
}

// Pulled down past its top (the keyboard's room makes the screen taller than
// the window), the view uncovers a strip under the black header that shows the header's
// colour, not the table's green; let go, the view springs back and the strip
// is gone.
TEST_F(DiceGameTest, AViewPulledPastItsTopShowsTheHeadersColourAboveIt) {
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  TScrollBox* box = form->ControlledScrollBox;
  QWidget* view = box->viewport();
  const int top = view->y();
  QWidget* window = form->window();
  // Only content taller than the view is pulled: a keyboard's room under the
  // throw makes it so. The view is pulled from its top.
  form->FormVirtualKeyboardShown(true, QRectF(0, 614 - 380, 346, 380));
  Advance(1);
  ASSERT_TRUE(WaitForGlideEnd(*box));
  ASSERT_GT(box->verticalScrollBar()->maximum(), 0);
  box->ScrollTo(QPointF(0, 0), false);
  const QPoint from =
      window->mapFromGlobal(form->CubeRectangle->mapToGlobal(form->CubeRectangle->rect().center()));
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
  int moved = 0;
  for (int i = 0; i < 6; ++i) {
    Clock.Advance(0.05);
    moved += 20;
    QTest::mouseMove(window->windowHandle(), from + QPoint(0, moved));
  }
  ASSERT_TRUE(ProcessEventsUntil([&] { return view->y() > top + 4; }));
  const QPoint inStrip = box->mapTo(form, QPoint(box->width() / 2, (top + view->y()) / 2));
  const QRgb header = QColor::fromRgba(form->Header.Header->FillColor).rgb();
  EXPECT_EQ(form->grab().toImage().pixel(inStrip) | 0xFF000000, header);

  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, from + QPoint(0, moved));
  ASSERT_TRUE(WaitForGlideEnd(*box));
  EXPECT_EQ(view->y(), top);
  EXPECT_NE(form->grab().toImage().pixel(inStrip) | 0xFF000000, header);
}

// The keyboard takes the bottom of the window: the spacer makes room for it
// under the throw and the stake is scrolled above it; hidden, no room is left.
TEST_F(DiceGameTest, TheKeyboardMakesRoomAndTheStakeStaysAboveIt) {
  TGameDiceForm* form = ShowDice();
  ASSERT_NE(form, nullptr);
  ExpectKeyboardRoom({[form](const QRectF& bounds) { form->FormVirtualKeyboardShown(true, bounds); },
                      [form] { form->FormVirtualKeyboardHidden(false, QRectF()); }, form->KeyboardRectangle,
                      form->Stake.Edit, form->ControlledScrollBox, 380,
                      380 - form->Rectangle_throw->height() - 20, 0});
}

}  // namespace
