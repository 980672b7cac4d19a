/*
 * Builds and fills the row of one open order. The constructor lays out three bands (pair, side and
 * time; a grid of figures; the state button) with empty texts, and SetPairAndOrder later writes
 * the texts for one order and ends in SetStatus, which alone decides how the button looks.
 * SetStatus can also be called by itself when just the state changes.
 */
#include "Frame.DEX.ActiveOrdersItem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

// The unit stands in the header: for the symbol "BTC" this gives the translated word followed by "
// (BTC)".
QString Caption(TUIText text, const std::string& symbol) {
  return UIText(text) + " (" + QString::fromStdString(symbol) + ")";
}

}  // namespace

TDEXActiveOrdersItem::TDEXActiveOrdersItem(QWidget* parent) : TDEXOrderRow(parent) {
  setFixedHeight(kHeight);
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 8, 0, 8);
  rows->setSpacing(4);
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  PairLabel = RowLabel({}, kTypeSmall, kDexHeadline);
  top->addWidget(PairLabel);
  TypeOrderLabel = RowLabel({}, kTypeCaption, kDexBuy);
  top->addWidget(TypeOrderLabel);
  top->addStretch();
  DateTimeOrderLabel = RowFigure(kTypeFloor, kDexSecondary);
  top->addWidget(DateTimeOrderLabel);
  rows->addLayout(top);

  auto* figures = new QGridLayout;
  figures->setHorizontalSpacing(6);
  figures->setVerticalSpacing(2);
  VolumeHeaderLabel = RowLabel({}, kTypeFloor, kDexSecondary);
  TradeHeaderLabel = RowLabel({}, kTypeFloor, kDexSecondary);
  PriceHeaderLabel = RowLabel({}, kTypeFloor, kDexSecondary);
  VolumeLabel = RowFigure(kTypeCaption, kDexHeadline);
  OrderAmountLabel = RowFigure(kTypeCaption, kDexHeadline);
  RateLabel = RowFigure(kTypeCaption, kDexHeadline);
  PercentLabel = RowFigure(kTypeFloor, kDexSecondary);
  for (QLabel* right : {PriceHeaderLabel, RateLabel}) right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  figures->addWidget(VolumeHeaderLabel, 0, 0);
  figures->addWidget(TradeHeaderLabel, 0, 1);
  figures->addWidget(PriceHeaderLabel, 0, 2);
  figures->addWidget(VolumeLabel, 1, 0);
  figures->addWidget(OrderAmountLabel, 1, 1);
  figures->addWidget(RateLabel, 1, 2);
  // The percentage sits alone in the third grid row, in the middle column, directly under the
  // executed amount it belongs to.
  figures->addWidget(PercentLabel, 2, 1);
  // Equal stretch shares the spare width evenly, so the three columns do not lean towards the
  // longest figure.
  for (int column = 0; column < 3; ++column) figures->setColumnStretch(column, 1);
  rows->addLayout(figures);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  ButtonOrderRectangle = MakeStateButton(ButtonOrderLabel);
  bottom->addWidget(ButtonOrderRectangle);
  rows->addLayout(bottom);
  SetTextWeightMediumAll({PairLabel, RateLabel, VolumeLabel, OrderAmountLabel});
  // Gives the button a defined look before an order arrives; without it a first status that
  // SetStatus does not know would leave the button unset.
  SetStatus(0);
}

void TDEXActiveOrdersItem::SetPairAndOrder(const TDexPair& pair, const TDexInfoOrder& order) {
  Keep(order, pair);
  VolumeHeaderLabel->setText(Caption(TUIText::Amount, pair.SymbolBase));
  TradeHeaderLabel->setText(Caption(TUIText::Trade, pair.SymbolBase));
  PriceHeaderLabel->setText(Caption(TUIText::Price, pair.SymbolCounter));
  PairLabel->setText(QString::fromStdString(pair.SymbolBase + "/" + pair.SymbolCounter));
  // Exactly "b" means buy; any other value, an empty one included, is shown as a sale.
  const bool buy = order.Side == "b";
  TypeOrderLabel->setText(UIText(buy ? TUIText::SideBuy : TUIText::SideSell));
  SetLabelColor(TypeOrderLabel, buy ? kDexBuy : kDexSell);
  IAppCore& core = AppCore();
  // Balance is the part still unfilled: an amount of 8 with a balance of 6 has 2 executed, shown
  // as 25 per cent. Both amounts are in the base symbol, while the price is in the counter symbol.
  const long double executed = order.Amount - order.Balance;
  VolumeLabel->setText(QString::fromStdString(core.FormatAmount(pair.SymbolBase, order.Amount, true)));
  OrderAmountLabel->setText(QString::fromStdString(core.FormatAmount(pair.SymbolBase, executed, true)));
  RateLabel->setText(QString::fromStdString(core.FormatAmount(pair.SymbolCounter, order.Price, false)));
  // An order of nothing has nothing executed.
  PercentLabel->setText(
      QString::fromStdString(FormatPercent(order.Amount != 0 ? 100 * executed / order.Amount : 0)));
  // The locale's date separator may be "."; the row always reads slashes.
  QString time =
      QString::fromStdString(DEXFormatLocaleDateTime(order.dtCreate, QStringLiteral("hh:mm  MM/yy")));
  DateTimeOrderLabel->setText(time.replace('.', '/'));
  SetStatus(order.Status);
}

// An unknown status changes nothing, so a row that is filled again keeps the button of its
// previous status. Status 1 is the one case that passes true to SetState and shows the Cancel
// caption; 0 and 10 show a caption of progress in a tint of its own colour.
void TDEXActiveOrdersItem::SetStatus(int32_t status) {
  switch (status) {
    case 0:
      SetState(ButtonOrderRectangle, ButtonOrderLabel, TUIText::Waiting, false, kDexWaiting,
               Tint(kDexWaiting));
      break;
    case 1:
      SetState(ButtonOrderRectangle, ButtonOrderLabel, TUIText::ButtonCancel, true, kDexSecondary,
               kLightChip);
      break;
    case 10:
      SetState(ButtonOrderRectangle, ButtonOrderLabel, TUIText::Closing, false, kDexSell, Tint(kDexSell));
      break;
    default: break;
  }
}
