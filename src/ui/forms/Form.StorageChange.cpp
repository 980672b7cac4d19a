#include "Form.StorageChange.h"

#include "App.Intf.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.SendingButton.h"

TStorageChangeForm::TStorageChangeForm() : TStorageSizeForm(TUIText::ChangeStorage, TUIText::ChangeLimit) {
  Label3 = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  Label4 = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  Fields->addWidget(Label3);
  Fields->addWidget(Label4);
  // Until the storage is known there is no limit to tell or to change.
  Label3->hide();
  Label4->hide();
  SizeRow->PercentLabel->setText(kNoValue);
  Rectangle5->setEnabled(false);
}

void TStorageChangeForm::SetStorageScope(const Queries::TStorage& storage) {
  TotalKb = AppCore().GetDiskFreeSpace() + storage.SizeKb;
  // What the user typed earlier stays.
  if (Edit3->text().isEmpty()) {
    const QSignalBlocker quiet(Edit3);
    Edit3->setText(QString::number(storage.SizeKb / 1024));
  }
  Label3->setText(
      QString::fromStdString(FormatUIText(TUIText::CurrentLimit, {MbText(storage.SizeKb).toStdString()})));
  Label4->setText(
      QString::fromStdString(FormatUIText(TUIText::UsedOf, {MbText(storage.UsedKb).toStdString()})));
  Label3->show();
  Label4->show();
  Rectangle5->setEnabled(true);
  SizeRow->Recompute(TotalKb);
}

void TStorageChangeForm::Rectangle5Click() {
  // The screen goes back as the request goes: the toasts tell how it went.
  SendAnnounced([this] { AppCore().ChangeStorageSize(UseKb()); });
  UI().Backward();
}

void RegisterStorageChangeScreen() {
  RegisterScreen(TScreenSlot::StorageChange, [] { return new TStorageChangeForm; });
}
