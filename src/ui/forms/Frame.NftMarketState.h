#pragma once
// What the market-state frames of a marketplace tile share: the entry they
// show (a copy), their title and the light button under it. Each frame adds
// its texts and what its button changes through the application core; the
// new state arrives with the next list. Main thread only.

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "Nft.Types.h"
#include "UI.KitButton.h"

class TNftMarketStateFrame : public QWidget {
 public:
  TNftMarket FNft;
  QLabel* Label1;
  QWidget* Layout3;
  TClickRectangle* RectButtonShare;
  QLabel* lbButtonShare;

  virtual void SetData(const TNftMarket& nft);
  virtual void RectButtonShareClick() = 0;

 protected:
  TNftMarketStateFrame(QWidget* parent, uint32_t titleColor);
  // Adds `part` between the title and the button row.
  void AddPart(QWidget* part);
  // The button row, the light button at its end.
  QHBoxLayout* FButtons;
  QVBoxLayout* FColumn;
};

// An auction has a period; a fixed-price sale none.
bool IsAuction(const TNftMarket& nft);
