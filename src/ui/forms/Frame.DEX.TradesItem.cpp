#include "Frame.DEX.TradesItem.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "UI.DateTimeText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

TDEXTradesItem::TDEXTradesItem(QWidget* parent) : TDEXOrderRow(parent) {
  setFixedHeight(kHeight);
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 10, 0, 10);
  rows->setSpacing(4);
  auto* top = new QHBoxLayout;
  TypeOrderLabel = RowLabel({}, kTypeSmall, kDexBuy);
  top->addWidget(TypeOrderLabel);
  top->addStretch();
  ButtonOrderRectangle = MakeStateButton(ButtonOrderLabel);
  SetState(ButtonOrderRectangle, ButtonOrderLabel, TUIText::Executed, false, kDexBuy, Tint(kDexBuy));
  top->addWidget(ButtonOrderRectangle);
  rows->addLayout(top);
  OrderAmountLabel = RowFigure(kTypeCaption, kDexHeadline);
  SetTextWeightMedium(OrderAmountLabel);
  rows->addWidget(OrderAmountLabel);
  OrderAmountRateLabel = RowFigure(kTypeFloor, kDexSecondary);
  rows->addWidget(OrderAmountRateLabel);
  RateLabel = RowFigure(kTypeFloor, kDexSecondary);
  rows->addWidget(RateLabel);
  auto* times = new QHBoxLayout;
  times->setSpacing(4);
  times->addWidget(ClockImage());
  DateTimeOrderLabel = RowFigure(kTypeFloor, kDexSecondary);
  times->addWidget(DateTimeOrderLabel);
  times->addStretch();
  ClockImageTwo = ClockImage();
  times->addWidget(ClockImageTwo);
  CloseDateTimeOrderLabel = RowFigure(kTypeFloor, kDexSecondary);
  times->addWidget(CloseDateTimeOrderLabel);
  rows->addLayout(times);
}

void TDEXTradesItem::SetPairAndOrder(const TDexPair& pair, const TDexInfoOrder& order) {
  Keep(order, pair);
  const bool buy = order.Side == "b";
  TypeOrderLabel->setText(UIText(buy ? TUIText::SideBuy : TUIText::SideSell));
  SetLabelColor(TypeOrderLabel, buy ? kDexBuy : kDexSell);
  IAppCore& core = AppCore();
  OrderAmountLabel->setText(
      QString::fromStdString(core.FormatAmount(pair.SymbolBase, order.Amount - order.Balance, false) + "/" +
                             core.FormatAmount(pair.SymbolBase, order.Amount, true)));
  OrderAmountRateLabel->setText(
      UIText(TUIText::TotalCost) + ": " +
      QString::fromStdString(core.FormatAmount(pair.SymbolCounter, order.Amount * order.Price, true)));
  RateLabel->setText(UIText(buy ? TUIText::BuyRate : TUIText::SellRate) + ": " +
                     QString::fromStdString(core.FormatAmount(pair.SymbolCounter, order.Price, true)));
  DateTimeOrderLabel->setText(QString::fromStdString(DateTimeToStr(order.dtCreate)));
  const bool closed = order.dtClose >= 1;
  ClockImageTwo->setVisible(closed);
  CloseDateTimeOrderLabel->setVisible(closed);
  if (closed) CloseDateTimeOrderLabel->setText(QString::fromStdString(DateTimeToStr(order.dtClose)));
  SetStatus(order.Status);
}

void TDEXTradesItem::SetStatus(int32_t status) {
  if (status == 2)
    SetState(ButtonOrderRectangle, ButtonOrderLabel, TUIText::Executed, false, kDexBuy, Tint(kDexBuy));
  if (status == 3)
    SetState(ButtonOrderRectangle, ButtonOrderLabel, TUIText::Canceled, false, kDexSell, Tint(kDexSell));
}
