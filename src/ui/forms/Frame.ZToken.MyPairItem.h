#pragma once
// One pair row of the pairs drawer: "TOKEN/COUNTER" on a light card whose
// rounded corners are set by the list, and a separator under it.

#include <QLabel>

#include "DEX.Client.Types.h"
#include "UI.Rectangle.h"

class TZMyPairItemFrame : public QWidget {
 public:
  static constexpr int kHeight = 60;
  explicit TZMyPairItemFrame(QWidget* parent = nullptr);

  TRectangle* MyPairFrameRectangle;
  QLabel* MyPairLabel;
  TRectangle* Line;

  void SetToken(const TDexToken& token);
  uint8_t Corners() const { return MyPairFrameRectangle->Corners; }
  void SetCorners(uint8_t corners);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
