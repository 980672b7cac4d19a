#pragma once
// The two steps of a pass phrase: page 1 shows the words, page 2 asks for them
// in order. It holds no phrase: its words are the layout's placeholders. The
// pages cross-fade in 0.5 s; Back (or the back key) returns from page 2 to
// page 1 and closes the screen from page 1.

#include <QLabel>

#include "Frame.UpdateVersion.h"
#include "UI.Form.h"
#include "UI.Path.h"
#include "UI.Screens.h"
#include "UI.ValueAnimation.h"

class TSecretPhraseForm : public TForm, public ISecretPhraseForm {
 public:
  static constexpr double kFadeDuration = 0.5;
  static constexpr int kWordCount = 15;
  TSecretPhraseForm();

  TFadeWidget* MainRectangle;
  QLabel* CreateAccHeaderLabel;
  QLabel* Label2;
  QLabel* Label1;
  QLabel* Label3;
  QLabel* Label4;
  TClickRectangle* CreateAccRectangle;
  QLabel* ScanQRButtonLabel;
  TFadeWidget* Rectangle1;
  TClickRectangle* VertScrollBox1;
  QLabel* Label7;
  QLabel* Label9;
  QLabel* Label8;
  QLabel* Label12;
  TClickRectangle* Rectangle2;
  QLabel* Label6;
  TClickRectangle* Rectangle8;
  TPath* Image1;
  QLabel* Label5;
  TValueAnimation Hide1stStageAnimation;
  TValueAnimation Show1stStageAnimation;
  TValueAnimation Hide2ndStageAnimation;
  TValueAnimation Show2ndStageAnimation;

  void ScanQRButtonLabelClick();
  void Label5Click();
  void Label6Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The network's band takes the form's top margin: the pages follow it.
  void changeEvent(QEvent* event) override;
};

void RegisterSecretPhraseScreen();
