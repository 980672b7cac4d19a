#pragma once
// The copies badge over an NFT's picture: the author mark and a text such as
// "Copy 2/5", the badge as wide as its text and 10 more. Main thread only.

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include "UI.ImagePanel.h"
#include "UI.Rectangle.h"

class TNftItemBarFrame : public QWidget {
 public:
  explicit TNftItemBarFrame(QWidget* parent = nullptr);

  TRectangle* CopiesRectangle;
  TImagePanel* Image;
  QLabel* CopiesLabel;

 protected:
  // The bar's row: the badge at its left; descendants add to its right.
  QHBoxLayout* FLine;
};
