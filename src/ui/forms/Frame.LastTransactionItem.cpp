#include "Frame.LastTransactionItem.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "App.Intf.h"
#include "UI.DateTimeText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

TLastTransactionItem::TLastTransactionItem(QWidget* parent) : TKitButton(parent) {
  setFixedHeight(kHeight);
  MainLayout = new QWidget(this);
  ln1 = new TRectangle(MainLayout);
  ln1->FillColor = kLineColor;
  glyph2 = new TImagePanel(nullptr, "image_deposit");
  glyph2->setFixedSize(33, 36);
  RightInfoLayout = new QWidget;
  OperationNameText = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  AmountLabel = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  AmountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TimeLabel = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  auto* top = new QHBoxLayout;
  top->addWidget(OperationNameText);
  top->addWidget(AmountLabel, 1);
  auto* info = new QVBoxLayout(RightInfoLayout);
  info->setContentsMargins(0, 0, 0, 0);
  info->addStretch();
  info->addLayout(top);
  info->addWidget(TimeLabel);
  info->addStretch();
  auto* row = new QHBoxLayout(MainLayout);
  row->setContentsMargins(0, 0, 0, 1);
  row->setSpacing(14);
  row->addWidget(glyph2, 0, Qt::AlignVCenter);
  row->addWidget(RightInfoLayout, 1);
  SetDisableDisappearRecursive(this);
}

void TLastTransactionItem::resizeEvent(QResizeEvent*) {
  MainLayout->setGeometry(rect());
  ln1->setGeometry(0, height() - 1, width(), 1);
}

void TLastTransactionItem::recivedData(const Balances::TTransaction& tranData) {
  FiAddress = tranData.Address;
  AmountLabel->setText(
      QString::fromStdString(AppCore().FormatAmount(tranData.Token, std::fabs(tranData.Amount), true)));
  FiToken = tranData.Token;
  FiHASH = tranData.Hash;
  const bool out = tranData.Amount < 0;
  FiKind = out ? "Out" : "In";
  OperationNameText->setText(QString::fromStdString(FiKind));
  glyph2->StyleLookup = out ? "image_withdraw" : "image_deposit";
  glyph2->update();
  TimeLabel->setText(QString::fromStdString(DateTimeToStr(tranData.Date)));
}
