#pragma once
// A wallet row of the withdraw list: "MyWallet", the ticker and the coin's
// picture. The amount is not shown.

#include <QLabel>
#include <string>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TWidgetItem2Frame : public TClickRectangle {
 public:
  static constexpr int kHeight = 64;
  explicit TWidgetItem2Frame(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  TImagePanel* Image1;
  TImagePanel* imgBack;
  TImagePanel* ImageInCircle;
  QWidget* Rectangle1;
  std::string FSymbol;

  void SetAmount(const std::string& symbol, long double amount);
};
