#pragma once
// The withdraw panel of the unfinished withdraw form: amount, address with a
// camera button (not available yet), design lines and "Continue". Nothing
// typed here is read.

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TWalletsWithDrawal : public QWidget {
 public:
  explicit TWalletsWithDrawal(QWidget* parent = nullptr);

  QWidget* Rectangle1;
  QLabel* Label17;
  TImagePanel* img1;
  QWidget* rctnglBackEnter;
  QLineEdit* edtEnter;
  QLineEdit* Edit1;
  TClickRectangle* imgPhoto;
  QLabel* lblGet;
  QLabel* lblAmount;
  QLabel* lblConverter;
  QLabel* lblPercent;
  QLabel* lblAttention;
  QLabel* lblDescription;
  TClickRectangle* Rectangle5;
  QLabel* Label2;
  QVBoxLayout* Column;
};
