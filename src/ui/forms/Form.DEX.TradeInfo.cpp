#include "Form.DEX.TradeInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DEXText.h"
#include "UI.DateTimeText.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.PairSlash.h"

namespace {

// The hair line that ends a line of the order.
void AddHairLine(QVBoxLayout* rows) {
  auto* line = new TRectangle;
  line->FillColor = kStroke;
  line->setFixedHeight(1);
  rows->addWidget(line);
}

// A caption over its value, with a hair line under them.
QLabel* AddInfoRow(QVBoxLayout* rows, TUIText caption) {
  rows->addWidget(MakeLabel(nullptr, UIText(caption), kTypeCaption, kSecondary));
  QLabel* value = MakeLabel(nullptr, {}, kTypeSmall, kHeadline);
  value->setWordWrap(true);
  SetTextWeightMedium(value);
  rows->addWidget(value);
  AddHairLine(rows);
  return value;
}

}  // namespace

TDEXTradeInfoForm::TDEXTradeInfoForm() {
  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, Column, rows, TPageScroll::Vertical,
                                         {kScreenMargin, 10, kScreenMargin, 10});
  rows->setSpacing(6);
  NoOrderState = new TEmptyStateFrame("trends", UIText(TUIText::NoInfo));
  Column->addWidget(NoOrderState, 1);
  VertScrollBox->hide();
  BuySellLabel = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  rows->addWidget(BuySellLabel);
  auto* pair = new QHBoxLayout;
  pair->setSpacing(0);
  FirstSymbolLabel = MakeLabel(nullptr, {}, kTypeSmall, kHeadline);
  PairSlash = new TPairSlash(kTypeSmall, kHeadline);
  PairSlash->hide();
  SecondSymbolLabel = MakeLabel(nullptr, {}, kTypeSmall, kHeadline);
  SetTextWeightMediumAll({FirstSymbolLabel, SecondSymbolLabel});
  pair->addWidget(FirstSymbolLabel);
  pair->addWidget(PairSlash);
  pair->addWidget(SecondSymbolLabel);
  pair->addStretch();
  rows->addLayout(pair);
  AddHairLine(rows);
  StatusValueLabel = AddInfoRow(rows, TUIText::Status);
  PriceValueLabel = AddInfoRow(rows, TUIText::Price);
  AmountValueLabel = AddInfoRow(rows, TUIText::Volume);
  ComissionValueLabel = AddInfoRow(rows, TUIText::Fee);
  TotalValueLabel = AddInfoRow(rows, TUIText::Total);
  DateValueLable = AddInfoRow(rows, TUIText::Date);
  TradesListLabel = MakeLabel(nullptr, UIText(TUIText::Trades) + ":", kTypeSmall, kHeadline);
  SetTextWeightMedium(TradesListLabel);
  rows->addWidget(TradesListLabel);
  // The heads stand as the rows' values do (TDEXTradeItem): the side and
  // the date on the first line, the price and the volume on the second.
  auto* header = new QGridLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setHorizontalSpacing(kSpaceTight);
  header->setVerticalSpacing(0);
  const TUIText heads[2][2] = {{TUIText::Type, TUIText::Date}, {TUIText::Price, TUIText::Volume}};
  for (int line = 0; line < 2; ++line)
    for (int side = 0; side < 2; ++side) {
      QLabel* head = MakeLabel(nullptr, UIText(heads[line][side]), kTypeFloor, kSecondary);
      if (side == 1) head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      header->addWidget(head, line, side);
    }
  rows->addLayout(header);
  TradesListLayout = new QWidget;
  auto* trades = new QVBoxLayout(TradesListLayout);
  trades->setContentsMargins(0, 0, 0, 0);
  trades->setSpacing(0);
  TradesListLayout->setFixedHeight(0);
  rows->addWidget(TradesListLayout);
  NoTradesLabel = MakeLabel(nullptr, UIText(TUIText::NoDataYet), kTypeSmall, kSecondary);
  NoTradesLabel->setAlignment(Qt::AlignCenter);
  rows->addWidget(NoTradesLabel);
  rows->addStretch();

  AddNavigationFooter(-1);
  OnShow = [this] { FormShow(); };
}

