#include "Form.AccountRegistration.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Frame.PinnedBar.h"
#include "Lib.Folders.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"

namespace {

constexpr int kRegistrationKeyboardGap = 30;

}  // namespace

TAccountRegistrationForm::TAccountRegistrationForm() {
  OnOpenURL = [](const std::string& url) { OpenURL(url); };
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = new TNavigationTextBarFrame;
  NavigationBar->setFixedHeight(TNavigationTextBarFrame::kHeight);
  NavigationBar->ActionButton->OnClick = [] { UI().ShowUnderConstruction(); };
  column->addWidget(NavigationBar);

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both, {20, 0, 20, 0});

  CreateAccHeaderLabel = AddTextLabel(rows, TUIText::ButtonCreate, kTypeDisplay, kHeadlineDark);
  CreateAccTextLabel = AddTextLabel(rows, TUIText::CreateUsernameAndPassword, kTypeBody, kSecondary);
  DataRectangle = new TRectangle;
  DataRectangle->XRadius = DataRectangle->YRadius = kBlockRadius;
  auto* data = new QVBoxLayout(DataRectangle);
  // Close enough that the card, the agreement and its link included, ends
  // above the pinned button in both languages under the network's banner.
  data->setContentsMargins(20, kSpaceLarge, 20, kSpaceLarge);
  data->setSpacing(6);
  AccountNameLabel = AddTextLabel(data, TUIText::AccountName, kTypeBody, kSecondary);
  AccNameEdit = new QLineEdit;
  SetPrompt(AccNameEdit, UIText(TUIText::LoginExample));
  AccNameEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  QFont font = AccNameEdit->font();
  SetFontSize(font, kTypeButton);
  AccNameEdit->setFont(font);
  ApplyAppStyle(AccNameEdit, "UEditStyle");
  KeepPromptWhole(AccNameEdit);
  data->addWidget(AccNameEdit);
  PasswordLabel = AddTextLabel(data, TUIText::YourPassword, kTypeBody, kSecondary);
  PasswordEdit = MakePasswordEdit(UIText(TUIText::EnterYourPassword));
  data->addWidget(PasswordEdit);
  RepeatPasswordLabel = AddTextLabel(data, TUIText::RepeatYourPassword, kTypeBody, kSecondary);
  RepeatPasswordEdit = MakePasswordEdit(UIText(TUIText::ConfirmYourPassword));
  data->addWidget(RepeatPasswordEdit);
  for (QLineEdit* edit : {PasswordEdit, RepeatPasswordEdit}) KeepPromptWhole(edit);
  IAgreeLayout = new QWidget;
  auto* agree = new QHBoxLayout(IAgreeLayout);
  agree->setContentsMargins(0, 8, 0, 0);
  IAgreeBox = new QCheckBox;
  ApplyAppStyle(IAgreeBox, "CheckBoxStyle");
  agree->addWidget(IAgreeBox, 0, Qt::AlignTop);
  TextFrame = new TTextFrame;
  TextFrame->SetLinkText(UIText(TUIText::ConfirmReadConditionsLinked), kAccent);
  TextFrame->FLinkProc = [this](const QString& link) {
    if (OnOpenURL) OnOpenURL(link.toStdString());
  };
  agree->addWidget(TextFrame, 1);
  NameAfter(IAgreeBox, TextFrame);
  data->addWidget(IAgreeLayout);
  rows->addWidget(DataRectangle);

  CreateAccRectangle = new TWaitButton(UIText(TUIText::ButtonCreate));
  // A refusal goes to the core's handler here, not up through the event.
  CreateAccRectangle->OnClick = [this] { GuardedCall([this] { CreateAccRectangleClick(); }); };
  AddPinnedBar(column, CreateAccRectangle);
  BottomLayout = new TKeyboardSpacer(kRegistrationKeyboardGap);
  BottomLayout->Animation.OnFinish = [this] { ShowKeyboardAnimationFinish(); };
  rows->addWidget(BottomLayout);
  rows->addStretch();
  SetTextWeightMediumAll({CreateAccHeaderLabel, CreateAccRectangle->Label});

  OnShow = [this] {
    ClearFormFocus(this);
    ShowWait(false);
  };
  OnVirtualKeyboard(this, [this](bool shown, int height) { FormVirtualKeyboardShown(shown, height); });
}

void TAccountRegistrationForm::ShowWait(bool wait) {
  CreateAccRectangle->ShowWait(wait);
  DataRectangle->setEnabled(!wait);
  ClearFormFocus(this);
}

void TAccountRegistrationForm::CreateAccRectangleClick() {
  ClearFormFocus(this);
  if (!IAgreeBox->isChecked()) return UI().ShowMessage(GetUIText(TUIText::ConfirmAgreementContinue));
  AppCore().DoRegistration(AccNameEdit->text().toStdString(), PasswordEdit->text().toStdString(),
                           RepeatPasswordEdit->text().toStdString(), "");
  ShowWait(true);
}

void TAccountRegistrationForm::FormVirtualKeyboardShown(bool shown, int keyboardHeight) {
  BottomLayout->AnimateTo(shown ? keyboardHeight + kRegistrationKeyboardGap : kRegistrationKeyboardGap);
}

void TAccountRegistrationForm::ShowKeyboardAnimationFinish() {
  ScrollIntoView(focusWidget(), VertScrollBox, QMarginsF(0, 40, 0, BottomLayout->height()), true);
}

void TAccountRegistrationForm::hideEvent(QHideEvent* event) {
  TBaseForm::hideEvent(event);
  // A minimised window keeps what was typed; leaving the screen does not.
  if (event->spontaneous()) return;
  for (QLineEdit* edit : {AccNameEdit, PasswordEdit, RepeatPasswordEdit}) edit->clear();
  IAgreeBox->setChecked(false);
}

void RegisterAccountRegistrationScreen() {
  RegisterScreen(TScreenSlot::AccountRegistration, [] { return new TAccountRegistrationForm; });
}
