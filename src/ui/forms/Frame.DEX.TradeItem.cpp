#include "Frame.DEX.TradeItem.h"

#include <QHBoxLayout>

#include "Lib.Format.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.MakeFigure.h"

namespace {
constexpr qreal kTradeFigureFloor = 8;
}  // namespace

TDEXTradeItem::TDEXTradeItem(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Four columns in the window's width: the side and the date as wide as
  // they need, the two figures share the rest, shrinking rather than cut.
  row->setSpacing(kSpaceTight);
  TypeLabel = MakeLabel(nullptr, {}, kTypeSmall, kDexBuy);
  TypeLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  row->addWidget(TypeLabel);
  PriceLabel = MakeFigure(nullptr, {}, kTypeSmall, kHeadline, kTradeFigureFloor);
  SetTextWeightMedium(PriceLabel);
  row->addWidget(PriceLabel, 1);
  AmountLabel = MakeFigure(nullptr, {}, kTypeSmall, kSecondary, kTradeFigureFloor);
  AmountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AmountLabel->setContentsMargins(0, 0, kSpaceSmall, 0);
  row->addWidget(AmountLabel, 1);
  DateTimeLabel = MakeFigure(nullptr, {}, kTypeCaption, kSecondary, kTradeFigureFloor);
  DateTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DateTimeLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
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
