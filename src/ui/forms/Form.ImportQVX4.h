#pragma once
// The import rules: "I confirm the consent" takes clicks exactly while both
// agreements are ticked, and then asks the core for the import, which answers
// later with the success screen or a refusal; meanwhile the button spins and
// the screen takes no input.

#include <QCheckBox>
#include <QLabel>

#include "Frame.Text.h"
#include "UI.AccountFields.h"
#include "UI.Form.h"
#include "UI.ImportQVXPage.h"
#include "UI.Screens.h"

class TImportQVX4Form : public TForm, public IImportQVX4Form {
 public:
  TImportQVX4Form();

  TImportQVXPage Page;
  QLabel* TextHeaderLabel5;
  QLabel* MainTextLabel7;
  QCheckBox* IAgreeBox1;
  QLabel* IAgreeLabel1;
  QCheckBox* IAgreeBox2;
  TTextFrame* TextFrame1;
  TWaitButton* StartWorkRectangle;
  TClickRectangle* Label3;

  // IScreenWait
  void ShowWait(bool wait) override;

  void StartWorkLabelClick();

 private:
  void UpdateStartWork();
};

void RegisterImportQVX4Screen();
