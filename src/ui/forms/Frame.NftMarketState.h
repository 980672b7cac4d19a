#pragma once
// What the market-state frames of a marketplace tile share: the entry they
// show (a copy), their title and the light button under it. Each frame adds
// its texts and what its button changes through the application core; the
// new state arrives with the next list. A button is busy until what it sent
// has ended, and the line under the buttons says how it ended; a tile that
// shows another item frees them. Main thread only.

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <vector>

#include "Nft.Types.h"
#include "UI.KitButton.h"

class TNftMarketStateFrame : public QWidget {
 public:
  TNftMarket FNft;
  QLabel* Label1;
  QWidget* Layout3;
  TClickRectangle* RectButtonShare;
  QLabel* lbButtonShare;
  // Under the buttons: "Sending…", then how it ended.
  QLabel* SendingStatus;

  virtual void SetData(const TNftMarket& nft);
  virtual void RectButtonShareClick() = 0;

 protected:
  TNftMarketStateFrame(QWidget* parent, uint32_t titleColor);
  // Adds `part` between the title and the button row.
  void AddPart(QWidget* part);
  // Adds a second button to the row, after the light one; the two share it.
  void AddButton(TClickRectangle* button);
  // Sends the item's change for `button` (IAppCore calls in `send`); a
  // refusal raised is shown as the core shows it.
  void SendFrom(TClickRectangle* button, const std::function<void()>& send);
  // The button row, the light button at its end.
  QHBoxLayout* FButtons;
  QVBoxLayout* FColumn;

 private:
  std::vector<TClickRectangle*> FSendingButtons;
};

// An auction has a period; a fixed-price sale none.
bool IsAuction(const TNftMarket& nft);
