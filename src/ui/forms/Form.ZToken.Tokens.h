#pragma once
// Where the owner of a token chooses the DEX pairs to list it in: one row per
// counter currency the DEX offers, a pair already waiting, listed or closing
// with its state in place of a box; while the DEX is asked a loading state,
// and when it offers no pair a line saying so, without Continue. Continue hands the chosen pairs and the
// DEX's listing terms to the pairs drawer. A newly set token shows no rows, so that nothing can be chosen for
// it, until the DEX's listing states for it arrive.

#include <QLabel>

#include "Frame.ActionsNavigationBar.h"
#include "Frame.PageState.h"
#include "Frame.ZToken.MyPairCheckItem.h"
#include "Queries.Tokens.Types.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.ScrollBox.h"

class TZCreatePairsBaseFrame;

class TZTokensForm : public TBaseForm, public IZTokensForm {
 public:
  TZTokensForm();

  TActionsNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  TImagePanel* TokenImage;
  QLabel* TokenLabel;
  QLabel* TokenNameLabel;
  QWidget* PairsLayout;
  TClickRectangle* ContinueRectangle;
  QLabel* ContinueTextLabel;
  // Continue's pinned bar, shown only with pairs to choose from.
  TRectangle* ActionBar;
  // In place of the rows: while the DEX is asked, and when it offers none.
  TLoadingStateFrame* PairsLoading;
  TEmptyStateFrame* NoPairsFrame;

  Queries::TIco FIco;
  TDexCounters FCounters;
  bool FlagIco = false;
  TDexConfig FDexConfig;
  TZCreatePairsBaseFrame* FZCreatePairsBaseFrame = nullptr;

  // IZTokensForm
  void SetIco(const Queries::TIco& ico) override;
  // Asks the listing states when the counters differ from the last ones (or
  // the token is new) and this form is the active one.
  void SetCounters(const TDexCounters& counters, const TDexConfig& config) override;
  // Rebuilds the rows: one per counter, each in the state of the last entry
  // for its pair.
  void SetTokensStatus(const TDexTokens& tokens) override;
  // The DEX status indicator of this page is hidden: only the calls on showing count.
  void SetStatusOnline() override {}
  void SetStatusOffline() override {}

  std::vector<TZMyPairCheckItemFrame*> Rows() const { return PairCheckRows(PairsLayout); }
  void ContinueRectangleClick();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormKeyUp(uint16_t& key);
  void ShowPairsState();
  void CloseCreatePairs();
};

void RegisterZTokensScreen();
