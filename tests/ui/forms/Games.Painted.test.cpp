// The dice and the coin game as the display shows them, mid-spin and with a
// result; the pictures are kept in the build folder (artifacts/games).
#include <filesystem>

#include "FeatureScreensTestSupport.h"
#include "Form.dApps.Coin.h"
#include "Form.dApps.Dice.h"
#include "UI.FrameHelpers.h"
#include "WindowWait.h"

namespace {

class GamesPaintedOnDisplay : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterGameDiceScreen();
    RegisterGameCoinScreen();
  }
  static void Keep(QWidget& form, const std::string& name) {
    const std::string folder = std::string(ZT_ARTIFACTS) + "/games";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(DisplayShot(form).save(QString::fromStdString(folder + "/" + name + ".png"))) << name;
  }
  static QRgb Rgb(uint32_t argb) { return ArgbColor(argb).rgb(); }
  // The point of `control` in its window.
  static QPoint At(QWidget* control, QPoint point) { return control->mapTo(control->window(), point); }
};

TEST_F(GamesPaintedOnDisplay, TheDieShowsTheSpunFacesAndThenTheRolledOne) {
  UI->TUICore::ShowGameDice();
  auto* form = dynamic_cast<TGameDiceForm*>(UI->ScreenForm(TScreenSlot::GameDice));
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(WaitForWindowShown(form));
  form->Stake.Edit->setText("1");
  ClickThroughWindow(form->Rectangle_throw);
  ASSERT_TRUE(form->Timer_spin.Enabled());
  Advance(TGameDiceForm::kSpinInterval * 3 + 0.01);
  // The centre pip is there exactly on the odd faces.
  const QPoint centre = At(form->CubeRectangle, form->CubeRectangle->rect().center());
  const uint8_t spun = form->CubeRectangle->Face();
  EXPECT_EQ(WaitForDisplayPixel(*form, centre, Rgb(spun % 2 == 1 ? kBlack : kWhite)),
            Rgb(spun % 2 == 1 ? kBlack : kWhite) | 0xFF000000);
  Keep(*form, "dice-spinning");
  TDiceResult result;
  result.Status = TGameStatus::WIN;
  result.WinNumber = 4;
  UI->DoDiceResult(result);
  Advance(2);
  ASSERT_FALSE(form->Timer_spin.Enabled());
  EXPECT_EQ(WaitForDisplayPixel(*form, centre, Rgb(kWhite)), Rgb(kWhite) | 0xFF000000);
  const QPoint pip =
      At(form->CubeRectangle, QPoint(form->CubeRectangle->width() / 5, form->CubeRectangle->height() / 5));
  EXPECT_EQ(WaitForDisplayPixel(*form, pip, Rgb(kBlack)), Rgb(kBlack) | 0xFF000000);
  Keep(*form, "dice-result");
}

TEST_F(GamesPaintedOnDisplay, TheCoinNarrowsAsItTurnsAndTheWinCoversTheScreen) {
  UI->TUICore::ShowGameCoin();
  auto* form = dynamic_cast<TGameCoinForm*>(UI->ScreenForm(TScreenSlot::GameCoin));
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(WaitForWindowShown(form));
  // At rest the coin's face reaches near its top.
  const QPoint top = At(form->Coin, QPoint(form->Coin->width() / 2, 8));
  EXPECT_EQ(WaitForDisplayPixel(*form, top, Rgb(kCoinFace)), Rgb(kCoinFace) | 0xFF000000);
  ClickThroughWindow(form->imgHeadsGray);
  form->Stake.Edit->setText("1");
  ClickThroughWindow(form->RectangleRoll);
  // A quarter turn: the coin is seen edge on.
  Advance(0.25);
  EXPECT_EQ(WaitForDisplayPixel(*form, top, Rgb(kHeadline)), Rgb(kHeadline) | 0xFF000000);
  Keep(*form, "coin-spinning");
  TCoinResult result;
  result.Status = TGameStatus::WIN;
  result.WinSide = TCoinSide::Head;
  result.BetAmount = 1;
  result.WinAmount = 0.96L;
  UI->DoCoinResult(result);
  Advance(6);
  ASSERT_TRUE(form->WinOrLose->isVisible());
  QWidget* page = form->WinOrLose->WinLayout;
  EXPECT_EQ(WaitForDisplayPixel(*form, At(page, QPoint(page->width() / 2, 6)), Rgb(kHeadline)),
            Rgb(kHeadline) | 0xFF000000);
  Keep(*form, "coin-result");
}

}  // namespace
