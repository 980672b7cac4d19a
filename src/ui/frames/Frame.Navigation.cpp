#include "Frame.Navigation.h"

#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"

namespace {

constexpr int kSwapTab = 2;
constexpr int kProductsTab = 3;

std::vector<TTabBarTab> MainTabs() {
  return {{"tab_home", UIText(TUIText::Home), true},
          {"tab_crypto", UIText(TUIText::Crypto), true},
          {"tab_swap", UIText(TUIText::SwapTitle), false},
          {"tab_products", UIText(TUIText::Products), true},
          {"tab_settings", UIText(TUIText::Settings), true}};
}

void Activate(int tabIndex) {
  switch (tabIndex) {
    case 0: UI().ShowMenu(); break;
    case 1: UI().ShowListWallet(); break;
    case kSwapTab: UI().ShowForging(); break;
    case kProductsTab: UI().ShowProducts(); break;
    default: UI().ShowNode(); break;
  }
}

}  // namespace

TNavigationFrame::TNavigationFrame(QWidget* parent)
    : TTabBarFrame(MainTabs(), parent, {kActiveColor, false, -1}) {
  resize(parent != nullptr ? parent->width() : 346, kHeight);
  for (size_t tab = 0; tab < kTabCount; ++tab) {
    TabLayouts[tab] = Tabs[tab];
    TabLabels[tab] = Captions[tab];
    TabPaths[tab] = Icons[tab];
  }
  TabPaths[kProductsTab]->RotationAngle = 45;
  OnTab = [this](int tab) {
    // A tapped tab opens its screen, with a bar of its own: this bar goes on
    // marking its own screen's tab, which the user sees again on coming back.
    TTabBarFrame::SetActiveTab(FScreenTab);
    Activate(tab);
  };
}

void TNavigationFrame::SetActiveTab(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= kTabCount) return;
  FScreenTab = tabIndex;
  TTabBarFrame::SetActiveTab(tabIndex);
}
