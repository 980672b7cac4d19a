#pragma once
// The bottom tab bar of the exchange (DEX) screens: Markets, Trading, Tokens
// and Wallet between two empty outer columns (10/20/20/20/20/10 % of the
// width). The active tab's caption and icon are drawn darker; a negative
// tab highlights none. The tabs hand on the pair their owner set.

#include <QLabel>
#include <array>

#include "DEX.Client.Types.h"
#include "UI.KitButton.h"
#include "UI.Path.h"

class TNavigationFooterFrame : public QWidget {
 public:
  static constexpr int kHeight = 60;
  static constexpr int kTabCount = 4;
  explicit TNavigationFooterFrame(QWidget* parent = nullptr);

  TRectangle* Rectangle1;
  TClickRectangle* btnMarket;
  TClickRectangle* btnTradings;
  TClickRectangle* btnTokens;
  TClickRectangle* btnWallet;
  std::array<QLabel*, kTabCount> TabLabels{};
  std::array<TPath*, kTabCount> TabIcons{};

  // 0 Markets, 1 Trading, 2 Tokens, 3 Wallet.
  void SetActiveTab(int index);
  int ActiveTab() const { return FActiveTab; }
  void SetPair(const TDexPair& pair) { FPair = pair; }
  const TDexPair& Pair() const { return FPair; }

  void btnMarketClick();
  void btnTradingsClick();
  void btnTokensClick();
  void btnWalletClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyHighlight();
  int FActiveTab = -1;
  TDexPair FPair;
};
