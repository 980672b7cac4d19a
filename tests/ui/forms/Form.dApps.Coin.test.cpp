#include "Form.dApps.Coin.h"

#include <QScrollBar>

#include "FeatureScreensTestSupport.h"
#include "Lib.UIText.h"
#include "UI.Helpers.h"

namespace {

class CoinGameTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterGameCoinScreen();
  }
  TGameCoinForm* ShowCoin() {
    UI->TUICore::ShowGameCoin();
    return Shown<TGameCoinForm>(TScreenSlot::GameCoin);
  }
  static void TypeStake(TGameCoinForm* form, const char* stake) {
    form->Stake.Edit->clear();
    QTest::keyClicks(form->Stake.Edit, stake);
  }
  void Roll(TGameCoinForm* form) {
    ClickThroughWindow(form->imgHeadsGray);
    TypeStake(form, "10");
    ClickThroughWindow(form->RectangleRoll);
  }
  static TCoinResult Result(TGameStatus status, TCoinSide side, long double win = 0) {
    TCoinResult result;
    result.Status = status;
    result.StatusText = "coin failed";
    result.WinSide = side;
    result.CurrencySymbol = "QVX";
    result.BetAmount = 10;
    result.WinAmount = win;
    return result;
  }
  static bool ResultShown(TGameCoinForm* form) {
    return form->WinOrLose->parentWidget() == form && form->WinOrLose->isVisible();
  }
};

TEST_F(CoinGameTest, RollTakesAChosenSideAndAStakeAboveZero) {
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  const struct {
    bool ChooseSide;
    const char* Stake;
    bool Enabled;
  } cases[] = {{false, "1", false},  {true, "", false},   {true, "0", false},
               {true, "abc", false}, {true, "0.5", true}, {true, "0,5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ChooseSide ? "a side, " : "no side, ") + c.Stake);
    if (c.ChooseSide) ClickThroughWindow(form->imgTailsGray);
    TypeStake(form, c.Stake);
    EXPECT_EQ(form->RectangleRoll->isEnabled(), c.Enabled);
  }
  EXPECT_EQ(form->BetSide, TCoinSide::Tail);
  ClickThroughWindow(form->Rectangle1);
  EXPECT_EQ(form->Stake.Edit->text(), "1");
  ClickThroughWindow(form->RectangleRoll);
  EXPECT_EQ(CoreCalls("DoCoinGame"), std::vector<std::string>{"DoCoinGame 1 1 ZBTC"});
  EXPECT_FALSE(form->imgHeadsGray->isEnabled());
  EXPECT_FALSE(form->RectangleRoll->isEnabled());
}

// ROLL off says why under it, in the order the player meets the reasons; a
// stake above the balance is only warned of (the core refuses it). The side
// chosen is the one ticked and filled.
TEST_F(CoinGameTest, ROLLSaysWhyItIsOffAndTheChosenSideIsMarked) {
  UI->SetWalletBalance("ZBTC", "address", "5", 5);
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->imgHeads->isVisible());
  EXPECT_FALSE(form->imgTails->isVisible());
  EXPECT_EQ(form->imgHeadsGray->FillColor, form->imgTailsGray->FillColor) << "neither is chosen yet";
  const struct {
    TClickRectangle* TGameCoinForm::*Side;
    const char* Stake;
    int Hint;  // 0: none
    bool Enabled;
  } cases[] = {{nullptr, "", 1160, false},
               {nullptr, "1", 1161, false},
               {&TGameCoinForm::imgHeadsGray, "abc", 1160, false},
               {&TGameCoinForm::imgHeadsGray, "1", 0, true},
               {&TGameCoinForm::imgTailsGray, "9", 417, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Stake) + " " + std::to_string(c.Hint));
    if (c.Side != nullptr) ClickThroughWindow(form->*c.Side);
    TypeStake(form, c.Stake);
    EXPECT_EQ(form->RectangleRoll->isEnabled(), c.Enabled);
    EXPECT_EQ(form->BetHint->text().toStdString(), c.Hint != 0 ? GetUIText(c.Hint) : std::string());
    if (c.Side != nullptr) {
      const bool heads = c.Side == &TGameCoinForm::imgHeadsGray;
      EXPECT_EQ(form->imgHeads->isVisible(), heads);
      EXPECT_EQ(form->imgTails->isVisible(), !heads);
      EXPECT_EQ(form->imgHeadsGray->FillColor, heads ? kGameAccent : kHeadline);
      EXPECT_EQ(form->imgTailsGray->FillColor, heads ? kHeadline : kGameAccent);
    }
  }
  // Rolling: the turning coin says it; the hint is gone.
  TypeStake(form, "1");
  ClickThroughWindow(form->RectangleRoll);
  ASSERT_TRUE(form->Spinning());
  EXPECT_TRUE(form->BetHint->text().isEmpty());
}

