#pragma once
// Makes further copies of a collection the account created: the number of
// copies and a value for each of the collection's parameters. The count must
// be a whole number from 1, else "invalid amount" is raised and nothing is
// sent. Only a request the core accepted reports FOnCreateItem; a refusal
// leaves the frame with its input. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "Frame.NftItemBar.h"
#include "Frame.NftValues.h"
#include "UI.NftDetail.h"

class TNftCreateItemFrame : public TNftPanelFrame {
 public:
  explicit TNftCreateItemFrame(QWidget* parent = nullptr);

  TNftPreviewFrame* PreviewFrame;
  TNftItemBarFrame* BarFrame;
  QLabel* NameLabel;
  QLabel* DescriptionLabel;
  TNftValuesFrame* ValuesList;
  QLabel* SupplyLabel;
  QLineEdit* SupplyEdit;
  TClickRectangle* CreateButton;
  QLabel* CreateLabel;
  TClickRectangle* CancelButton;
  QLabel* CancelLabel;

  TNftCreated FNft;
  std::string FSymbolName;
  std::function<void()> FOnCreateItem;

  void SetNft(const TNftCreated& nft);
  void UpdateSymbolImage(const std::string& name);
  void CreateButtonClick();
};

// The copies count typed: a whole number from 1 (blanks around allowed),
// else "invalid amount" is raised.
uint64_t ParseCopiesCount(const std::string& text);
