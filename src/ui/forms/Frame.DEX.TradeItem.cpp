#include "Frame.DEX.TradeItem.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Lib.Format.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.MakeFigure.h"

TDEXTradeItem::TDEXTradeItem(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Two lines: the side and the date, then the price and the amount, so
  // that each figure has half the width at a readable size.
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(0, kSpaceHair, 0, kSpaceHair);
  lines->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setSpacing(kSpaceTight);
  TypeLabel = MakeLabel(nullptr, {}, kTypeCaption, kDexBuy);
  top->addWidget(TypeLabel, 1);
  DateTimeLabel = MakeFigure(nullptr, {}, kTypeCaption, kSecondary);
  DateTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  top->addWidget(DateTimeLabel, 1);
  auto* figures = new QHBoxLayout;
  figures->setSpacing(kSpaceTight);
  PriceLabel = MakeFigure(nullptr, {}, kTypeSmall, kHeadline);
  SetTextWeightMedium(PriceLabel);
  figures->addWidget(PriceLabel, 1);
  AmountLabel = MakeFigure(nullptr, {}, kTypeSmall, kSecondary);
  AmountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  figures->addWidget(AmountLabel, 1);
  lines->addLayout(top);
  lines->addLayout(figures);
}

void TDEXTradeItem::SetTrade(const TDexTrade& trade) {
  const bool buy = trade.Side == "s";
  TypeLabel->setText(UIText(buy ? TUIText::SideBuy : TUIText::SideSell));
  SetLabelColor(TypeLabel, buy ? kDexBuy : kDexSell);
  AmountLabel->setText(QString::fromStdString(FormatAmount(trade.Amount, 10)));
  PriceLabel->setText(QString::fromStdString(FormatAmount(trade.Price, 10)));
  DateTimeLabel->setText(QString::fromStdString(DEXShortDate(trade.dtCreate)));
}
