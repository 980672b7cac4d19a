#include "Frame.LastTransactionItem.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "App.Intf.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

TLastTransactionItem::TLastTransactionItem(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  MainLayout = new QWidget(this);
  ln1 = new TRectangle(MainLayout);
  ln1->FillColor = kLineColor;
  glyph2 = new TImagePanel(MainLayout);
  RightInfoLayout = new QWidget(MainLayout);
  OperationNameText = MakeLabel(RightInfoLayout, {}, 18, 0xFF293340);
  AmountLabel = MakeLabel(RightInfoLayout, {}, 18, 0xFF293340);
  AmountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TimeLabel = MakeLabel(RightInfoLayout, {}, 14, 0xFF6B7F9D);
  for (QWidget* child : {static_cast<QWidget*>(ln1), static_cast<QWidget*>(glyph2), RightInfoLayout}) {
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  SetDisableDisappearRecursive(this);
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
  const QDateTime time = QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                             .addMSecs(std::llround(static_cast<double>(tranData.Date) * 86400000.0));
  TimeLabel->setText(QLocale().toString(time, QLocale::ShortFormat));
}

void TLastTransactionItem::resizeEvent(QResizeEvent*) {
  MainLayout->setGeometry(rect());
  const int width = MainLayout->width();
  ln1->setGeometry(0, kHeight - 1, width, ln1->isHidden() ? 0 : 1);
  glyph2->setGeometry(0, (kHeight - 36) / 2, 33, 36);
  RightInfoLayout->setGeometry(48, 0, std::max(0, width - 48), kHeight);
  OperationNameText->setGeometry(0, 12, RightInfoLayout->width() / 2, 26);
  AmountLabel->setGeometry(RightInfoLayout->width() / 2, 12, RightInfoLayout->width() / 2, 26);
  TimeLabel->setGeometry(0, 40, RightInfoLayout->width(), 20);
}
