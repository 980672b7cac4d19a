/*
 * Builds a three-tab bar, keeps the base's tab and caption widgets in arrays indexed by TItem, and
 * marks the current screen's tab.
 */
#include "UI.CloudBottomBar.h"

#include "UI.Helpers.h"

TCloudBottomBar::TCloudBottomBar(TItem current, QWidget* parent)
    : TTabBarFrame(
          {{"", UIText(TUIText::Market)}, {"", UIText(TUIText::Orders)}, {"", UIText(TUIText::Wallet)}},
          parent) {
  for (int i = 0; i < 3; ++i) {
    Items[i] = Tabs[static_cast<size_t>(i)];
    Texts[i] = Captions[static_cast<size_t>(i)];
  }
  SetTextWeightMediumAll({Texts[0], Texts[1], Texts[2]});
  SetActiveTab(current);
}
