#include "Form.StorageChange.h"

#include <QVBoxLayout>

#include "App.Intf.h"
#include "Form.StorageCreate.h"
#include "Lib.Format.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TStorageChangeForm::TStorageChangeForm() {
  QVBoxLayout* column = MakePageColumn(this);
  resize(kWidth, kHeight);
  SetWindowColor(this, kBackground);
  column->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  column->setSpacing(8);

  lblSettings = MakeLabel(nullptr, UIText(705), 28, kHeadline);
  lblSettings->setWordWrap(true);
  SetTextWeightMedium(lblSettings);
  column->addWidget(lblSettings);
  Label3 = MakeLabel(nullptr, {}, 16, kHeadline);
  column->addWidget(Label3);
  Label4 = MakeLabel(nullptr, {}, 16, kSecondary);
  column->addWidget(Label4);
  column->addSpacing(12);
  Label1 = MakeLabel(nullptr, StorageSizeCaption(), 14, kSecondary);
  column->addWidget(Label1);
  SizeRow = new TStorageSizeRow;
  Edit3 = SizeRow->Edit3;
  Circle = SizeRow->Circle;
  HowMuchIsFreeLabel = SizeRow->HowMuchIsFreeLabel;
  column->addWidget(SizeRow);
  column->addStretch(1);

  Rectangle5 = new TClickRectangle;
  Label2 = SetUpTextButton(Rectangle5, UIText(706), kAccent, kWhite);
  column->addWidget(Rectangle5);
  rctnglBack1 = new TClickRectangle;
  lblReturn = SetUpTextButton(rctnglBack1, UIText(282), kLightButton, kAccent);
  column->addWidget(rctnglBack1);

  QObject::connect(Edit3, &QLineEdit::textChanged, this, [this] { SizeRow->Recompute(FreeDiskSpace); });
  Rectangle5->OnClick = [this] { GuardedCall([this] { Rectangle5Click(); }); };
  rctnglBack1->OnClick = [this] { GuardedCall([this] { rctnglBack1Click(); }); };
}

void TStorageChangeForm::SetStorageScope(const Queries::TStorage& storage) {
  FreeDiskSpace = AppCore().GetDiskFreeSpace() + storage.SizeKb;
  // What the user typed earlier stays.
  if (Edit3->text().isEmpty()) {
    const QSignalBlocker quiet(Edit3);
    Edit3->setText(QString::number(storage.SizeKb / 1024));
  }
  Label3->setText(QString::fromStdString(FormatUIText(707, {FormatFileSize(storage.SizeKb)})));
  Label4->setText(QString::fromStdString(FormatUIText(708, {FormatFileSize(storage.UsedKb)})));
  SizeRow->Recompute(FreeDiskSpace);
}

void TStorageChangeForm::Rectangle5Click() {
  AppCore().ChangeStorageSize(UseKb());
  UI().Backward();
}

void TStorageChangeForm::rctnglBack1Click() { UI().Backward(); }

void RegisterStorageChangeScreen() {
  RegisterScreen(TScreenSlot::StorageChange, [] { return new TStorageChangeForm; });
}