void TDEXTradeInfoForm::FormShow() {
  ShowDEXReadiness();
  TradesListLayout->setFixedHeight(0);
  NoTradesLabel->show();
}

void TDEXTradeInfoForm::SetStatusOnline() {
  DEXConnectionStatusFrame->SetStatus(true);
  AppCore().DEXConnect();
}

void TDEXTradeInfoForm::SetStatusOffline() { DEXConnectionStatusFrame->SetStatus(false); }

void TDEXTradeInfoForm::SetOffer(const TDexInfoOrder& order, const TDexPair& pair) {
  FDexPair = pair;
  NavigationFooter->SetPair(FDexPair);
  FDexInfoOrder = order;
  NoOrderState->hide();
  VertScrollBox->show();
  AppCore().DEXRequestOrderTrades(order.ID);
  static const TUIText kStatusTexts[] = {TUIText::Waiting, TUIText::Opened, TUIText::Completed,
                                         TUIText::Canceled};
  StatusValueLabel->setText(
      UIText(order.Status >= 0 && order.Status <= 3 ? kStatusTexts[order.Status] : TUIText::No));
  TForm::Tag = order.ID;
  BuySellLabel->setText(UIText(order.Side == "b" ? TUIText::SideBuy : TUIText::SideSell));
  FirstSymbolLabel->setText(QString::fromStdString(pair.SymbolBase));
  SecondSymbolLabel->setText(QString::fromStdString(pair.SymbolCounter));
  PairSlash->setVisible(!pair.SymbolBase.empty() && !pair.SymbolCounter.empty());
  IAppCore& core = AppCore();
  PriceValueLabel->setText(QString::fromStdString(core.FormatAmount(pair.SymbolCounter, order.Price, true)));
  AmountValueLabel->setText(QString::fromStdString(core.FormatAmount(pair.SymbolBase, order.Amount, true)));
  const long double total = order.Amount * order.Price;
  ComissionValueLabel->setText(
      QString::fromStdString(core.FormatAmount(pair.SymbolCounter, total * order.Fee, true) + " (" +
                             FormatPercent(order.Fee * 100) + ")"));
  TotalValueLabel->setText(QString::fromStdString(core.FormatAmount(pair.SymbolCounter, total, true)));
  DateValueLable->setText(QString::fromStdString(DateTimeToStr(order.dtCreate)));
}

void TDEXTradeInfoForm::SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) {
  if (orderID != FDexInfoOrder.ID) return;
  for (TDEXTradeItem* row : TradeRows()) {
    row->hide();
    row->deleteLater();
  }
  auto* rows = static_cast<QVBoxLayout*>(TradesListLayout->layout());
  int y = 0;
  for (const TDexTrade& trade : trades) {
    if (trade.OrderID != TForm::Tag) continue;
    auto* row = new TDEXTradeItem(TradesListLayout);
    row->setObjectName(QString("TradeInfoFrame%1").arg(NameIndex++));
    row->setFixedHeight(kTradeRowHeight);
    row->SetTrade(trade);
    rows->addWidget(row);
    y += kTradeRowHeight;
  }
  TradesListLayout->setFixedHeight(y);
  NoTradesLabel->setVisible(y == 0);
}

std::vector<TDEXTradeItem*> TDEXTradeInfoForm::TradeRows() const {
  std::vector<TDEXTradeItem*> rows;
  for (QObject* child : TradesListLayout->children())
    if (auto* row = dynamic_cast<TDEXTradeItem*>(child); row != nullptr && !row->isHidden())
      rows.push_back(row);
  return rows;
}

void RegisterDEXTradeInfoScreen() {
  RegisterScreen(TScreenSlot::DEXTradeInfo, [] { return new TDEXTradeInfoForm; });
}
