/*
 * Builds a page that tells the user the account was created and urges saving the private key. The
 * constructor does all the work, stacking texts and a picture above two buttons. Each button's
 * click goes straight to a UI call that shows another screen, and the form keeps no account data
 * of its own.
 */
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
  // Without margins here the rectangle fills the whole window; the page's visible margins come
  // from the inner column.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(main);
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(20, 40, 20, 20);
  column->setSpacing(12);
  CongratsLabel = AddTextLabel(column, TUIText::CongratulationsNoMark, kTypeDisplay, kHeadline);
  SuccessLabel1 = AddTextLabel(column, TUIText::AccountCreatedSuccessfully, kTypeTitle, kHeadline);
  AddHeroPicture(column, "Image1");
  lblDearUser = AddTextLabel(column, TUIText::DearUser, kTypeBody, kSecondary);
  lblRemember = AddTextLabel(column, TUIText::Remember, kTypeBody, kSecondary);
  lblIfYouPrivate = AddTextLabel(column, TUIText::OwnKeyOwnCryptocurrency, kTypeBody, kSecondary);
  SuccessLabel2 = AddTextLabel(column, TUIText::RecommendSavePrivateKey, kTypeBody, kSecondary);
  // Takes the spare height, which keeps both buttons at the bottom edge.
  column->addStretch();
  SetTextWeightMediumAll({CongratsLabel, SuccessLabel1});
  CreateAccRectangle =
      MakeTextButton(QString::fromStdString(GetUIText(TUIText::ExportPrivateKey)), kAccent, kWhite);
  // UI() is looked up at the click, so the form stores no pointer to it.
  CreateAccRectangle->OnClick = [] { UI().ShowExportPrivateKey(); };
  column->addWidget(CreateAccRectangle);
  rctnglBackGrayButton =
      MakeTextButton(QString::fromStdString(GetUIText(TUIText::ButtonSkip)), kSecondaryFill, kAccent);
  rctnglBackGrayButton->OnClick = [] { UI().ShowSelectAccount(); };
  column->addWidget(rctnglBackGrayButton);
}

void RegisterAccountCongratulationScreen() {
  RegisterScreen(TScreenSlot::AccountCongratulation, [] { return new TAccountCongratulationForm; });
}
