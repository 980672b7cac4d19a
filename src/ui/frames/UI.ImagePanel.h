#pragma once
// A panel that shows the picture of a style name from the resources form,
// scaled into its rectangle (from its finest resolution a larger rectangle
// needs); for a path shape, the shape filled in PathColor
// (white for a name ending in "_white"); nothing when the name is unknown
// (the pictures are artwork delivered with the application).

#include <QWidget>
#include <cstdint>
#include <string>

#include "UI.DesignTokens.h"

class TImagePanel : public QWidget {
 public:
  explicit TImagePanel(QWidget* parent = nullptr, std::string styleLookup = {});
  std::string StyleLookup;
  uint32_t PathColor = kAccent;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintPath();
};
