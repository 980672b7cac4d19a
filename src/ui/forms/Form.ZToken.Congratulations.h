#pragma once
// The page after a token's listing requests were all sent: "All pairs are
// created"; Continue opens the token list with the DEX pair the core holds.

#include <QLabel>

#include "Frame.ActionsNavigationBar.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TZCongratulationsForm : public TBaseForm, public IZCongratulationsForm {
 public:
  TZCongratulationsForm();

  TActionsNavigationBarFrame* NavigationBar;
  QLabel* CongratulationsLabel;
  QLabel* AllPairsCreatedLabel;
  QLabel* ExchangeNowLabel;
  TImagePanel* DEXImage;
  TClickRectangle* ContinueRectangle;
  QLabel* ContinueTextLabel;

  TDexPair FDexPair;

  // IZCongratulationsForm
  void SetFavoritePair(const TDexPair& pair) override;
  // The DEX status indicator of this page is hidden: only the calls on showing count.
  void SetStatusOnline() override {}
  void SetStatusOffline() override {}

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
};

void RegisterZCongratulationsScreen();
