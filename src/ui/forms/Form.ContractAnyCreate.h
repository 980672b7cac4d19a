#pragma once
// Registers a contract on the chain under a URI and a name for an owner
// account; its defaults describe the marketplace contract of a test market.
// The core checks the request (the Contract contract takes it only from the
// administrator account) and sends it; the screen stays open with its input,
// and the line under Create tells how the request ended.

#include <QLabel>
#include <QLineEdit>

#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TContractAnyCreateForm : public TBaseForm, public IContractAnyCreateForm {
 public:
  static constexpr char kDefaultURI[] = "system://marketplace/test-market";
  TContractAnyCreateForm();

  // Back goes IUI.Backward; the menu button is not yet available.
  TNavigationTextBarFrame* UpperLayout;
  TScrollBox* VertScrollBox;
  QLabel* AssetLabel;
  QLabel* ShortNameLabel;
  QLineEdit* ShortNameEdit;
  QLabel* NameLabel;
  QLineEdit* NameEdit;
  QLabel* Label1;
  QLineEdit* Edit1;
  TClickRectangle* EnterRectangle;
  QLabel* EnterLabel;
  // How the last registration sent went.
  QLabel* EnterStatus;

  // Reads the owner as a whole number (a conversion error before anything is
  // sent) and asks the core to register the contract.
  void EnterRectangleClick();

 protected:
  void hideEvent(QHideEvent* event) override;
};

void RegisterContractAnyCreateScreen();
