#pragma once
// The administration page that sets up a new network from its root account:
// one button per set-up request, each sent at once for the logged-in account
// (the core may still ask to confirm a fee) and busy until the requests it sent
// ended, as the line under it tells. A row stops at its first failing call:
// the core's exception handler shows the error. Reached only through the
// core's hidden administration entry.

#include <QPlainTextEdit>
#include <map>

#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TNetworkInitForm : public TBaseForm, public INetworkInitForm {
 public:
  TNetworkInitForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QPlainTextEdit* Memo1;
  // The buttons by their number in the layout ("Button13" is 13).
  TClickRectangle* Button(int number) const { return FButtons.at(number); }
  // The line under a sending button that tells how its last requests went.
  QLabel* Status(int number) const { return FStatuses.at(number); }

  // The click handlers, by button number.
  void Button13Click();
  void Button1Click();
  void AddContractClick(int number);
  void Button3Click();
  void Button11Click();
  void Button12Click();
  void Button14Click();
  void Button15Click();
  // Bound to no control.
  void Rectangle8Click();

 private:
  TClickRectangle* AddButton(class QVBoxLayout* column, int number, const QString& caption,
                             std::function<void()> handler);

  std::map<int, TClickRectangle*> FButtons;
  std::map<int, QLabel*> FStatuses;
};

// Lets the UI core make the form when the administration entry first opens it.
void RegisterNetworkInitScreen();
