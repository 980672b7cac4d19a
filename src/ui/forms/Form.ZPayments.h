#pragma once
// The introduction to payment requests, shown from the payments tile until
// the request list exists: the pay logo, three lines on what the requests
// are, "Start Zentalor Pay" (opens the list) and "Cancel" (back). It is kept
// off the navigation stack.

#include <QLabel>

#include "Frame.UpdateVersion.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.Path.h"
#include "UI.Screens.h"

class TZPaymentsForm : public TBaseForm, public IZPaymentsForm {
 public:
  static constexpr uint32_t kCancelColor = kCancelButton;
  TZPaymentsForm();

  TScrollBox* MainRectangle;
  TPath* ZPLogoPath;
  QWidget* ZPayInfoLayout;
  QLabel* ZPayHeadLabel;
  QLabel* ZPayLabel1;
  QLabel* ZPayLabel2;
  TClickRectangle* StartZPayRectangle;
  QLabel* StartZPayLabel;
  TClickRectangle* CancelRectangle;
  QLabel* CancelLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

void RegisterZPaymentsScreen();
