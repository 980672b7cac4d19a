#include "Form.StorageCreate.h"

#include <QVBoxLayout>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"

QString StorageSizeCaption() { return UIText(292) + " (" + UIText(129) + ")"; }

TStorageCreateForm::TStorageCreateForm() {
  QVBoxLayout* column = MakePageColumn(this);
  resize(kWidth, kHeight);
  SetWindowColor(this, kBackground);
  column->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  column->setSpacing(8);

  lblSettings = MakeLabel(nullptr, UIText(290), 28, kHeadline);
  lblSettings->setWordWrap(true);
  SetTextWeightMedium(lblSettings);
  column->addWidget(lblSettings);
  column->addSpacing(12);
  WeightOfNodeLabel = MakeLabel(nullptr, UIText(291), 14, kSecondary);
  column->addWidget(WeightOfNodeLabel);
  Edit1 = new QLineEdit(QStringLiteral("storage"));
  Edit1->setPlaceholderText(QStringLiteral("storage name"));
  QFont font = Edit1->font();
  SetFontSize(font, 18);
  Edit1->setFont(font);
  ApplyAppStyle(Edit1, "UEditStyle");
  column->addWidget(Edit1);
  column->addSpacing(12);
  Label1 = MakeLabel(nullptr, StorageSizeCaption(), 14, kSecondary);
  column->addWidget(Label1);
  SizeRow = new TStorageSizeRow;
  Edit3 = SizeRow->Edit3;
  Circle = SizeRow->Circle;
  HowMuchIsFreeLabel = SizeRow->HowMuchIsFreeLabel;
  Edit3->setText(QStringLiteral("100"));
  column->addWidget(SizeRow);
  column->addStretch(1);

  Rectangle5 = new TClickRectangle;
  Label2 = SetUpTextButton(Rectangle5, UIText(121), kAccent, kWhite);
  column->addWidget(Rectangle5);
  rctnglBack1 = new TClickRectangle;
  lblReturn = SetUpTextButton(rctnglBack1, UIText(282), kLightButton, kAccent);
  column->addWidget(rctnglBack1);

  QObject::connect(Edit3, &QLineEdit::textChanged, this, [this] { SizeRow->Recompute(TotalKb); });
  Rectangle5->OnClick = [this] { GuardedCall([this] { Rectangle5Click(); }); };
  rctnglBack1->OnClick = [this] { GuardedCall([this] { rctnglBack1Click(); }); };
  OnShow = [this] { FormShow(); };
}

void TStorageCreateForm::FormShow() {
  TotalKb = AppCore().GetDiskFreeSpace();
  SizeRow->Recompute(TotalKb);
}

void TStorageCreateForm::Rectangle5Click() {
  // A refusal raises here, and the screen stays with what was entered.
  AppCore().CreateStorage(Edit1->text().toStdString(), UseKb());
  UI().Backward();
}

void TStorageCreateForm::rctnglBack1Click() { UI().Backward(); }

void RegisterStorageCreateScreen() {
  RegisterScreen(TScreenSlot::StorageCreate, [] { return new TStorageCreateForm; });
}
