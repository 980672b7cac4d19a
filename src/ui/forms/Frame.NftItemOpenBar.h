#pragma once
// The bar under an NFT detail's picture: the copies badge and an "Open"
// button that shows its own download arc. While the download waits the
// button takes no clicks and shows only the arc. Main thread only.

#include <functional>

#include "Frame.Arc.h"
#include "Frame.NftItemBar.h"
#include "UI.KitButton.h"

class TNftItemOpenBarFrame : public TNftItemBarFrame {
 public:
  // The least sweep of the arc, also before anything arrived.
  static constexpr double kLeastSweep = 10;
  explicit TNftItemOpenBarFrame(QWidget* parent = nullptr);

  TClickRectangle* OpenButton;
  QLabel* OpenLabel;
  TArcFrame* Circle;
  std::function<void()> FOnOpenClick;

  void ShowOpenWait(bool on);
  bool Waiting() const { return FWaiting; }
  // The arc's sweep moves to `done`'s share of `total`, never below
  // kLeastSweep (a total of 0 included); the wait state stays as it is.
  void DoProcess(int64_t total, int64_t done);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceCircle();
  bool FWaiting = false;
};
