#pragma once
// The offer to use Face ID: a static page. Its button says the function is
// not available yet; "Skip" does nothing.

#include <QLabel>

#include "Frame.UpdateVersion.h"
#include "UI.Form.h"
#include "UI.Screens.h"

class TFaceIDForm : public TForm, public IFaceIDForm {
 public:
  TFaceIDForm();

  QLabel* Label2;
  QLabel* Label3;
  TClickRectangle* CreateAccRectangle;
  QLabel* CreateAccButtonLabel;
  QLabel* Label1;
};

void RegisterFaceIDScreen();
