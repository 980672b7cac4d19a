#include "Form.StorageCreate.h"

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.ControlNames.h"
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
  SetPrompt(Edit1, QStringLiteral("storage name"));
  SetWidgetFontSize(Edit1, kTypeButton);
  ApplyAppStyle(Edit1, "UEditStyle");
  Fields->addWidget(Edit1);
  NameAfter(Edit1, WeightOfNodeLabel);
  Edit3->setText(QStringLiteral("100"));
  OnShow = [this] { FormShow(); };
}

void TStorageCreateForm::FormShow() {
  // The name's field lies above the size's: Tab reaches it first, then the
  // actions. Qt's Tab order is a ring, so the order is set once the screen
  // stands among the others of its window.
  QWidget::setTabOrder(Edit1, Edit3);
  QWidget::setTabOrder(Edit3, Rectangle5);
  QWidget::setTabOrder(Rectangle5, rctnglBack1);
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
