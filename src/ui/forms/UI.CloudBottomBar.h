#pragma once
// The bottom bar of the cloud-exchange screens: Market, Orders and Wallet,
// placed by ArrangeColumns over (nothing, Market, Orders, Wallet, nothing)
// with the width fractions 0.1, 0.19, 0.19, 0.19, 0.1. The item of the
// screen it sits on is drawn in the accent colour; every item's action is set
// by that screen.

#include <QLabel>

#include "UI.KitButton.h"

class TCloudBottomBar : public TRectangle {
 public:
  static constexpr int kHeight = 56;
  enum TItem { Market = 0, Orders = 1, Wallet = 2 };
  explicit TCloudBottomBar(TItem current, QWidget* parent = nullptr);

  TClickRectangle* Items[3];
  QLabel* Texts[3];

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
