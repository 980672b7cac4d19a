/*
 * Checks how the dApps form moves between its normal and edit modes, with taps sent through the
 * window and time moved on by hand. Each test shows the form through the UI, taps its labels,
 * switches and buttons, then compares the calls the UI recorded. Opacity and enabled state are
 * read once a fade has ended, or halfway through it where that moment is the point.
 */
#include "Form.dApps.h"

#include "FeatureScreensTestSupport.h"

namespace {

class DAppsScreenTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterdAppsScreen();
  }
  TdAppsForm* ShowDApps() {
    UI->TUICore::ShowdApps();
    return Shown<TdAppsForm>(TScreenSlot::dApps);
  }
  // Reads the colour back from the label's palette as one ARGB number, so that it compares
  // directly with kNormalColor and kEditColor.
  static uint32_t BackColor(TdAppsForm* form) {
    return form->Back.Label->palette().color(QPalette::WindowText).rgba();
  }
};

TEST_F(DAppsScreenTest, BackInEditModeLeavesEditModeAndOtherwiseGoesBack) {
  TdAppsForm* form = ShowDApps();
  ASSERT_NE(form, nullptr);
  EXPECT_DOUBLE_EQ(form->OpacityOf(form->Label10), 0);
  EXPECT_EQ(BackColor(form), TdAppsForm::kNormalColor);
  ClickThroughWindow(form->Label9);
  Advance(TdAppsForm::kFadeDuration + 0.05);
  EXPECT_TRUE(form->EditMode());
  EXPECT_EQ(BackColor(form), TdAppsForm::kEditColor);
  EXPECT_DOUBLE_EQ(form->OpacityOf(form->Label9), 0);
  EXPECT_DOUBLE_EQ(form->OpacityOf(form->Label10), 1);
  ClickThroughWindow(form->Back.Link);
  EXPECT_FALSE(form->EditMode());
  EXPECT_EQ(BackColor(form), TdAppsForm::kNormalColor);
  EXPECT_TRUE(UI->Calls.empty());
  // Lets the fade back run out, so the second tap on Back meets the form at rest in normal mode.
  Advance(TdAppsForm::kFadeDuration + 0.05);
  ClickThroughWindow(form->Back.Link);
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"Backward"});
}

TEST_F(DAppsScreenTest, ASwitchTakesTapsOnlyOnceItsFadeInHasEnded) {
  TdAppsForm* form = ShowDApps();
  ASSERT_NE(form, nullptr);
  ClickThroughWindow(form->swtchAutoload);
  ClickThroughWindow(form->Switches[1]);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowUnderConstruction", "ShowUnderConstruction"}));
  Advance(1);
  EXPECT_FALSE(form->Switches[1]->IsChecked()) << "it keeps the position given";
  UI->Calls.clear();

  ClickThroughWindow(form->Label9);
  Advance(TdAppsForm::kFadeDuration / 2);
  EXPECT_TRUE(form->Switches[0]->isEnabled()) << "until its fade-out ends";
  // The two halves and 0.05 more pass the end of the fade, so a rounding error cannot leave it
  // just short.
  Advance(TdAppsForm::kFadeDuration / 2 + 0.05);
  for (int i = 0; i < TdAppsForm::kAppCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(form->Switches[i]->isEnabled());
    EXPECT_DOUBLE_EQ(form->OpacityOf(form->Switches[i]), 0);
    ClickThroughWindow(form->EditButtons[i]);
  }
  // The parentheses pick the constructor with a count: one recorded call for each edit button
  // tapped in the loop.
  EXPECT_EQ(UI->Calls, std::vector<std::string>(TdAppsForm::kAppCount, "ShowUnderConstruction"));
  UI->Calls.clear();

  ClickThroughWindow(form->Label10);
  Advance(TdAppsForm::kFadeDuration / 2);
  EXPECT_FALSE(form->Switches[2]->isEnabled()) << "disabled between its fades";
  Advance(TdAppsForm::kFadeDuration / 2 + 0.05);
  EXPECT_TRUE(form->Switches[2]->isEnabled());
  EXPECT_DOUBLE_EQ(form->OpacityOf(form->EditButtons[2]), 0);
  ClickThroughWindow(form->Switches[2]);
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowUnderConstruction"});
}

}  // namespace
