#pragma once
// The content of the pairs drawer: "Create pairs", the token the pairs are
// for, one row per chosen pair and the Continue and Back buttons. What the
// buttons do is set by the drawer.

#include <QLabel>
#include <vector>

#include "DEX.Client.Types.h"
#include "Frame.DrawerPanel.h"
#include "Frame.ZToken.MyPairItem.h"
#include "UI.KitButton.h"

class TCreatePairsFrame : public TDrawerPanel {
 public:
  explicit TCreatePairsFrame(QWidget* parent = nullptr);

  QLabel* YouWillTradeLabel;
  QLabel* CheckPairsText;
  QWidget* PairsLayout;
  TClickRectangle* ContinueRectangle;
  QLabel* ContinueLabel;
  TClickRectangle* BackRectangle;
  QLabel* BackLabel;

  TDexTokens FDexTokens;
  TDexConfig FDexConfig;

  // One row per pair in order, replacing the rows there were.
  void SetMyPairs(const TDexTokens& tokens, const TDexConfig& config);
  std::vector<TZMyPairItemFrame*> PairRows() const;

 private:
  int FNameIndex = 0;
};
