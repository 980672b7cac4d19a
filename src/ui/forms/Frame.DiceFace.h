#pragma once
// A die: a rounded square in its fill colour and opacity with the pips of its
// face drawn on the unit square (diameter 0.15, centred at 0.2, 0.5 and 0.8
// of each side as the face needs). As a face button it takes clicks.

#include <cstdint>
#include <utility>
#include <vector>

#include "UI.KitButton.h"

class TDiceFace : public TClickRectangle {
 public:
  explicit TDiceFace(QWidget* parent = nullptr);

  // 1 to 6.
  uint8_t Face() const { return FFace; }
  void SetFace(uint8_t face);
  uint32_t PipColor() const { return FPipColor; }
  double FaceOpacity() const { return FOpacity; }
  // The die's colours, set together.
  void SetColors(uint32_t fill, double opacity, uint32_t pips);
  // The pip centres of `face` on the unit square.
  static std::vector<std::pair<double, double>> PipCentres(uint8_t face);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint8_t FFace = 1;
  uint32_t FPipColor = 0;
  double FOpacity = 1;
};
