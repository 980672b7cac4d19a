#pragma once
// The title bar of a drawer: a centred title and a close button on the left.
// It has no behaviour of its own; the owner sets the title and what the
// button does.

#include <QLabel>

#include "Frame.ToolButton.h"

class TClosedBarFrame : public QWidget {
 public:
  static constexpr int kHeight = 40;
  explicit TClosedBarFrame(QWidget* parent = nullptr);

  QLabel* ActionNameLabel;
  TToolButton* BackButton;
  // The title in a column of its own between the close button and as much
  // room on the right, never under the button.
  void SetTitleColumn(bool value);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool FTitleColumn = false;
};
