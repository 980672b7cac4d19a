#include "Frame.DEX.NavigationFooter.h"

#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kFooterIconSide = 20;
constexpr const char* kFooterIcons[] = {"dex", "exchange", "tab_crypto", "pay"};
constexpr int kFooterTexts[] = {888, 882, 192, 286};

}  // namespace

TNavigationFooterFrame::TNavigationFooterFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  Rectangle1 = new TRectangle(this);
  Rectangle1->FillColor = kStroke;
  std::array<TClickRectangle*, kTabCount> tabs{};
  for (int tab = 0; tab < kTabCount; ++tab) {
    auto* button = new TClickRectangle(this);
    button->FillColor = 0;
    TPath* icon = new TPath(button);
    icon->Data = KitIcon(kFooterIcons[tab]);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* label = MakeLabel(button, UIText(kFooterTexts[tab]), 11, kSecondary);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    tabs[static_cast<size_t>(tab)] = button;
    TabLabels[static_cast<size_t>(tab)] = label;
    TabIcons[static_cast<size_t>(tab)] = icon;
  }
  btnMarket = tabs[0];
  btnTradings = tabs[1];
  btnTokens = tabs[2];
  btnWallet = tabs[3];
  btnMarket->OnClick = [this] { GuardedCall([this] { btnMarketClick(); }); };
  btnTradings->OnClick = [this] { GuardedCall([this] { btnTradingsClick(); }); };
  btnTokens->OnClick = [this] { GuardedCall([this] { btnTokensClick(); }); };
  btnWallet->OnClick = [this] { GuardedCall([this] { btnWalletClick(); }); };
  ApplyHighlight();
}

void TNavigationFooterFrame::SetActiveTab(int index) {
  FActiveTab = index;
  ApplyHighlight();
}

void TNavigationFooterFrame::ApplyHighlight() {
  for (int tab = 0; tab < kTabCount; ++tab) {
    const uint32_t color = tab == FActiveTab ? kDexHeadline : kSecondary;
    SetLabelColor(TabLabels[static_cast<size_t>(tab)], color);
    TabIcons[static_cast<size_t>(tab)]->SetFillColor(color);
  }
}

void TNavigationFooterFrame::resizeEvent(QResizeEvent*) {
  Rectangle1->setGeometry(0, 0, width(), 1);
  // The outer tenths stay empty; each tab takes a fifth.
  const qreal column = width() * 0.2;
  const int tabHeight = 42;
  const int top = (height() - tabHeight) / 2;
  const std::array<TClickRectangle*, kTabCount> tabs{btnMarket, btnTradings, btnTokens, btnWallet};
  for (int tab = 0; tab < kTabCount; ++tab) {
    const int left = static_cast<int>(width() * 0.1 + column * tab);
    const int w = static_cast<int>(width() * 0.1 + column * (tab + 1)) - left;
    tabs[static_cast<size_t>(tab)]->setGeometry(left, top, w, tabHeight);
    TabIcons[static_cast<size_t>(tab)]->setGeometry((w - kFooterIconSide) / 2, 2, kFooterIconSide,
                                                    kFooterIconSide);
    TabLabels[static_cast<size_t>(tab)]->setGeometry(0, 24, w, 18);
  }
}

void TNavigationFooterFrame::btnMarketClick() { UI().ShowDEXSafeStart(FPair); }
void TNavigationFooterFrame::btnTradingsClick() { UI().ShowDEXTrades(FPair, true); }
void TNavigationFooterFrame::btnTokensClick() { UI().ShowListICOSafe(FPair, true); }
void TNavigationFooterFrame::btnWalletClick() { UI().ShowListWallet(); }
