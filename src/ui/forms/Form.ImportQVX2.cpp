#include "Form.ImportQVX2.h"

#include <QHideEvent>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.ScrollBox.h"

TImportQVX2Form::TImportQVX2Form() : Page(MakeImportQVXPage(this, true)) {
  QVBoxLayout* rows = Page.Rows;
  EnterLabel = AddTextLabel(rows, TUIText::Authorization, kTypeDisplay, kHeadline);
  Label2 = AddTextLabel(rows, TUIText::ImportQVXStart, kTypeBody, kSecondary);
  AccNameEdit = new QLineEdit;
  SetPrompt(AccNameEdit, UIText(TUIText::AccountName));
  AccNameEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  QFont font = AccNameEdit->font();
  SetFontSize(font, kTypeButton);
  AccNameEdit->setFont(font);
  ApplyAppStyle(AccNameEdit, "RegistrationEditStyle");
  rows->addWidget(AccNameEdit);
  PasswordEdit = MakePasswordEdit(UIText(TUIText::YourPassword));
  ApplyAppStyle(PasswordEdit, "RegistrationEditStyle");
  rows->addWidget(PasswordEdit);
  rows->addSpacing(16);
  CreateAccRectangle = new TWaitButton(UIText(TUIText::Authorization));
  CreateAccRectangle->OnClick = [this] { GuardedCall([this] { CreateAccRectangleClick(); }); };
  rows->addWidget(CreateAccRectangle);
  Label3 = AddLinkButton(rows, TUIText::ForgotYourPassword, [] { UI().ShowUnderConstruction(); });
  KeyboardLayout = AddKeyboardSpace(this, Page, Label3);
  KeyboardLayout->Animation.OnFinish = [this] {
    if (QWidget* focused = focusWidget())
      ScrollBoxScrollTo(Page.ScrollBox, 0, focused->mapTo(Page.ScrollBox->widget(), QPoint(0, 0)).y(), true);
  };
  SetTextWeightMediumAll({EnterLabel, CreateAccRectangle->Label});
  OnShow = [this] { ShowWait(false); };
}

void TImportQVX2Form::ShowWait(bool wait) { ShowPageWait(Page, CreateAccRectangle, wait); }

void TImportQVX2Form::CreateAccRectangleClick() {
  ClearFormFocus(this);
  AppCore().ImportTokenAuth(AccNameEdit->text().toStdString(), PasswordEdit->text().toStdString(), "");
  ShowWait(true);
}

void TImportQVX2Form::hideEvent(QHideEvent* event) {
  TForm::hideEvent(event);
  // A minimised window keeps what was typed; leaving the screen drops the password.
  if (!event->spontaneous()) PasswordEdit->clear();
}

void RegisterImportQVX2Screen() {
  RegisterScreen(TScreenSlot::ImportQVX2, [] { return new TImportQVX2Form; });
}
