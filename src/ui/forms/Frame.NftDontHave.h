#pragma once
// The card of an empty Owned tab: "You don't have any NFTs", a line on what NFTs
// are for and "Go to marketplace", which has no action. Main thread only.

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "UI.KitButton.h"

class TNftDontHaveFrame : public QWidget {
 public:
  explicit TNftDontHaveFrame(QWidget* parent = nullptr);

  QLabel* lbNftName;
  QLabel* Label1;
  QWidget* Layout1;
  TClickRectangle* RectButtonGetCoins;
  QLabel* lbGetCoins;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QVBoxLayout* FColumn;
};
