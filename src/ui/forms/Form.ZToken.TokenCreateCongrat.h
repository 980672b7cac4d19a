#pragma once
// The page after a token's creation request was sent: the token's emblem,
// symbol, name and supply; tokens sent while the page is up (several created
// at once) follow in rows of their own, each with its emblem, symbol, name and
// supply. Continue (or Backspace, or the hardware Back key) opens the token
// list without recording this page in the back history.

#include <QLabel>
#include <vector>

#include "Frame.ActionsNavigationBar.h"
#include "Queries.Tokens.Types.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TZTokensTokenCreateCongratForm : public TBaseForm, public IZTokensTokenCreateCongratForm {
 public:
  TZTokensTokenCreateCongratForm();

  TActionsNavigationBarFrame* NavigationBar;
  QLabel* CongratulationsLabel;
  QLabel* CreatedLabel;
  TImagePanel* TokenImage;
  TImagePanel* TokenIconImage;
  QLabel* SymbolLabel;
  QLabel* TokenNameLabel;
  QLabel* TotalSupplyLabel;
  QLabel* EmissionLabel;
  TClickRectangle* ContinueRectangle;
  QLabel* ContinueLabel;

  Queries::TIco FIco;
  // The tokens after the first one, in the order they were sent.
  struct TMoreRow {
    Queries::TIco Ico;
    TImagePanel* Icon;
    QLabel* Name;
    QLabel* Supply;
  };
  std::vector<TMoreRow> FMore;

  // IZTokensTokenCreateCongratForm
  void SetICO(const Queries::TIco& ico) override;
  void UpdateSymbolImage(const std::string& symbol) override;

  void ContinueRectangleClick();
  void FormKeyUp(uint16_t& key);

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  class QVBoxLayout* FMoreRows = nullptr;
  // A page shown anew starts with its first token.
  bool FNewPage = true;
};

void RegisterZTokensTokenCreateCongratScreen();
