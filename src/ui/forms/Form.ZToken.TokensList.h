#pragma once
// The home screen of the token feature: the account's tokens (oldest first)
// on two tabs. "My tokens" lists each with its ID and "More"; "Listing" the
// ones that have a DEX listing, each with its state. The search field keeps
// the tokens whose symbol begins with its text. "Create new token" opens the
// creation screen; "List token" the chooser of the token to list.

#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "Frame.ActionsNavigationBar.h"
#include "Frame.ZToken.Token.h"
#include "Frame.ZToken.TokensListBase.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"

class TZTokensListForm : public TBaseForm, public IZTokensListForm {
 public:
  TZTokensListForm();

  TActionsNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  TImagePanel* TokensImage;
  QLabel* DontHaveTokensLabel;
  QLabel* ManageTextLabel;
  QLabel* TitleLabel;
  QLineEdit* SearchEdit;
  QWidget* TokensTypeLayout;
  TClickRectangle* MyTokensLabel;
  TClickRectangle* ListingLabel;
  TRectangle* Line;
  // On the "Listing" tab of a network without a DEX: says so.
  QLabel* DEXNotConfiguredLabel;
  TRectangle* NoListingRectangle;
  QLabel* NoTokensLabel;
  QLabel* YouNeedLabel;
  TClickRectangle* ListTokenRectangle;
  QLabel* ListTokenLabel;
  QWidget* TokensHeaderLayout;
  QWidget* TokensLayout;
  TClickRectangle* CreateButtonRectangle;
  QLabel* CreateLabel;
  TRectangle* InformationRectangle;
  QWidget* ZeroLayout;

  Queries::TIcos FIcos;
  TDexPair FDexPair;
  bool FListing = false;
  int NameIndex = 0;
  TTokensListBaseFrame* FTokensListBaseFrame = nullptr;
  bool FFlagFirstConnection = false;

  void UpdateTokens();
  std::vector<TNewTokenFrame*> Rows() const;

  // IZTokensListForm
  void SetTokensStatus(const TDexTokens& tokens) override;
  void PairsStatus() override;
  void SetStatusOnline() override;
  void SetStatusOffline() override;
  void SetFavoritePair(const TDexPair& pair) override;
  void SetFirstConnection() override;
  void SetDEXNotConfigured(bool notConfigured) override;

  void FormShow();
  void MyTokensLabelClick();
  void ListingLabelClick();
  void ListTokenRectangleClick();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RebuildList();
  void ShowTab(bool listing);
  // Shows exactly these parts of the screen.
  void ShowOnly(std::initializer_list<QWidget*> shown);
  void LayoutListingTab();
  void ShowDEXNotConfigured();
  bool FDEXNotConfigured = false;
  QVBoxLayout* FTokenRows;
  QLabel* FMyTokensText;
  QLabel* FListingText;
};

void RegisterZTokensListScreen();
