#include "Form.ImportQVX2fa.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.ScrollBox.h"

namespace {

constexpr int kReturnKey = 13;
constexpr int kCodeAreaHeight = 120;

}  // namespace

TImportQVX2faForm::TImportQVX2faForm() : Page(MakeImportQVXPage(this, true)) {
  QVBoxLayout* rows = Page.Rows;
  EnterLabel = AddTextLabel(rows, TUIText::Enter2FACode, kTypeDisplay, kHeadline);
  Label2 = AddTextLabel(rows, TUIText::TwoFactorAuthenticationEnabled, kTypeBody, kSecondary);
  Layout1 = new QWidget;
  Layout1->setMinimumHeight(kCodeAreaHeight);
  Layout1->installEventFilter(this);
  auto* codeArea = new QVBoxLayout(Layout1);
  codeArea->setContentsMargins(0, 0, 0, 0);
  TwoFactorCodeEdit = new QLineEdit;
  TwoFactorCodeEdit->setFixedWidth(kCodeWidth);
  NameAfter(TwoFactorCodeEdit, EnterLabel);
  TwoFactorCodeEdit->setAlignment(Qt::AlignCenter);
  TwoFactorCodeEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  QFont font = TwoFactorCodeEdit->font();
  SetFontSize(font, kTypeButton);
  TwoFactorCodeEdit->setFont(font);
  ApplyAppStyle(TwoFactorCodeEdit, "RegistrationEditStyle");
  TwoFactorCodeEdit->installEventFilter(this);
  codeArea->addWidget(TwoFactorCodeEdit, 0, Qt::AlignHCenter | Qt::AlignTop);
  rows->addWidget(Layout1);
  CreateAccRectangle = new TWaitButton(UIText(TUIText::Authentication));
  CreateAccRectangle->OnClick = [this] { GuardedCall([this] { CreateAccRectangleClick(); }); };
  rows->addWidget(CreateAccRectangle);
  Label3 = AddLinkButton(rows, TUIText::ButtonCancel, [] { UI().Cancel(); });
  KeyboardLayout = AddKeyboardSpace(this, Page, Label3);
  SetTextWeightMediumAll({EnterLabel, CreateAccRectangle->Label});
  OnShow = [this] { ShowWait(false); };
}

void TImportQVX2faForm::ShowWait(bool wait) { ShowPageWait(Page, CreateAccRectangle, wait); }

void TImportQVX2faForm::CreateAccRectangleClick() {
  AppCore().ImportTokenAuth2fa(TwoFactorCodeEdit->text().toStdString());
  ShowWait(true);
}

void TImportQVX2faForm::TwoFactorCodeEditKeyDown(int key) {
  if (key == kReturnKey) CreateAccRectangle->Click();
}

bool TImportQVX2faForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Layout1 && event->type() == QEvent::Resize) {
    Layout1->layout()->setContentsMargins(0, static_cast<int>(std::lround(0.2 * Layout1->height())), 0, 0);
  } else if (watched == TwoFactorCodeEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TwoFactorCodeEditKeyDown(kReturnKey);
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}

void TImportQVX2faForm::hideEvent(QHideEvent* event) {
  TForm::hideEvent(event);
  if (!event->spontaneous()) TwoFactorCodeEdit->clear();
}

void RegisterImportQVX2faScreen() {
  RegisterScreen(TScreenSlot::ImportQVX2fa, [] { return new TImportQVX2faForm; });
}
