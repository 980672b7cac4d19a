#include "Form.StorageCreate.h"

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.SendingButton.h"

TStorageCreateForm::TStorageCreateForm() : TStorageSizeForm(TUIText::CreateStorage, TUIText::ButtonCreate) {
  WeightOfNodeLabel = MakeLabel(nullptr, UIText(TUIText::StorageName), kTypeSmall, kSecondary);
  Fields->addSpacing(12);
  Fields->addWidget(WeightOfNodeLabel);
  Edit1 = new QLineEdit(QStringLiteral("storage"));
  Edit1->setPlaceholderText(QStringLiteral("storage name"));
  SetWidgetFontSize(Edit1, kTypeButton);
  ApplyAppStyle(Edit1, "UEditStyle");
  Fields->addWidget(Edit1);
  Edit3->setText(QStringLiteral("100"));
  OnShow = [this] { FormShow(); };
}

void TStorageCreateForm::FormShow() {
  TotalKb = AppCore().GetDiskFreeSpace();
  SizeRow->Recompute(TotalKb);
}

void TStorageCreateForm::Rectangle5Click() {
  // A refusal raises here, and the screen stays with what was entered; else
  // it goes back as the request goes, and the toasts tell how it went.
  SendAnnounced([this] { AppCore().CreateStorage(Edit1->text().toStdString(), UseKb()); });
  UI().Backward();
}

void RegisterStorageCreateScreen() {
  RegisterScreen(TScreenSlot::StorageCreate, [] { return new TStorageCreateForm; });
}