TEST_F(CoinGameTest, TheTurnUnderWayEndsAndTheSettlingTurnDependsOnTheAngleAndTheResult) {
  const struct {
    double Angle;
    TCoinSide Side;
    double Turn;
  } cases[] = {{100, TCoinSide::Head, 360},
               {100, TCoinSide::Tail, 180},
               {300, TCoinSide::Head, 180},
               {300, TCoinSide::Tail, 360}};
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Angle) + (c.Side == TCoinSide::Head ? " head" : " tail"));
    form->WinOrLose->Remove();
    form->Coin->SetXAngle(c.Angle);
    Roll(form);
    ASSERT_TRUE(form->Spinning());
    // A result 0.4 s into the turn: the turn ends first, 0.6 s later.
    Advance(0.4);
    UI->DoCoinResult(Result(TGameStatus::LOSE, c.Side));
    Advance(0.58);
    EXPECT_DOUBLE_EQ(form->FloatAnimation1.Duration, TGameCoinForm::kTurnDuration);
    EXPECT_LT(form->Coin->XAngle(), c.Angle + 360);
    Advance(0.04);
    EXPECT_DOUBLE_EQ(form->FloatAnimation1.Duration, c.Turn / 100);
    Advance(c.Turn / 100 - 0.06);
    EXPECT_FALSE(ResultShown(form));
    Advance(0.1);
    EXPECT_DOUBLE_EQ(form->Coin->XAngle(), c.Angle + 360 + c.Turn);
    EXPECT_EQ(form->Coin->ShownSide(), c.Side);
    EXPECT_TRUE(ResultShown(form));
    EXPECT_FALSE(form->Spinning());
    EXPECT_TRUE(form->RectangleRoll->isEnabled());
  }
}

