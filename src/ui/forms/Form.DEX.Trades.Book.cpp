// The order book and the two order lists of the DEX trading screen: every
// answer rebuilds its container completely; the order just placed gets a
// provisional "Waiting" row until the DEX's own list replaces it.

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Form.DEX.Trades.h"
#include "UI.Clock.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

// A holder of a row: a rectangle without fill or stroke, as wide as its
// container, with the row filling it.
TRectangle* TradesHolder(int height, QWidget* row) {
  auto* holder = new TRectangle;
  holder->FillColor = 0;
  holder->setFixedHeight(height);
  auto* fill = new QVBoxLayout(holder);
  fill->setContentsMargins(0, 0, 0, 0);
  if (row != nullptr) {
    row->setFixedHeight(height);
    fill->addWidget(row);
  }
  return holder;
}

// Frees the holders of a container (their rows go with them).
void FreeTradesHolders(QVBoxLayout* rows) {
  while (QLayoutItem* item = rows->takeAt(0)) {
    if (QWidget* holder = item->widget()) {
      holder->hide();
      holder->deleteLater();
    }
    delete item;
  }
}

template <class TRow>
std::vector<TRow*> TradesRowsOf(const QVBoxLayout* rows) {
  std::vector<TRow*> found;
  for (int i = 0; i < rows->count(); ++i)
    if (QWidget* holder = rows->itemAt(i)->widget())
      if (auto* row = holder->findChild<TRow*>()) found.push_back(row);
  return found;
}

void SetTradesListHeight(QWidget* bottom, QWidget* items, int height) {
  items->setFixedHeight(height);
  bottom->setFixedHeight(height);
}

}  // namespace

void TDEXTradesForm::ClearOrderBook() {
  // The last-price row is the form's: it leaves the book, not the form.
  TokenPriceLayout->hide();
  FBookRows->removeWidget(TokenPriceLayout);
  TokenPriceLayout->setParent(this);
  TokenPriceLayout->hide();
  FreeTradesHolders(FBookRows);
}

void TDEXTradesForm::ClearOpenedOrdersList() {
  FreeTradesHolders(FOrderRows);
  SetTradesListHeight(OrdersBottomLayout, OrdersBottomItemsLayout, 0);
}

void TDEXTradesForm::ClearHistoryList() {
  FreeTradesHolders(FHistoryRows);
  SetTradesListHeight(HistoryBottomLayout, HistoryBottomItemsLayout, 0);
}

void TDEXTradesForm::AddBookHolder(QWidget* row, int& y) {
  FBookRows->addWidget(TradesHolder(kBookRowHeight, row));
  y += kBookRowHeight;
}

void TDEXTradesForm::OrderBookFilling(const std::string& pair, const TDexOrderBook& orderBook) {
  if (pair != PairText()) return;
  FDexOrderBook = orderBook;
  // The depth is measured against the whole book, shown or not.
  long double largest = 0;
  for (const auto* side : {&orderBook.Buy, &orderBook.Sell})
    for (const TDexLineBook& line : *side) largest = std::max(largest, line.Amount);
  const auto make = [&](const TDexLineBook& line, uint8_t side) {
    auto* row = new TDEXOrderBookItem;
    row->SetPairAndLine(FDexPair, FDexPairConfig, line, side);
    return row;
  };
  // The lines nearest the last price, as the book stands them beside it: the
  // last sells and the first buys. A row costs a turn's worth of time by the
  // few hundred, and the DEX sends the whole book with every update.
  const size_t sellsFrom = orderBook.Sell.size() - std::min(orderBook.Sell.size(), kBookShownLines);
  const size_t buysTo = std::min(orderBook.Buy.size(), kBookShownLines);
  std::vector<TDEXOrderBookItem*> buys, sells;
  for (size_t i = 0; i < buysTo; ++i) buys.push_back(make(orderBook.Buy[i], 0));
  for (size_t i = sellsFrom; i < orderBook.Sell.size(); ++i) sells.push_back(make(orderBook.Sell[i], 1));
  ClearOrderBook();
  int y = 0;
  const int width = OrderBookVertScrollBox->viewport()->width();
  const auto place = [&](TDEXOrderBookItem* row) {
    row->setObjectName(QString("OrderBookItem%1").arg(NameIndex++));
    // A book whose largest amount is 0 draws no depth at all.
    row->SetAmountProgress(largest > 0 ? width * row->Amount() / largest : 0);
    AddBookHolder(row, y);
  };
  for (size_t i = sells.size(); i < kBookSideRows; ++i) AddBookHolder(nullptr, y);
  for (TDEXOrderBookItem* row : sells) place(row);
  const int priceTop = y;
  FBookRows->addWidget(TokenPriceLayout);
  TokenPriceLayout->show();
  y += TokenPriceLayout->height();
  for (TDEXOrderBookItem* row : buys) place(row);
  for (size_t i = buys.size(); i < kBookSideRows; ++i) AddBookHolder(nullptr, y);
  QWidget* content = OrderBookVertScrollBox->widget();
  content->setFixedHeight(y);
  const double now = UIClockNow();
  if (FTimeForCentre >= 0 && std::floor(now - FTimeForCentre) <= kCentreSeconds) return;
  // The scroll range follows the content's new height at once.
  content->resize(OrderBookVertScrollBox->viewport()->width(), y);
  const int range = std::max(0, y - OrderBookVertScrollBox->viewport()->height());
  OrderBookVertScrollBox->verticalScrollBar()->setRange(0, range);
  const int centre = priceTop - OrderBookLayout->height() / 2 + TokenPriceLayout->height() / 2;
  ScrollBoxScrollTo(OrderBookVertScrollBox, 0, std::clamp(centre, 0, range), false);
  FTimeForCentre = now;
}

