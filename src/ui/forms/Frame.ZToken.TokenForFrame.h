#pragma once
// One token row of the token chooser: emblem, symbol and name; a tap on it
// chooses the token (the chooser sets OnClick).

#include <QLabel>

#include "Queries.Tokens.Types.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TTokenFrameForFrame : public TClickRectangle {
 public:
  static constexpr int kHeight = 70;
  explicit TTokenFrameForFrame(QWidget* parent = nullptr);

  TImagePanel* TokenImage;
  QLabel* TokenSymbolLabel;
  QLabel* TokenNameLabel;
  TRectangle* Line;

  Queries::TIco FIco;
  void SetIco(const Queries::TIco& ico);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