// A won stake of 10 brings 9.8 from the game while the player pays 0.4 of
// fee: the page's total is the 9.4 the balance gains, and it names the fee.
// Every amount names the coin played.
TEST_F(CoinGameTest, TheWinShowsWhatTheBalanceGainsAndTheFeePaid) {
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  const struct {
    const char* Stake;
    long double Win;  // 0: the result names none
    const char *Shown, *Fee, *Total;
  } cases[] = {{"10", 9.8L, "19.8", "-0.4", "+9.4"},
               {"10", 0, "19.8", "-0.4", "+9.4"},
               {"0.25", 0, "0.495", "-0.01", "+0.235"},
               {"10", 8.5L, "18.5", "-0.4", "+8.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Stake) + " " + c.Shown);
    ClickThroughWindow(form->imgHeadsGray);
    TypeStake(form, c.Stake);
    ClickThroughWindow(form->RectangleRoll);
    TCoinResult result = Result(TGameStatus::WIN, TCoinSide::Head, c.Win);
    result.BetAmount = ParseFloat(c.Stake);
    UI->DoCoinResult(result);
    Advance(5);
    ASSERT_TRUE(ResultShown(form));
    const TWinOrLose& frame = *form->WinOrLose;
    EXPECT_FALSE(frame.WinLayout->isHidden());
    EXPECT_TRUE(frame.LoseLayout->isHidden());
    EXPECT_EQ(frame.lblWin->text(), UIText(TUIText::YouWin));
    EXPECT_EQ(frame.lblWinValue->text().toStdString(), FormatAmount(ParseFloat(c.Shown), 10) + " QVX");
    EXPECT_EQ(frame.lblBetValue->text().toStdString(), "-" + FormatAmount(ParseFloat(c.Stake), 10) + " QVX");
    EXPECT_EQ(frame.lblFee->text(), UIText(TUIText::Fee));
    EXPECT_EQ(frame.lblFeeValue->text().toStdString(),
              "-" + FormatAmount(ParseFloat(c.Fee + 1), 10) + " QVX");
    EXPECT_EQ(frame.lblTotalValue->text().toStdString(),
              "+" + FormatAmount(ParseFloat(c.Total + 1), 10) + " QVX");
    ClickThroughWindow(frame.imgContinue);
    ASSERT_FALSE(ResultShown(form));
  }
  TWinOrLose frame;
  frame.setLose("QVX", 10);
  EXPECT_TRUE(frame.WinLayout->isHidden());
  EXPECT_EQ(frame.Label5->text(), "-10 QVX");
  EXPECT_EQ(frame.Label7->text(), "-10 QVX");
  EXPECT_EQ(frame.Image1->findChild<QLabel*>()->text(), UIText(TUIText::TryAgain));
}

TEST_F(CoinGameTest, TheResultFrameLeavesByContinueOrByTheExitToTheMenu) {
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  const struct {
    TGameStatus Status;
    TClickRectangle* TWinOrLose::*Button;
    std::vector<std::string> Calls;
  } cases[] = {{TGameStatus::WIN, &TWinOrLose::imgContinue, {}},
               {TGameStatus::LOSE, &TWinOrLose::Image1, {}},
               {TGameStatus::LOSE, &TWinOrLose::lblExit, {"ShowMenu"}},
               {TGameStatus::ERROR, nullptr, {"ShowException coin failed"}}};
  for (const auto& c : cases) {
    UI->Calls.clear();
    Roll(form);
    UI->DoCoinResult(Result(c.Status, TCoinSide::Head, 9.6L));
    UI->SetWalletBalance("ZBTC", "address", "7", 7);
    EXPECT_NE(form->BalanceLabel->text().toStdString(), TWalletCore::Amount(7, 8, "ZBTC", true));
    Advance(5);
    EXPECT_EQ(form->BalanceLabel->text().toStdString(), TWalletCore::Amount(7, 8, "ZBTC", true));
    if (c.Button != nullptr) {
      ASSERT_TRUE(ResultShown(form));
      ClickThroughWindow(form->WinOrLose.get()->*c.Button);
    }
    EXPECT_FALSE(ResultShown(form));
    EXPECT_EQ(UI->Calls, c.Calls);
    UI->SetWalletBalance("ZBTC", "address", "1", 1);
  }
}

TEST_F(CoinGameTest, ABetWithoutAResultIsGivenUpAfterTheBoundAndALateResultIsDropped) {
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  Roll(form);
  Advance(kGameResultBound - 0.5);
  EXPECT_TRUE(form->Spinning());
  Advance(0.6);
  EXPECT_FALSE(form->Spinning());
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowMessage " + GetUIText(TUIText::NoGameResult)});
  EXPECT_TRUE(form->RectangleRoll->isEnabled());
  UI->DoCoinResult(Result(TGameStatus::WIN, TCoinSide::Head));
  Advance(5);
  EXPECT_FALSE(ResultShown(form));
  EXPECT_EQ(UI->Calls.size(), 1u);
}

// A bet the network took turns on for its result; one it refused gets none,
// and the coin stops as the refusal comes, without waiting out the bound.
TEST_F(CoinGameTest, ABetTheNetworkRefusesStopsTheCoinAtOnce) {
  for (const std::string refusal : {"", "not enough to pay the bet"}) {
    SCOPED_TRACE(refusal);
    TGameCoinForm* form = ShowCoin();
    ASSERT_NE(form, nullptr);
    Feature->OpenReports.clear();
    Roll(form);
    ASSERT_EQ(Feature->OpenReports.size(), 1u);
    Feature->EndReports(refusal);
    EXPECT_EQ(form->Spinning(), refusal.empty());
    EXPECT_EQ(form->RectangleRoll->isEnabled(), !refusal.empty());
    UI->Calls.clear();
    Advance(kGameResultBound + 1);
    EXPECT_EQ(UI->Calls.empty(), !refusal.empty()) << "no result is waited for";
    EXPECT_FALSE(ResultShown(form));
  }
}

TEST_F(CoinGameTest, WithoutItsContractOnTheNetworkTheGameSaysSoAndTakesNoStake) {
  Feature->UnregisteredContracts = {"system://coin.games"};
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->BetHint->text().toStdString(), GetUIText(TUIText::NotOnThisNetwork));
  for (QWidget* control : {static_cast<QWidget*>(form->imgHeadsGray), static_cast<QWidget*>(form->Stake.Edit),
                           static_cast<QWidget*>(form->RectangleRoll)})
    EXPECT_FALSE(control->isEnabled());
  // Registered meanwhile: the next show offers the game.
  Feature->UnregisteredContracts.clear();
  UI->TUICore::ShowGameCoin();
  QCoreApplication::processEvents();
  EXPECT_NE(form->BetHint->text().toStdString(), GetUIText(TUIText::NotOnThisNetwork));
  EXPECT_TRUE(form->Stake.Edit->isEnabled());
  Roll(form);
  EXPECT_TRUE(form->Spinning());
}

// At the window's size the whole game stands in view: no scrolling, and the
// hint under ROLL is not cut at the window's edge.
TEST_F(CoinGameTest, AtTheWindowsSizeTheGameStandsWholeWithoutScrolling) {
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  form->show();
  QCoreApplication::processEvents();
  const QScrollBar* bar = form->ControlledScrollBox->verticalScrollBar();
  EXPECT_EQ(bar->maximum(), bar->minimum());
  const QWidget* view = form->ControlledScrollBox->viewport();
  EXPECT_LE(form->BetHint->mapTo(view, QPoint(0, form->BetHint->height())).y(), view->height());
}

// The keyboard takes the bottom of the window: the spacer makes room for it
// under ROLL and the stake is scrolled above it; hidden, no room is left.
TEST_F(CoinGameTest, TheKeyboardMakesRoomAndTheStakeStaysAboveIt) {
  TGameCoinForm* form = ShowCoin();
  ASSERT_NE(form, nullptr);
  ExpectKeyboardRoom({[form](const QRectF& bounds) { form->FormVirtualKeyboardShown(true, bounds); },
                      [form] { form->FormVirtualKeyboardHidden(false, QRectF()); }, form->KeyboardRectangle,
                      form->Stake.Edit, form->ControlledScrollBox, 380, 380 - form->RectangleRoll->height(),
                      0});
}

}  // namespace
