#pragma once
// The NFT screens' top bar: the actions bar with the NFT logo, whose back
// button first tells its owner (FOnBack) and then goes back. Main thread only.

#include <functional>

#include "Frame.ActionsNavigationBar.h"

class TNftNavigationBarFrame : public TActionsNavigationBarFrame {
 public:
  explicit TNftNavigationBarFrame(QWidget* parent = nullptr);

  std::function<void()> FOnBack;
  void BackButtonClick();
};
