#include "Form.AccountAuthorization.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

constexpr int kKeyboardGap = 20;
constexpr int kButtonTopMargin = 20;
constexpr int kEnterKey = 13;

}  // namespace

TAccountAuthorizationForm::TAccountAuthorizationForm() {
  QVBoxLayout* column = MakeFormPage(this);
  resize(kWidth, 635);
  NavigationBar = AddCaptionBar(column, {});

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both, {20, 0, 20, 0});
  VertScrollBox->viewport()->installEventFilter(this);

  EnterPassHeaderLabel = AddTextLabel(rows, TUIText::ButtonLogIn, kTypeDisplay, kHeadline);
  CurrentAccountLabel = AddTextLabel(rows, TUIText::CurrentAccount, kTypeTitle, kHeadline);
  EnterPassLabel = AddTextLabel(rows, TUIText::EnterPasswordOfCurrentAccount, kTypeBody, kSecondary);
  AccountRectangle = new TRectangle;
  AccountRectangle->XRadius = AccountRectangle->YRadius = kAccountCardRadius;
  AccountRectangle->FillColor = kLightPanel;
  auto* card = new QVBoxLayout(AccountRectangle);
  card->setContentsMargins(0, 12, 0, 20);
  AccountFrame = new TAccItemFrame;
  AccountFrame->setFixedHeight(TAccItemFrame::kHeight);
  AccountFrame->LogInRectangle->hide();
  AccountFrame->MainRectangle->Corners = kCornerTopLeft | kCornerTopRight;
  AccountFrame->Line1->hide();
  AccountFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
  // An empty row is a blank box: it shows with its account.
  AccountFrame->hide();
  card->addWidget(AccountFrame);
  PasswordLabel = AddTextLabel(card, TUIText::EnterYourPassword, kTypeBody, kSecondary);
  PasswordLabel->setContentsMargins(12, 8, 12, 0);
  PasswordEdit = MakePasswordEdit(UIText(TUIText::EnterYourPassword));
  PasswordEdit->installEventFilter(this);
  auto* field = new QVBoxLayout;
  field->setContentsMargins(12, 0, 12, 0);
  field->addWidget(PasswordEdit);
  card->addLayout(field);
  rows->addWidget(AccountRectangle);

  BottomLayout = new QWidget;
  auto* bottom = new QVBoxLayout(BottomLayout);
  bottom->setContentsMargins(0, kButtonTopMargin, 0, 0);
  bottom->addStretch();
  EnterRectangle = new TWaitButton(UIText(TUIText::ButtonLogIn));
  // A refusal goes to the core's handler here, not up through the event.
  EnterRectangle->OnClick = [this] { GuardedCall([this] { EnterRectangleClick(); }); };
  bottom->addWidget(EnterRectangle);
  rows->addWidget(BottomLayout);
  KeyboardLayout = new TKeyboardSpacer(kKeyboardGap);
  KeyboardLayout->Animation.OnProcess = [this] { VertScrollBoxCalcContentBounds(); };
  KeyboardLayout->Animation.OnFinish = [this] {
    VertScrollBoxCalcContentBounds();
    ShowKeyboardAnimationFinish();
  };
  rows->addWidget(KeyboardLayout);
  rows->addStretch();
  SetTextWeightMediumAll({EnterPassHeaderLabel, CurrentAccountLabel, EnterRectangle->Label});

  OnShow = [this] { FormShow(); };
  OnVirtualKeyboard(this, [this](bool shown, int height) { OnVirtualKeyboardChange(shown, height); });
}

void TAccountAuthorizationForm::SetAccount(const std::string& accountName) {
  AccountFrame->SetAccount(accountName);
  AccountFrame->setVisible(!accountName.empty());
  // The row's room comes from the button's: the card first takes its new height.
  AccountRectangle->layout()->activate();
  VertScrollBoxCalcContentBounds();
}

void TAccountAuthorizationForm::ShowWait(bool wait) {
  EnterRectangle->ShowWait(wait);
  VertScrollBox->setEnabled(!wait);
}

void TAccountAuthorizationForm::EnterRectangleClick() {
  // A refusal inside the call leaves before the wait, with the text kept.
  AppCore().DoSignInto(AccountFrame->FEmail, PasswordEdit->text().toStdString());
  ShowWait(true);
  PasswordEdit->clear();
}

void TAccountAuthorizationForm::PasswordEditKeyDown(int key) {
  if (key != kEnterKey) return;
  AppCore().DoSignInto(AccountFrame->FEmail, PasswordEdit->text().toStdString());
  ShowWait(true);
}

void TAccountAuthorizationForm::FormShow() {
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
  ShowWait(false);
  PasswordEdit->clear();
}

void TAccountAuthorizationForm::OnVirtualKeyboardChange(bool shown, int keyboardHeight) {
  KeyboardLayout->AnimateTo(shown ? keyboardHeight + kKeyboardGap : kKeyboardGap);
}

void TAccountAuthorizationForm::ShowKeyboardAnimationFinish() {
  ScrollIntoView(focusWidget(), VertScrollBox, QMarginsF(0, 40, 0, KeyboardLayout->height() + 120), true);
}

void TAccountAuthorizationForm::VertScrollBoxCalcContentBounds() {
  VertScrollBox->widget()->layout()->activate();
  // The button at the bottom of the window when there is room, else right
  // above the keyboard's spacer. What the rest of the page takes is its
  // content's height less the button's layout, spacing and margins included.
  const int rest = VertScrollBox->widget()->layout()->sizeHint().height() - BottomLayout->height();
  const int room = VertScrollBox->viewport()->height() - rest;
  BottomLayout->setFixedHeight(std::max(EnterRectangle->height() + kButtonTopMargin, room));
}

bool TAccountAuthorizationForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VertScrollBox->viewport() && event->type() == QEvent::Resize) {
    VertScrollBoxCalcContentBounds();
  } else if (watched == PasswordEdit && event->type() == QEvent::KeyPress && PasswordEdit->isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GuardedCall([this] { PasswordEditKeyDown(kEnterKey); });
      return true;
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void TAccountAuthorizationForm::hideEvent(QHideEvent* event) {
  TBaseForm::hideEvent(event);
  // A minimised window keeps what was typed; a screen left behind, after the
  // log-in or abandoned, holds no password.
  if (!event->spontaneous()) PasswordEdit->clear();
}

void RegisterAccountAuthorizationScreen() {
  RegisterScreen(TScreenSlot::AccountAuthorization, [] { return new TAccountAuthorizationForm; });
}
