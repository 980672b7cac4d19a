#pragma once
// The first step of making an NFT: a single token or a collection of
// copies. Each panel dims while pressed. Never recorded in the back history.
// Main thread only.

#include <QLabel>

#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.ValueAnimation.h"

class TNftTypeForm : public TBaseForm, public INftTypeForm {
 public:
  static constexpr double kPressedOpacity = 0.8;
  static constexpr double kFadeDuration = 0.2;
  TNftTypeForm();

  QLabel* lbNftName;
  // The panels are cards with the type's picture and caption.
  TClickRectangle* Panel1;
  // The kinds' pictures, drawn: one picture card, and a stack of them.
  QWidget* Image1;
  QLabel* Label1;
  TClickRectangle* Panel2;
  QWidget* Image2;
  QLabel* Label2;
  TValueAnimation FloatAnimation1;
  TValueAnimation FloatAnimation2;

  void Panel1Click();
  void Panel2Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

void RegisterNftTypeScreen();
