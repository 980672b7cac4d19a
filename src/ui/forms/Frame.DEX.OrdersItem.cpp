#include "Frame.DEX.OrdersItem.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Lib.Format.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.PairSlash.h"

namespace {

const QString kOrderTimePattern = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// A caption at the left, the figure and its "/ …" reference at the right.
QHBoxLayout* FigureLine(QLabel* caption, QLabel* first, QLabel* second) {
  auto* line = new QHBoxLayout;
  line->setSpacing(0);
  line->addWidget(caption);
  line->addSpacing(8);
  line->addStretch();
  first->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(first, 0);
  line->addWidget(second, 0);
  return line;
}

}  // namespace

TDEXOrdersItem::TDEXOrdersItem(QWidget* parent) : TDEXOrderRow(parent) {
  setFixedHeight(kHeight);
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 12, 0, 12);
  rows->setSpacing(8);
  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  BaseSymbolLabel = RowLabel({}, kTypeSmall, kDexHeadline);
  auto* slash = new TPairSlash(kTypeSmall, kInactiveText);
  slash->setAttribute(Qt::WA_TransparentForMouseEvents);
  CounterSymbolLabel = RowLabel({}, kTypeSmall, kInactiveText);
  SetTextWeightMediumAll({BaseSymbolLabel, slash, CounterSymbolLabel});
  top->addWidget(BaseSymbolLabel);
  top->addWidget(slash);
  top->addWidget(CounterSymbolLabel);
  top->addSpacing(10);
  TypeOrderLabel = RowLabel({}, kTypeCaption, kDexBuy);
  top->addWidget(TypeOrderLabel);
  top->addStretch();
  ButtonRectangle = MakeStateButton(ButtonLabel);
  top->addWidget(ButtonRectangle);
  rows->addLayout(top);

  PriceLabel = RowLabel(UIText(TUIText::Price), kTypeCaption, kSecondary);
  FirstPriceLabel = RowFigure(kTypeCaption, kDexHeadline);
  SecondPriceLabel = RowFigure(kTypeCaption, kSecondary);
  rows->addLayout(FigureLine(PriceLabel, FirstPriceLabel, SecondPriceLabel));
  AmountLabel = RowLabel(UIText(TUIText::Amount), kTypeCaption, kSecondary);
  FirstAmountLabel = RowFigure(kTypeCaption, kDexHeadline);
  SecondAmountLabel = RowFigure(kTypeCaption, kSecondary);
  rows->addLayout(FigureLine(AmountLabel, FirstAmountLabel, SecondAmountLabel));

  auto* times = new QHBoxLayout;
  times->setSpacing(4);
  times->addWidget(ClockImage());
  DateTimeLabel = RowFigure(kTypeFloor, kSecondary);
  times->addWidget(DateTimeLabel);
  times->addStretch();
  CloseClockImage = ClockImage();
  times->addWidget(CloseClockImage);
  CloseDateTimeLabel = RowFigure(kTypeFloor, kSecondary);
  times->addWidget(CloseDateTimeLabel);
  rows->addLayout(times);
  SetStatus(0);
}

void TDEXOrdersItem::SetOrder(const TDexInfoOrder& order, const TDexPair& pair) {
  Keep(order, pair);
  BaseSymbolLabel->setText(QString::fromStdString(pair.SymbolBase));
  CounterSymbolLabel->setText(QString::fromStdString(pair.SymbolCounter));
  const bool buy = order.Side == "b";
  TypeOrderLabel->setText(UIText(buy ? TUIText::SideBuy : TUIText::SideSell));
  SetLabelColor(TypeOrderLabel, buy ? kDexBuy : kDexSell);
  SetStatus(order.Status);
  FirstPriceLabel->setText(QString::fromStdString(FormatAmount(order.PriceAvg, 10)));
  SecondPriceLabel->setText(QString::fromStdString("/" + FormatAmount(order.Price, 10)));
  FirstAmountLabel->setText(QString::fromStdString(FormatAmount(order.Amount - order.Balance, 10)));
  SecondAmountLabel->setText(QString::fromStdString("/" + FormatAmount(order.Amount, 10)));
  DateTimeLabel->setText(QString::fromStdString(DEXFormatLocaleDateTime(order.dtCreate, kOrderTimePattern)));
  const bool closed = order.dtClose >= 1;
  CloseClockImage->setVisible(closed);
  CloseDateTimeLabel->setVisible(closed);
  if (closed)
    CloseDateTimeLabel->setText(
        QString::fromStdString(DEXFormatLocaleDateTime(order.dtClose, kOrderTimePattern)));
}

void TDEXOrdersItem::SetStatus(int32_t status) {
  switch (status) {
    case 0:
      SetState(ButtonRectangle, ButtonLabel, TUIText::Waiting, false, kDexWaiting, Tint(kDexWaiting));
      break;
    case 1:
      SetState(ButtonRectangle, ButtonLabel, TUIText::ButtonCancel, true, kDexHeadline, Tint(kSecondary));
      break;
    case 2: SetState(ButtonRectangle, ButtonLabel, TUIText::Executed, false, kDexBuy, Tint(kDexBuy)); break;
    case 10: SetState(ButtonRectangle, ButtonLabel, TUIText::Closing, false, kDexSell, Tint(kDexSell)); break;
    default:
      SetState(ButtonRectangle, ButtonLabel, TUIText::Canceled, false, kDexSell, Tint(kDexSell));
      break;
  }
}
