/*
 * Builds the success page as one column: two texts, a text with a link, then a stretch that pushes
 * the button to the bottom. The button's click hands control to the core's Cancel. The form keeps
 * no state of its own, and the registered factory makes a new one at each call.
 */
#include "Form.ImportQVX5.h"

#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TImportQVX5Form::TImportQVX5Form() : Page(MakeImportQVXPage(this, false)) {
  QVBoxLayout* rows = Page.Rows;
  CongratsLabel = AddTextLabel(rows, TUIText::Congratulations, kTypeDisplay, kHeadline);
  SuccessLabel1 = AddTextLabel(rows, TUIText::TokensImportedAwaitConfirmation, kTypeBody, kSecondary);
  TextFrame1 = MakeLinkText(TUIText::TransactionStatusInAccountLinked);
  rows->addWidget(TextFrame1);
  rows->addStretch();
  CreateAccRectangle = new TClickRectangle;
  CreateAccButtonLabel =
      SetUpTextButton(CreateAccRectangle, UIText(TUIText::ButtonContinue), kAccent, kWhite);
  CreateAccRectangle->OnClick = [] { UI().Cancel(); };
  rows->addWidget(CreateAccRectangle);
  SetTextWeightMediumAll({CongratsLabel, CreateAccButtonLabel});
}

void RegisterImportQVX5Screen() {
  RegisterScreen(TScreenSlot::ImportQVX5, [] { return new TImportQVX5Form; });
}
