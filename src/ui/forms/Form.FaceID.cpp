#include "Form.FaceID.h"

#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"

TFaceIDForm::TFaceIDForm() {
  setWindowTitle("Zentalor");
  resize(TBaseForm::kWidth, TBaseForm::kHeight);
  auto* page = new TRectangle(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(20, 60, 20, 20);
  column->setSpacing(12);
  AddHeroPicture(column, "FaceIDImage", 120);
  Label2 = AddTextLabel(column, TUIText::UseFaceIDAccess, kTypeBody, kHeadline);
  Label3 = AddTextLabel(column, TUIText::UseFaceIDForFasterAccess, kTypeSmall, kSecondary);
  column->addStretch();
  CreateAccRectangle = new TClickRectangle;
  CreateAccButtonLabel = SetUpTextButton(
      CreateAccRectangle, QString::fromStdString(GetUIText(TUIText::UseFaceID)), kAccent, kWhite);
  CreateAccRectangle->OnClick = [] { UI().ShowUnderConstruction(); };
  column->addWidget(CreateAccRectangle);
  Label1 = AddTextLabel(column, TUIText::ButtonSkip, kTypeSmall, kSecondary);
  for (QLabel* label : {Label2, Label3, Label1}) label->setAlignment(Qt::AlignCenter);
}

void RegisterFaceIDScreen() {
  RegisterScreen(TScreenSlot::FaceID, [] { return new TFaceIDForm; });
}