std::vector<QWidget*> TDEXTradesForm::BookHolders() const {
  std::vector<QWidget*> holders;
  for (int i = 0; i < FBookRows->count(); ++i)
    if (QWidget* holder = FBookRows->itemAt(i)->widget()) holders.push_back(holder);
  return holders;
}

std::vector<TDEXActiveOrdersItem*> TDEXTradesForm::ActiveOrderRows() const {
  return TradesRowsOf<TDEXActiveOrdersItem>(FOrderRows);
}

std::vector<TDEXTradesItem*> TDEXTradesForm::HistoryRows() const { return TradesRowsOf<TDEXTradesItem>(FHistoryRows); }

void TDEXTradesForm::SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) {
  if (pair != PairText()) return;
  ClearOpenedOrdersList();
  if (orders.empty()) {
    NoOrdersLayout->show();
    OrdersBottomItemsLayout->hide();
    OrdersBottomLayout->setFixedHeight(NoOrdersLayout->sizeHint().height());
    OpenedOrdersLabel->setText(UIText(889));
    return;
  }
  NoOrdersLayout->hide();
  OrdersBottomItemsLayout->show();
  int y = 0;
  for (size_t i = 0; i < orders.size(); ++i) {
    auto* row = new TDEXActiveOrdersItem;
    row->SetPairAndOrder(FDexPair, orders[i]);
    row->setObjectName(QString("ActiveOrderFrame%1").arg(NameIndex++));
    row->Line->setVisible(i + 1 < orders.size());
    TRectangle* holder = TradesHolder(kActiveOrderHeight, row);
    holder->setProperty("Tag", orders[i].ID);
    FOrderRows->addWidget(holder);
    y += kActiveOrderHeight;
  }
  // Laid out once for the whole fill: a resize per row made a long list quadratic.
  SetTradesListHeight(OrdersBottomLayout, OrdersBottomItemsLayout, y);
  OpenedOrdersLabel->setText(UIText(889) + " (" + QString::number(orders.size()) + ")");
}

void TDEXTradesForm::SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) {
  if (pair != PairText()) return;
  ClearHistoryList();
  if (orders.empty()) {
    NoHistoryLayout->show();
    HistoryBottomItemsLayout->hide();
    HistoryBottomLayout->setFixedHeight(NoHistoryLayout->sizeHint().height());
    return;
  }
  NoHistoryLayout->hide();
  HistoryBottomItemsLayout->show();
  int y = 0;
  for (size_t i = 0; i < orders.size(); ++i) {
    auto* row = new TDEXTradesItem;
    row->SetPairAndOrder(FDexPair, orders[i]);
    row->setObjectName(QString("HistoryOrderFrame%1").arg(NameIndex++));
    row->Line->setVisible(i + 1 < orders.size());
    // A row whose lines need more than the holder's height gets their height.
    const int height = std::max(kHistoryOrderHeight, row->layout()->minimumSize().height());
    TRectangle* holder = TradesHolder(height, row);
    holder->setProperty("Tag", orders[i].ID);
    FHistoryRows->addWidget(holder);
    y += height;
  }
  SetTradesListHeight(HistoryBottomLayout, HistoryBottomItemsLayout, y);
}

void TDEXTradesForm::AddNewOrderRow(const TDexOrder& order) {
  TDexInfoOrder info;
  info.ID = 0;
  info.Side = order.Side ? "b" : "s";
  info.Amount = info.Balance = order.Amount;
  info.Price = order.Price;
  info.Status = 0;
  info.dtCreate = DEXNow();
  auto* row = new TDEXActiveOrdersItem;
  row->SetPairAndOrder(FDexPair, info);
  if (NoOrdersLayout->isVisibleTo(OrdersBottomLayout)) {
    NoOrdersLayout->hide();
    OrdersBottomItemsLayout->show();
    ClearOpenedOrdersList();
  } else {
    // It stands above the rows already listed.
    row->Line->show();
  }
  row->setObjectName(QString("ActiveOrderFrame%1").arg(NameIndex++));
  TRectangle* holder = TradesHolder(kActiveOrderHeight, row);
  holder->setProperty("Tag", 0);
  FOrderRows->insertWidget(0, holder);
  SetTradesListHeight(OrdersBottomLayout, OrdersBottomItemsLayout, FOrderRows->count() * kActiveOrderHeight);
  OpenedOrdersLabel->setText(UIText(889) + " (" + QString::number(FOrderRows->count()) + ")");
}

void TDEXTradesForm::CancelOrder(int32_t orderID) {
  for (int i = 0; i < FOrderRows->count(); ++i) {
    QWidget* holder = FOrderRows->itemAt(i)->widget();
    if (holder == nullptr || holder->property("Tag").toInt() != orderID) continue;
    if (auto* row = holder->findChild<TDEXActiveOrdersItem*>()) row->SetStatus(10);
    break;
  }
  AppCore().DEXCancelOrder(orderID);
}

void TDEXTradesForm::OpenedOrdersLabelClick() {
  SetLabelColor(OpenedOrdersLabel, kDexHeadline);
  SetLabelColor(HistoryLabel, kInactiveText);
  OrdersBottomLayout->show();
  HistoryBottomLayout->hide();
}

void TDEXTradesForm::HistoryLabelClick() {
  SetLabelColor(OpenedOrdersLabel, kInactiveText);
  SetLabelColor(HistoryLabel, kDexHeadline);
  OrdersBottomLayout->hide();
  HistoryBottomLayout->show();
}
