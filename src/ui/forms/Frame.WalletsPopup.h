#pragma once
// The e-mail notice panel: a picture, the notice, an e-mail line left empty
// and the button.

#include <QLabel>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TWalletsPopup : public QWidget {
 public:
  explicit TWalletsPopup(QWidget* parent = nullptr);

  QWidget* Rectangle1;
  TImagePanel* imgPopup;
  QLabel* lblDescription;
  QLabel* lblMail;
  TClickRectangle* Rectangle5;
  QLabel* Label2;
};
