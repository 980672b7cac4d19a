/*
 * Checks the NFT and staking top bars in one table. Each case builds its bar and lists the buttons
 * to tap; the loop shows the bar in a form, checks its logo and the place of its buttons, taps
 * them and compares the recorded calls.
 */
#include <functional>

#include "Frame.NftNavigationBar.h"
#include "Frame.StakingNavigationBar.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitMarkers.h"

namespace {

class FeatureNavigationBars : public FramesTest {
 protected:
  TRecordingUIScope Scope;
  // Refers to the list inside Scope's UI, so Scope has to be declared first: members are
  // initialized in the order of declaration.
  std::vector<std::string>& Calls = Scope.UI->Calls;
};

// The NFT and staking bars are the kit's top bar with their logo: their
// buttons sit in its columns and take a click through the window.
TEST_F(FeatureNavigationBars, TheirButtonsSitInTheKitBarsColumnsAndDoWhatTheySay) {
  struct TCase {
    const char* What;
    // Makes the bar and fills the list with its buttons in the order they are tapped, which is
    // also the order of the expected calls.
    std::function<TNavigationBarFrame*(std::vector<QWidget*>&)> Make;
    const char* Logo;
    std::vector<std::string> Calls;
  };
  const TCase cases[] = {
      {"the NFT bar",
       [this](std::vector<QWidget*>& buttons) {
         auto* bar = new TNftNavigationBarFrame;
         // The bar's own handler runs before the UI is told to go back, so "told" comes ahead of
         // "Backward", and three buttons give four calls.
         bar->FOnBack = [this] { Calls.push_back("told"); };
         buttons = {bar->BackButton, bar->ToolButton1, bar->ToolButton2};
         return bar;
       },
       "logo_nft",
       {"told", "Backward", "ShowQuickAccess", "Cancel"}},
      {"the staking bar",
       [](std::vector<QWidget*>& buttons) {
         auto* bar = new TStakingNavigationBarFrame;
         buttons = {bar->BackButton, bar->ToolButton1};
         return bar;
       },
       "logo_staking",
       {"Backward", "ShowQuickAccess"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The recorder serves both cases, so calls from the bar before must be dropped.
    Calls.clear();
    TBaseForm form;
    std::vector<QWidget*> buttons;
    TNavigationBarFrame* bar = c.Make(buttons);
    ShowBarOnScreen(form, bar, true);
    EXPECT_TRUE(IsKitPiece(bar, TKitPiece::TopBar));
    EXPECT_EQ(bar->LogoPanel->StyleLookup, c.Logo);
    const QRect logo = RectInWindow(bar->LogoPanel);
    EXPECT_NEAR(logo.center().x(), form.rect().center().x(), 1) << "centred on the bar";
    for (QWidget* button : buttons) {
      EXPECT_FALSE(logo.intersects(RectInWindow(button)));
      EXPECT_TRUE(RectInWindow(bar).contains(RectInWindow(button)));
      ClickThroughWindow(button);
    }
    EXPECT_EQ(Calls, c.Calls);
  }
}

}  // namespace
