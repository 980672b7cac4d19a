#pragma once
// One token the account created: its emblem, symbol and name, "Edit", its
// overall DEX listing state with the action that fits it ("List token", "Go to
// DEX" or "Re-list"), "Edit pairs" while listed, the token's wallet, and the
// figures the DEX reports. A newly set token shows no state and no figures,
// and its action does nothing, until the DEX answers for it.

#include <QLabel>
#include <functional>

#include "Frame.ActionsNavigationBar.h"
#include "Frame.PageState.h"
#include "Queries.Tokens.Types.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"
#include "UI.Screens.h"
#include "UI.ScrollBox.h"

class TZTokenViewForm : public TBaseForm, public IZTokenViewForm {
 public:
  // The state before the DEX answered for the token shown.
  static constexpr int32_t kNoState = -100;

  TZTokenViewForm();

  TActionsNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  TImagePanel* TokenImage;
  QLabel* SymbolLabel;
  QLabel* TokenNameLabel;
  TClickRectangle* EditRectangle;
  QLabel* EditText;
  // Shown until a token is set; then the token's content.
  TLoadingStateFrame* Loading;
  QWidget* Content;
  QWidget* ListTokenLayout;
  TClickRectangle* ListTokenRectangle;
  QLabel* ListTokenLabel;
  QLabel* ListingLabel;
  QLabel* TokenStatusLabel;
  TRectangle* TokenStatusCircle;
  TClickRectangle* GoToButtonRectangle;
  // The wallet button's verb and the token's name after it.
  QLabel* GoToLabel;
  QLabel* GoToNameLabel;
  std::function<void(const QString&)> GoToCaption;
  QWidget* CancelListingLayout;
  TClickRectangle* EditPairsLabel;
  QLabel* OneInfoBottomLabel;
  QLabel* TwoInfoBottomLabel;
  QLabel* ThreeInfoBottomLabel;
  QLabel* FourInfoBottomLabel;
  QLabel* FiveInfoBottomLabel;
  // Says, beside the greyed listing button and the figures' "No info", that
  // the network has no DEX to list on or to take them from.
  QLabel* DEXNotConfiguredLabel;

  Queries::TIco FIco;
  int32_t FStatus = kNoState;

  // IZTokenViewForm
  void SetIco(const Queries::TIco& ico) override;
  void SetTokensStatus(const TDexTokens& tokens) override;
  void PairsStatus() override;
  void SetListingInfo(const std::string& token, const TDexTokenInfo& tokenInfo) override;
  void SetDEXNotConfigured(bool notConfigured) override;
  void UpdateSymbolImage(const std::string& symbol) override;

  void SetStatusOnline();
  void SetStatusOffline();
  void ListTokenRectangleClick();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowState(int32_t status);
  void FormShow();
};

void RegisterZTokenViewScreen();
