#include "Form.AccountCongratulation.h"

#include <QVBoxLayout>

#include "Forms.Palette.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"

TAccountCongratulationForm::TAccountCongratulationForm() {
  setWindowTitle("Zentalor");
  resize(TBaseForm::kWidth, TBaseForm::kHeight);
  auto* main = new TRectangle(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(main);
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(20, 40, 20, 20);
  column->setSpacing(12);
  CongratsLabel = AddTextLabel(column, 434, kTypeDisplay, kHeadline);
  SuccessLabel1 = AddTextLabel(column, 44, kTypeTitle, kHeadline);
  AddHeroPicture(column, "Image1");
  lblDearUser = AddTextLabel(column, 414, kTypeBody, kSecondary);
  lblRemember = AddTextLabel(column, 415, kTypeBody, kSecondary);
  lblIfYouPrivate = AddTextLabel(column, 416, kTypeBody, kSecondary);
  SuccessLabel2 = AddTextLabel(column, 45, kTypeBody, kSecondary);
  column->addStretch();
  SetTextWeightMediumAll({CongratsLabel, SuccessLabel1});
  CreateAccRectangle = MakeTextButton(QString::fromStdString(GetUIText(435)), kAccent, kWhite);
  CreateAccRectangle->OnClick = [] { UI().ShowExportPrivateKey(); };
  column->addWidget(CreateAccRectangle);
  rctnglBackGrayButton = MakeTextButton(QString::fromStdString(GetUIText(47)), kSecondaryFill, kAccent);
  rctnglBackGrayButton->OnClick = [] { UI().ShowSelectAccount(); };
  column->addWidget(rctnglBackGrayButton);
}

void RegisterAccountCongratulationScreen() {
  RegisterScreen(TScreenSlot::AccountCongratulation, [] { return new TAccountCongratulationForm; });
}
