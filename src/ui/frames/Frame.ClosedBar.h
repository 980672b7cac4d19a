#pragma once
// The title bar of a drawer: a centred title and a close button on the left.
// The title has a column of its own between the close button's column and
// one as wide on the right (so it stays centred): it never lies under the
// cross, and a long title wraps, the bar growing with it. The bar has no
// behaviour of its own; the owner sets the title and what the button does.

#include <QLabel>

#include "Frame.ToolButton.h"

class TClosedBarFrame : public QWidget {
 public:
  static constexpr int kHeight = 40;
  explicit TClosedBarFrame(QWidget* parent = nullptr);

  QLabel* ActionNameLabel;
  TToolButton* BackButton;
};
