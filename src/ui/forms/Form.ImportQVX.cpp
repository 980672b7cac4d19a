#include "Form.ImportQVX.h"

#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"

TImportQVXForm::TImportQVXForm() : Page(MakeImportQVXPage(this, false)) {
  QVBoxLayout* rows = Page.Rows;
  Label2 = AddTextLabel(rows, TUIText::ImportTokens, kTypeBody, kSecondary);
  TextLabel1 = AddTextLabel(rows, TUIText::VerifyQVXRights, kTypeDisplay, kHeadline);
  TextLabel2 = AddTextLabel(rows, TUIText::ImportQVXInitiateTransfer, kTypeBody, kSecondary);
  auto* picture = new TImagePanel(nullptr, "logo_import");
  picture->setFixedHeight(160);
  rows->addWidget(picture);
  rows->addStretch();
  CreateAccRectangle = new TClickRectangle;
  CreateAccButtonLabel = SetUpTextButton(CreateAccRectangle, UIText(TUIText::GoToImport), kWhite, kAccent);
  CreateAccRectangle->StrokeColor = kStroke;
  CreateAccRectangle->OnClick = [] { UI().ShowImportQVX2(); };
  rows->addWidget(CreateAccRectangle);
  Label1 = AddLinkButton(rows, TUIText::ButtonCancel, [] { UI().Backward(); });
  SetTextWeightMediumAll({TextLabel1, CreateAccButtonLabel});
}

void RegisterImportQVXScreen() {
  RegisterScreen(TScreenSlot::ImportQVX, [] { return new TImportQVXForm; });
}
