#pragma once
// The notice that the application has ended its work. Nothing shows it.

#include <QLabel>

#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TTerminatedForm : public TBaseForm, public IShowFormHandler, public ITerminatedForm {
 public:
  TTerminatedForm();

  TScrollBox* VertScrollBox;
  QLabel* TerminatedLabel;

  // IShowFormHandler
  void SetHeaderOffset(float offset, float bandHeight) override;
  void SetNetworkColors(uint32_t fillColor, uint32_t textColor) override;
};

void RegisterTerminatedScreen();
