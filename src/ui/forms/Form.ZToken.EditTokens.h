#pragma once
// One token's pairs on the DEX: the token, its overall listing state and a
// row per listed pair. "Edit pairs" opens the listing screen; "Remove from
// trade" asks once more and then takes the checked pairs off the exchange. A
// newly set token shows no state and no rows, so that nothing of the token
// shown before can be removed, until the DEX answers for it.

#include <QLabel>
#include <memory>

#include "Frame.ActionsNavigationBar.h"
#include "Frame.ZToken.ConfirmRemove.h"
#include "Frame.ZToken.MyPairCheckItem.h"
#include "Queries.Tokens.Types.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"
#include "UI.ScrollBox.h"
#include "UI.Screens.h"

class TZEditTokensForm : public TBaseForm, public IZEditTokensForm {
 public:
  // The state before the DEX answered for the token shown.
  static constexpr int32_t kNoState = -100;

  TZEditTokensForm();
  ~TZEditTokensForm() override;

  TActionsNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  TImagePanel* TokenImage;
  QLabel* TokenLabel;
  QLabel* TokenNameLabel;
  QWidget* StatusLayout;
  QLabel* TokenStatusLabel;
  TRectangle* TokenStatusCircle;
  QWidget* PairsLayout;
  TClickRectangle* EditPairsRectangle;
  QLabel* EditPairsLabel;
  TClickRectangle* RemoveButton;
  QLabel* RemoveLabel;

  Queries::TIco FIco;
  int32_t FStatus = kNoState;
  int NameIndex = 0;
  TDexTokens FDexTokens;
  // Made on the first removal; the overlay leaves the form while hidden.
  TZConfirmRemoveFrame* FZConfirmRemoveFrame = nullptr;

  // IZEditTokensForm
  void SetPairs(const Queries::TIco& ico) override;
  // Shows the token's overall state; rebuilds the rows, one per listed pair,
  // whenever the token's entries differ from those they were built from.
  void SetTokensStatus(const TDexTokens& tokens) override;
  void PairsStatus() override;
  // The DEX status indicator of this page is hidden: only the calls on showing count.
  void SetStatusOnline() override {}
  void SetStatusOffline() override {}

  std::vector<TZMyPairCheckItemFrame*> Rows() const { return PairCheckRows(PairsLayout); }
  void RemoveClick();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void ShowState(int32_t status);
  void RebuildRows(const TDexTokens& entries);
  void HideConfirm();
};

void RegisterZEditTokensScreen();
