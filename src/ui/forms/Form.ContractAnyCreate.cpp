#include "Form.ContractAnyCreate.h"

#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.SendingButton.h"

namespace {

constexpr char kDefaultName[] = "Zentalor NFT";

// A caption and its edit (style "UEditStyle", font 18), added to `rows`; the
// return key ends the editing.
QLineEdit* AddField(QBoxLayout* rows, TUIText captionText, QLabel*& caption) {
  caption = AddWrappedLabel(rows, UIText(captionText), kTypeBody, kHeadline);
  auto* edit = new QLineEdit;
  edit->setFixedHeight(44);
  SetWidgetFontSize(edit, kTypeButton);
  ApplyAppStyle(edit, "UEditStyle");
  QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] { edit->clearFocus(); });
  rows->addWidget(edit);
  rows->addSpacing(8);
  caption->setBuddy(edit);
  return edit;
}

}  // namespace

TContractAnyCreateForm::TContractAnyCreateForm() {
  QVBoxLayout* column = MakeFormPage(this);
  FillPage(this, kBackground);
  UpperLayout = new TNavigationTextBarFrame;
  UpperLayout->setFixedHeight(TNavigationTextBarFrame::kHeight);
  UpperLayout->LogoPanel->hide();
  // The back link in the accent colour, the menu icon in the secondary one.
  UpperLayout->BackButton->Image->PathColor = kAccent;
  UpperLayout->ActionButton->Image->PathColor = kSecondary;
  UpperLayout->ActionButton->OnClick = [] { UI().ShowUnderConstruction(); };
  column->addWidget(UpperLayout);

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Clear,
                                         {kScreenMargin, 4, kScreenMargin, kScreenMargin});
  rows->setSpacing(6);
  AssetLabel = AddWrappedLabel(rows, UIText(TUIText::CreateContract), kTypeDisplay, kHeadline);
  SetTextWeightMedium(AssetLabel);
  rows->addSpacing(8);
  ShortNameEdit = AddField(rows, TUIText::URI, ShortNameLabel);
  ShortNameEdit->setText(kDefaultURI);
  ShortNameEdit->setCursorPosition(0);
  NameEdit = AddField(rows, TUIText::Name, NameLabel);
  NameEdit->setText(kDefaultName);
  Edit1 = AddField(rows, TUIText::OwnerAccount, Label1);
  rows->addStretch();
  EnterRectangle = new TClickRectangle;
  EnterLabel = SetUpTextButton(EnterRectangle, UIText(TUIText::ButtonCreate), kAccent, kWhite);
  EnterRectangle->OnClick = [this] { GuardedCall([this] { EnterRectangleClick(); }); };
  rows->addWidget(EnterRectangle);
  EnterStatus = MakeSendingStatus();
  rows->addWidget(EnterStatus);
  OnShow = [this] { ClearFormFocus(this); };
}

void TContractAnyCreateForm::EnterRectangleClick() {
  const int64_t owner = StrToInt64(Edit1->text().toStdString());
  SendFromButton(EnterRectangle, EnterStatus, [this, owner] {
    AppCore().AddContractOwner(owner, NameEdit->text().toStdString(), ShortNameEdit->text().toStdString(),
                               "");
  });
}

void TContractAnyCreateForm::hideEvent(QHideEvent* event) {
  ClearFormFocus(this);
  TBaseForm::hideEvent(event);
}

void RegisterContractAnyCreateScreen() {
  RegisterScreen(TScreenSlot::ContractAnyCreate, [] { return new TContractAnyCreateForm; });
}
