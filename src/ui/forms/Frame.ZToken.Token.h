#pragma once
// One token row of the token list: emblem, symbol, name and ID, and either
// "More" (which opens the token screen) or the token's listing state.

#include <QLabel>

#include "Queries.Tokens.Types.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"

class TNewTokenFrame : public QWidget {
 public:
  static constexpr int kHeight = 77;
  explicit TNewTokenFrame(QWidget* parent = nullptr);

  TImagePanel* TokenImage;
  QLabel* TokenSymbolLabel;
  QLabel* TokenNameLabel;
  QLabel* IDLabel;
  QWidget* TokenStatusLayout;
  QLabel* TokenStatusLabel;
  TRectangle* TokenStatusCircle;
  QWidget* MoreLayout;
  TClickRectangle* MoreRectangle;
  QLabel* MoreText;
  TRectangle* Line;

  Queries::TIco FIco;
  int32_t FStatus = -1;

  void SetIco(const Queries::TIco& ico);
  // The listing state's text and colour ("New" for any value outside 0..5).
  void SetIcoStatus(int32_t status);
  void MoreRectangleClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
