#include "Frame.DEX.TradeItem.h"

#include <QHBoxLayout>

#include "Lib.Format.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

TDEXTradeItem::TDEXTradeItem(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  TypeLabel = MakeLabel(nullptr, {}, 15, kDexBuy);
  TypeLabel->setFixedWidth(70);
  row->addWidget(TypeLabel);
  PriceLabel = MakeLabel(nullptr, {}, 15, kHeadline);
  SetTextWeightMedium(PriceLabel);
  row->addWidget(PriceLabel, 1);
  AmountLabel = MakeLabel(nullptr, {}, 15, kSecondary);
  AmountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AmountLabel->setContentsMargins(0, 0, 20, 0);
  row->addWidget(AmountLabel, 1);
  DateTimeLabel = MakeLabel(nullptr, {}, 15, kSecondary);
  DateTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DateTimeLabel->setFixedWidth(80);
  row->addWidget(DateTimeLabel);
}

void TDEXTradeItem::SetTrade(const TDexTrade& trade) {
  const bool buy = trade.Side == "s";
  TypeLabel->setText(UIText(buy ? 322 : 323));
  SetLabelColor(TypeLabel, buy ? kDexBuy : kDexSell);
  AmountLabel->setText(QString::fromStdString(FormatAmount(trade.Amount, 10)));
  PriceLabel->setText(QString::fromStdString(FormatAmount(trade.Price, 10)));
  DateTimeLabel->setText(QString::fromStdString(DEXShortDate(trade.dtCreate)));
}
