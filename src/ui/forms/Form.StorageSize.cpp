#include "Form.StorageSize.h"

#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TStorageSizeForm::TStorageSizeForm(TUIText titleText, TUIText buttonText) {
  QVBoxLayout* column = MakeFormPage(this, kBackground);
  column->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  column->setSpacing(8);
  lblSettings = MakeLabel(nullptr, UIText(titleText), kTypeHeadline, kHeadline);
  lblSettings->setWordWrap(true);
  SetTextWeightMedium(lblSettings);
  column->addWidget(lblSettings);
  Fields = new QVBoxLayout;
  Fields->setSpacing(8);
  column->addLayout(Fields);
  column->addSpacing(12);
  Label1 = MakeLabel(nullptr, UIText(TUIText::StorageSize) + " (" + UIText(TUIText::UnitMb) + ")", kTypeSmall,
                     kSecondary);
  column->addWidget(Label1);
  SizeRow = new TStorageSizeRow;
  Edit3 = SizeRow->Edit3;
  Circle = SizeRow->Circle;
  HowMuchIsFreeLabel = SizeRow->HowMuchIsFreeLabel;
  column->addWidget(SizeRow);
  column->addStretch(1);
  Rectangle5 = new TClickRectangle;
  Label2 = SetUpTextButton(Rectangle5, UIText(buttonText), kAccent, kWhite);
  column->addWidget(Rectangle5);
  rctnglBack1 = new TClickRectangle;
  lblReturn = SetUpTextButton(rctnglBack1, UIText(TUIText::ButtonCancel), kLightButton, kAccent);
  column->addWidget(rctnglBack1);

  QObject::connect(Edit3, &QLineEdit::textChanged, this, [this] { SizeRow->Recompute(TotalKb); });
  Rectangle5->OnClick = [this] { GuardedCall([this] { Rectangle5Click(); }); };
  rctnglBack1->OnClick = [this] { GuardedCall([this] { rctnglBack1Click(); }); };
}

void TStorageSizeForm::rctnglBack1Click() { UI().Backward(); }
