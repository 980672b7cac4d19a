#include "Form.ZPayments.h"

#include <QPainter>
#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kPayLogoHeight = 200;
constexpr int kPayLogoTop = 40;

QLabel* CentredLabel(QBoxLayout* column, TUIText textNumber, qreal size) {
  QLabel* label = AddTextLabel(column, textNumber, size, kWhite);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

}  // namespace

TZPaymentsForm::TZPaymentsForm() {
  QVBoxLayout* column = MakeFormPage(this);

  QVBoxLayout* rows = nullptr;
  MainRectangle = AddControlledScrollBox(this, column, rows, TPageScroll::Clear,
                                         {kScreenMargin, kPayLogoTop, kScreenMargin, kScreenMargin});

  ZPLogoPath = new TPath;
  ZPLogoPath->Data = KitIcon("pay");
  ZPLogoPath->FillColor = kWhite;
  ZPLogoPath->setFixedHeight(kPayLogoHeight);
  rows->addWidget(ZPLogoPath);
  // The texts sit in the middle of the room under the logo.
  rows->addStretch(1);
  ZPayInfoLayout = new QWidget;
  auto* info = new QVBoxLayout(ZPayInfoLayout);
  info->setContentsMargins(0, 0, 0, 0);
  info->setSpacing(12);
  ZPayHeadLabel = CentredLabel(info, TUIText::ZentalorPay, 32);
  ZPayLabel1 = CentredLabel(info, TUIText::YourSmartContracts, 20);
  ZPayLabel2 = CentredLabel(info, TUIText::ManageSmartContractsProNetwork, 16);
  rows->addWidget(ZPayInfoLayout);
  rows->addStretch(1);

  auto* buttons = new QVBoxLayout;
  buttons->setContentsMargins(kScreenMargin, 0, kScreenMargin, kScreenMargin);
  buttons->setSpacing(10);
  StartZPayRectangle = MakeTextButton(UIText(TUIText::StartZentalorPay), kAccent, kWhite);
  StartZPayLabel = StartZPayRectangle->findChild<QLabel*>();
  StartZPayRectangle->OnClick = [] { UI().ShowZTransactions(); };
  buttons->addWidget(StartZPayRectangle);
  CancelRectangle = MakeTextButton(UIText(TUIText::ButtonCancel), kCancelColor, kWhite);
  CancelLabel = CancelRectangle->findChild<QLabel*>();
  CancelRectangle->OnClick = [] { UI().Backward(); };
  buttons->addWidget(CancelRectangle);
  column->addLayout(buttons);
  SetTextWeightMediumAll({ZPayHeadLabel, StartZPayLabel, CancelLabel});
}

void TZPaymentsForm::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(rect(), ArgbColor(kHeadline));
  }
  TBaseForm::paintEvent(event);
}

void RegisterZPaymentsScreen() {
  RegisterScreen(TScreenSlot::ZPayments, [] { return new TZPaymentsForm; });
}
