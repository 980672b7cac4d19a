#pragma once
// The bottom bar of the cloud-exchange screens, the kit's tab bar with the
// captions Market, Orders and Wallet. The item of the screen it sits on is
// drawn in the accent colour; every item's action is set by that screen.

#include <QLabel>

#include "Frame.TabBar.h"
#include "UI.KitButton.h"

class TCloudBottomBar : public TTabBarFrame {
 public:
  enum TItem { Market = 0, Orders = 1, Wallet = 2 };
  explicit TCloudBottomBar(TItem current, QWidget* parent = nullptr);

  TClickRectangle* Items[3];
  QLabel* Texts[3];
};
