#pragma once
// The two-factor code panel: the authenticator's name, "Enter 6-digit code",
// six one-character fields in square cells and the confirm button. The code
// is not read.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <array>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TTwoFA : public QWidget {
 public:
  explicit TTwoFA(QWidget* parent = nullptr);

  TImagePanel* imgGoogle;
  QLabel* lblGoogleAuth;
  QLabel* lblCode;
  QWidget* rctnglBackSixLines;
  QGridLayout* grdlyt1;
  std::array<QLineEdit*, 6> Edits;
  TClickRectangle* Rectangle5;
  QLabel* Label2;
  QWidget* Layout1;

  // The cells are square: (width of the six lines - 20) / 6 each.
  void FrameResize();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
