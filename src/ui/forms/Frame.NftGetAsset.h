#pragma once
// The notice that the pay token's balance does not cover an NFT's fee, as a
// white card for a dimmed dialog: it offers to get that token or to cancel
// and reports the answer to its host. Main thread only.

#include <QLabel>
#include <functional>
#include <string>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TNftGetAssetFrame : public TRectangle {
 public:
  explicit TNftGetAssetFrame(QWidget* parent = nullptr);

  TImagePanel* Panel1;
  QLabel* lbDeleteText;
  QLabel* lbDeleteText2;
  TClickRectangle* RectButtonDelete;
  QLabel* lbButtonDelete;
  TClickRectangle* RectButtonCancel;
  QLabel* lbButtonCancel;
  std::function<void()> FOnGetClick;
  std::function<void()> FOnCancelClick;

  // Names the token to get in the text and on the Get button.
  void SetAsset(const std::string& symbol);
  void RectButtonDeleteClick();
  void RectButtonCancelClick();
};
