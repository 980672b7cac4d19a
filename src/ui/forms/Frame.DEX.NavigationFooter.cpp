/*
 * Fills the inherited tab bar with four tabs and turns a tap on each into a call on UI(). The
 * market, trading and token calls carry FPair, so the owner should set the pair before a tap can
 * need it; the wallet call takes none.
 */
#include "Frame.DEX.NavigationFooter.h"

#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

// The order fixes each tab's index, and the constructor binds the buttons by that index, so a tab
// moved here needs its button moved there too.
std::vector<TTabBarTab> FooterTabs() {
  return {{"dex", UIText(TUIText::Markets)},
          {"exchange", UIText(TUIText::Trading)},
          {"tab_crypto", UIText(TUIText::Tokens)},
          {"pay", UIText(TUIText::Wallet)}};
}

}  // namespace

TNavigationFooterFrame::TNavigationFooterFrame(QWidget* parent)
    : TTabBarFrame(FooterTabs(), parent, {kDexHeadline, true, -1}) {
  setFixedHeight(kHeight);
  // These are second pointers to the base's own captions and icons, not new widgets.
  for (size_t tab = 0; tab < kTabCount; ++tab) {
    TabLabels[tab] = Captions[tab];
    TabIcons[tab] = Icons[tab];
  }
  btnMarket = Tabs[0];
  btnTradings = Tabs[1];
  btnTokens = Tabs[2];
  btnWallet = Tabs[3];
  btnMarket->OnClick = [this] { GuardedCall([this] { btnMarketClick(); }); };
  btnTradings->OnClick = [this] { GuardedCall([this] { btnTradingsClick(); }); };
  btnTokens->OnClick = [this] { GuardedCall([this] { btnTokensClick(); }); };
  btnWallet->OnClick = [this] { GuardedCall([this] { btnWalletClick(); }); };
}

void TNavigationFooterFrame::btnMarketClick() { UI().ShowDEXSafeStart(FPair); }
void TNavigationFooterFrame::btnTradingsClick() { UI().ShowDEXTrades(FPair, true); }
void TNavigationFooterFrame::btnTokensClick() { UI().ShowListICOSafe(FPair, true); }
void TNavigationFooterFrame::btnWalletClick() { UI().ShowListWallet(); }
