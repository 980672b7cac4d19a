#pragma once
// What the panels of the wallet screens' bottom drawer share: a white sheet
// with rounded corners, the drawer's title bar 10 below its top, and under it
// a scroll box whose rows lie on the sheet. The sheet can end below a given
// control, so that the drawer's background shows under a short panel.

#include <QVBoxLayout>

#include "Frame.ClosedBar.h"
#include "UI.BaseForm.h"
#include "UI.Rectangle.h"

// A scroll box without frame and scroll bars over `content`, which is drawn
// without a background of its own (whatever lies under the box shows).
TScrollBox* MakeSheetScrollBox(QWidget* content);

class TDrawerPanel : public TBaseFrame {
 public:
  // `corners`: the rounded corners of the sheet (kSheetRadius).
  TDrawerPanel(QWidget* parent, uint8_t corners);

  TRectangle* MainRectangle;
  TClosedBarFrame* ClosedBar;
  TScrollBox* VertScrollBox;

 protected:
  // The rows of the scroll box, 20 from the sides and the bottom.
  QVBoxLayout* Rows;
  // The sheet ends `below` under `control` (at most at the panel's bottom).
  void EndSheetBelow(QWidget* control, int below = 20);
  void resizeEvent(QResizeEvent* event) override;

 private:
  int FSheetHeight = 0;
};
