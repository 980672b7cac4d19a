#include "Form.ContractCreate.h"

#include <QVBoxLayout>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.PromptFit.h"
#include "UI.SendingButton.h"

namespace {

QLineEdit* CreateEdit(QBoxLayout* rows, TUIText promptText) {
  auto* edit = new QLineEdit;
  edit->setFixedHeight(44);
  edit->setMaxLength(TContractCreateForm::kMaxLength);
  SetPrompt(edit, UIText(promptText));
  ApplyAppStyle(edit, "UEditStyle");
  FitPromptToField(edit, kTypeCaption);
  rows->addWidget(edit);
  return edit;
}

}  // namespace

TContractCreateForm::TContractCreateForm() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = AddActionsBar(column, "logo_pay");
  QVBoxLayout* rows = nullptr;
  ScrollContent = AddControlledScrollBox(this, column, rows, TPageScroll::Vertical,
                                         {kScreenMargin, 4, kScreenMargin, kScreenMargin});
  rows->setSpacing(6);

  TitleLabel = AddWrappedLabel(rows, UIText(TUIText::CreatePaymentContract), kTypeHeadline, kHeadline);
  SetTextWeightMedium(TitleLabel);
  rows->addSpacing(8);
  AddWrappedLabel(rows, UIText(TUIText::VendorName), kTypeBody, kHeadline);
  VendorEdit = CreateEdit(rows, TUIText::EnterUniqueVendorName);
  VendorPromptLabel = AddWrappedLabel(rows, UIText(TUIText::VendorNameInInvoices), kTypeCaption, kSecondary);
  rows->addSpacing(8);
  AddWrappedLabel(rows, UIText(TUIText::ContractSystemName), kTypeBody, kHeadline);
  NameEdit = CreateEdit(rows, TUIText::EnterUniqueContractName);
  NamePromptLabel = AddWrappedLabel(rows, UIText(TUIText::ContractNameInRequests), kTypeCaption, kSecondary);
  rows->addSpacing(8);
  CostRectangle = new TRectangle;
  CostRectangle->FillColor = kCostPanel;
  CostRectangle->XRadius = CostRectangle->YRadius = kButtonRadius;
  auto* cost = new QVBoxLayout(CostRectangle);
  cost->setContentsMargins(16, 12, 16, 12);
  CostLabel = AddWrappedLabel(cost, UIText(TUIText::PaymentContractCost), kTypeSmall, kCostText);
  rows->addWidget(CostRectangle);
  rows->addStretch();
  CreateButton = MakeTextButton(UIText(TUIText::CreateContract), kAccent, kWhite);
  CreateButton->OnClick = [this] { GuardedCall([this] { CreateButtonClick(); }); };
  rows->addWidget(CreateButton);
  CreateStatus = MakeSendingStatus();
  rows->addWidget(CreateStatus);
  KeyboardLayout = new TKeyboardSpacer(kKeyboardGap);
  ShowKeyboardAnimation = &KeyboardLayout->Animation;
  ShowKeyboardAnimation->OnFinish = [this] { ShowKeyboardAnimationFinish(); };
  rows->addWidget(KeyboardLayout);
  OnVirtualKeyboardBounds(
      this, [this](bool shown, const QRectF& bounds) { FormVirtualKeyboardShown(shown, bounds); });
}

void TContractCreateForm::FormVirtualKeyboardShown(bool keyboardVisible, const QRectF& bounds) {
  KeyboardLayout->AnimateTo(keyboardVisible ? static_cast<int>(bounds.height()) + kKeyboardGap
                                            : kKeyboardGap);
}

void TContractCreateForm::ShowKeyboardAnimationFinish() {
  ScrollIntoViewLaidOut(focusWidget(), ScrollContent, QMarginsF(0, 70, 0, KeyboardLayout->height()));
}

void TContractCreateForm::UpdateContracts() { NavigationBar->DoBack(); }

void TContractCreateForm::CreateButtonClick() {
  // The core checks both names; a refusal is shown and the texts stay.
  SendFromButton(CreateButton, CreateStatus, [this] {
    AppCore().DoAddPaymentContract(VendorEdit->text().toStdString(), NameEdit->text().toStdString(), "");
  });
}

void RegisterContractCreateScreen() {
  RegisterScreen(TScreenSlot::ContractCreate, [] { return new TContractCreateForm; });
}
