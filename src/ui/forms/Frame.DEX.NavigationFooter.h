#pragma once
// The bottom tab bar of the exchange (DEX) screens, the kit's tab bar with
// the tabs Markets, Trading, Tokens and Wallet and half a tab left empty at
// either end. The active tab's caption and icon are drawn darker; a negative
// tab highlights none. The tabs hand on the pair their owner set.

#include <QLabel>
#include <array>

#include "DEX.Client.Types.h"
#include "Frame.TabBar.h"
#include "UI.KitButton.h"
#include "UI.Path.h"

class TNavigationFooterFrame : public TTabBarFrame {
 public:
  static constexpr int kHeight = 60;
  static constexpr int kTabCount = 4;
  explicit TNavigationFooterFrame(QWidget* parent = nullptr);

  TClickRectangle* btnMarket;
  TClickRectangle* btnTradings;
  TClickRectangle* btnTokens;
  TClickRectangle* btnWallet;
  std::array<QLabel*, kTabCount> TabLabels{};
  std::array<TPath*, kTabCount> TabIcons{};

  // 0 Markets, 1 Trading, 2 Tokens, 3 Wallet.
  void SetPair(const TDexPair& pair) { FPair = pair; }
  const TDexPair& Pair() const { return FPair; }

  void btnMarketClick();
  void btnTradingsClick();
  void btnTokensClick();
  void btnWalletClick();

 private:
  TDexPair FPair;
};
