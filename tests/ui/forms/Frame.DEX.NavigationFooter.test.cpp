/*
 * Checks the DEX bars at the bottom and the top of a form. The footer draws its active tab dark
 * and passes the pair set by its owner to the screens its tabs open; the top bar's two buttons
 * each record one UI call. Where taps are needed, the bar is laid out in a shown form, which then
 * owns and frees it.
 */
#include "Frame.DEX.NavigationFooter.h"

#include "DEXTestSupport.h"
#include "Frame.DEX.NavigationBar.h"

namespace {

using DEXNavigationFooter = DEXFormsTest;

TEST_F(DEXNavigationFooter, TheActiveTabAloneIsDrawnDark) {
  const struct {
    // An index of -1 means no active tab, so all four stay light.
    int Active;
    std::array<bool, 4> Dark;
  } cases[] = {
      {-1, {false, false, false, false}}, {0, {true, false, false, false}}, {3, {false, false, false, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Active);
    TNavigationFooterFrame footer;
    footer.SetActiveTab(c.Active);
    for (size_t tab = 0; tab < 4; ++tab) {
      EXPECT_EQ(footer.TabLabels[tab]->palette().color(QPalette::WindowText) == ArgbColor(kDexHeadline),
                c.Dark[tab]);
      EXPECT_EQ(footer.TabIcons[tab]->FillColor == kDexHeadline, c.Dark[tab]);
    }
  }
}

TEST_F(DEXNavigationFooter, TheTabsHandOnThePairTheirOwnerSet) {
  TForm form;
  auto* column = new QVBoxLayout(&form);
  auto* footer = new TNavigationFooterFrame;
  column->addStretch();
  column->addWidget(footer);
  ShowForm(&form);
  // Tapped before SetPair, the market tab still opens its screen, with an empty pair: the "/" with
  // nothing around it in the first call.
  ClickThroughWindow(footer->btnMarket);
  footer->SetPair({"ABC", "NUBX"});
  // The casts give the list one element type, which a range-for over braces needs.
  for (QWidget* tab : {static_cast<QWidget*>(footer->btnMarket), static_cast<QWidget*>(footer->btnTradings),
                       static_cast<QWidget*>(footer->btnTokens), static_cast<QWidget*>(footer->btnWallet)})
    ClickThroughWindow(tab);
  EXPECT_EQ(TakeDexCalls(),
            (std::vector<std::string>{"UI.ShowDEXSafeStart /", "UI.ShowDEXSafeStart ABC/NUBX",
                                      "UI.ShowDEXTrades ABC/NUBX true", "UI.ShowListICOSafe ABC/NUBX true",
                                      "UI.ShowListWallet"}));
}

TEST_F(DEXNavigationFooter, TheTopBarOpensQuickAccessAndReturnsToTheSavedPoint) {
  TForm form;
  auto* column = new QVBoxLayout(&form);
  auto* bar = new TDEXNavigationBarFrame;
  column->addWidget(bar);
  column->addStretch();
  ShowForm(&form);
  ClickThroughWindow(bar->ToolButton1);
  ClickThroughWindow(bar->ToolButton2);
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"UI.ShowQuickAccess", "UI.Cancel"}));
}

}  // namespace
