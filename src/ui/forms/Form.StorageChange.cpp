#include "Form.StorageChange.h"

#include "App.Intf.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"

TStorageChangeForm::TStorageChangeForm() : TStorageSizeForm(705, 706) {
  Label3 = MakeLabel(nullptr, {}, 16, kHeadline);
  Label4 = MakeLabel(nullptr, {}, 16, kSecondary);
  Fields->addWidget(Label3);
  Fields->addWidget(Label4);
}

void TStorageChangeForm::SetStorageScope(const Queries::TStorage& storage) {
  TotalKb = AppCore().GetDiskFreeSpace() + storage.SizeKb;
  // What the user typed earlier stays.
  if (Edit3->text().isEmpty()) {
    const QSignalBlocker quiet(Edit3);
    Edit3->setText(QString::number(storage.SizeKb / 1024));
  }
  Label3->setText(QString::fromStdString(FormatUIText(707, {FormatFileSize(storage.SizeKb)})));
  Label4->setText(QString::fromStdString(FormatUIText(708, {FormatFileSize(storage.UsedKb)})));
  SizeRow->Recompute(TotalKb);
}

void TStorageChangeForm::Rectangle5Click() {
  AppCore().ChangeStorageSize(UseKb());
  UI().Backward();
}

void RegisterStorageChangeScreen() {
  RegisterScreen(TScreenSlot::StorageChange, [] { return new TStorageChangeForm; });
}
