#pragma once
// The question whether to delete (burn) an NFT item, as a white card for a
// dimmed dialog. It reports the answer to its host and deletes nothing
// itself. Main thread only.

#include <QLabel>
#include <functional>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TNftDeleteFrame : public TRectangle {
 public:
  explicit TNftDeleteFrame(QWidget* parent = nullptr);

  TImagePanel* Panel1;
  QLabel* lbDeleteText;
  QLabel* lbDeleteText2;
  TClickRectangle* RectButtonDelete;
  QLabel* lbButtonDelete;
  TClickRectangle* RectButtonCancel;
  QLabel* lbButtonCancel;
  std::function<void()> FOnDeleteClick;
  std::function<void()> FOnCancelClick;

  void RectButtonDeleteClick();
  void RectButtonCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitTexts();
};
