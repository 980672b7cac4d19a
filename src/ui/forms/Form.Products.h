#pragma once
// The products catalogue: the application's features as rows in two
// sections, "New" (or "All") and "Popular", under a search field. A row opens
// its feature. "See all" lists the rows shown only in the "All" view too;
// a search keeps the rows whose title or description holds the text and
// hides every section left empty. Backspace or the Back key opens the main
// menu, except while an edit has the focus (Backspace then deletes a
// character).

#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "Frame.Navigation.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.ProductItem.h"
#include "Frame.ScrollView.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"
#include "UI.TouchAnimation.h"

class TProducts : public TBaseForm, public IProducts {
 public:
  static constexpr uint16_t kBackspaceKey = 8;
  TProducts();

  TNavigationTextBarFrame* NavigationBar;
  TNavigationFrame* NavigationFrame;
  TScrollBox* VertScrollBox;
  QWidget* UpperRectangle;
  QLabel* lblApplications;
  QLineEdit* SearchEdit;
  TToolButton* ClearEditButton1;
  TScrollViewFrame* ScrollView;
  QLabel* lblNew;
  TClickLabel* lblNewSeeAll;
  QLabel* lblGames;
  TProductItemFrame* DexItem;
  TProductItemFrame* StorageItem;
  TProductItemFrame* ImportItem;
  TProductItemFrame* NodeItem;
  TProductItemFrame* ChatItem;
  TProductItemFrame* CoinItem;
  TProductItemFrame* DiceItem;
  TProductItemFrame* PayItem;
  TProductItemFrame* TokenItem;
  TProductItemFrame* NftItem;
  TProductItemFrame* VoteAItem;
  TProductItemFrame* ContractsItem;
  TProductItemFrame* StakingItem;
  TProductItemFrame* rEDOItem;

  std::string FNetwork;
  bool FSeeAll = false;
  TTouchAnimation Ani;

  // IProducts
  void SetNetwork(const std::string& networkName) override;

  void MenuLayoutClick();
  void lblNewSeeAllClick();
  void ClearEditButton1Click();
  void FormKeyUp(uint16_t& key);

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TProductItemFrame* MakeItem(int index);
  // The section titles for FSeeAll, then the filter with the search text.
  void ApplyView();
  void ApplyFilter(const QString& text);
};

void RegisterProductsScreen();
