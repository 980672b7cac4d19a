// The order book and the two order lists of the DEX trading screen: every
// answer of the book rebuilds it; the lists keep the orders answered and make
// rows only in and near the view. The order just placed gets a provisional
// "Waiting" row until the DEX's own list replaces it.

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Form.DEX.Trades.h"
#include "UI.ChildOfType.h"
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

// Rows are made for a screen's height above and below the page's view.
constexpr qreal kListOverscan = 614;

// Frees every holder of a recycled list, those in view and the spare ones:
// no row keeps the texts of an order the list no longer shows.
void FreeRecycledRows(TRecyclerViewFrame* list, std::vector<TRectangle*>& spare) {
  list->SetControlsCount(0);
  for (TRectangle* holder : spare) {
    holder->hide();
    holder->deleteLater();
  }
  spare.clear();
}

// A list's page takes the height of its rows, which grows as rows taller
// than the others are measured.
void FollowRows(QWidget* bottom) {
  bottom->setMinimumHeight(0);
  bottom->setMaximumHeight(QWIDGETSIZE_MAX);
}

template <class TRow>
std::vector<TRow*> RecycledRowsOf(const TRecyclerViewFrame* list) {
  std::vector<TRow*> found;
  for (int32_t i = 0; i < list->ControlsCount(); ++i)
    if (QWidget* holder = list->Item(i).Control)
      if (auto* row = ChildOfType<TRow>(holder)) found.push_back(row);
  return found;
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
  FActiveOrders.clear();
  FClosingOrders.clear();
  FreeRecycledRows(OrdersBottomItemsLayout, FSpareOrderHolders);
}

void TDEXTradesForm::ClearHistoryList() {
  FHistoryOrders.clear();
  FreeRecycledRows(HistoryBottomItemsLayout, FSpareHistoryHolders);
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
    row->LeaveIndicatorRoom();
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
  // Each row shown under the pointer asks the display where the pointer is,
  // a round trip of its own; rows shown with their page ask once. A page that
  // holds the focus keeps showing them one by one, so that the focus moves on
  // as it always did.
  QWidget* content = OrderBookVertScrollBox->widget();
  const bool showAtOnce = content->isVisible() && !content->isAncestorOf(QApplication::focusWidget());
  if (showAtOnce) content->hide();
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
  if (showAtOnce) content->show();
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
  return RecycledRowsOf<TDEXActiveOrdersItem>(OrdersBottomItemsLayout);
}

std::vector<TDEXTradesItem*> TDEXTradesForm::HistoryRows() const {
  return RecycledRowsOf<TDEXTradesItem>(HistoryBottomItemsLayout);
}

// A row entering the view takes a spare holder, or a new one while none is
// spare, and shows its order; one leaving it gives its holder back. The live
// rows are bounded by the view's height, however long the list.
void TDEXTradesForm::BuildRecycledList(TRecyclerViewFrame* list, bool history) {
  // The page's box hands presses to its controls as they are, so the rows
  // take them themselves (Cancel, a tap for the detail).
  list->FScrollBox = VertScrollBox;
  list->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  list->FOverscan = kListOverscan;
  list->SetDefaultControlHeight(history ? kHistoryOrderHeight : kActiveOrderHeight);
  std::vector<TRectangle*>& spare = history ? FSpareHistoryHolders : FSpareOrderHolders;
  list->FOnAppearEvent = [this, history, &spare](TRecyclerViewFrame&, int32_t index,
                                                 TRecyclerViewFrame::TRecyclerControl& item) {
    const TDexInfoOrders& orders = history ? FHistoryOrders : FActiveOrders;
    if (index < 0 || static_cast<size_t>(index) >= orders.size()) return;
    const TDexInfoOrder& order = orders[static_cast<size_t>(index)];
    TRectangle* holder = nullptr;
    if (!spare.empty()) {
      holder = spare.back();
      spare.pop_back();
    }
    const bool last = static_cast<size_t>(index) + 1 == orders.size();
    int height = kActiveOrderHeight;
    TDEXOrderRow* row = nullptr;
    if (history) {
      auto* trade = holder != nullptr ? ChildOfType<TDEXTradesItem>(holder) : new TDEXTradesItem;
      trade->SetPairAndOrder(FDexPair, order);
      // A row whose lines need more than the holder's height gets their height.
      height = std::max(kHistoryOrderHeight, trade->layout()->minimumSize().height());
      if (holder == nullptr) trade->setObjectName(QString("HistoryOrderFrame%1").arg(NameIndex++));
      row = trade;
    } else {
      auto* active = holder != nullptr ? ChildOfType<TDEXActiveOrdersItem>(holder) : new TDEXActiveOrdersItem;
      // A reused row starts from a new one's state: statuses it does not know
      // leave its button as it is.
      active->SetStatus(0);
      active->SetPairAndOrder(FDexPair, order);
      if (std::find(FClosingOrders.begin(), FClosingOrders.end(), order.ID) != FClosingOrders.end())
        active->SetStatus(10);
      if (holder == nullptr) active->setObjectName(QString("ActiveOrderFrame%1").arg(NameIndex++));
      row = active;
    }
    row->Line->setVisible(!last);
    if (holder == nullptr) {
      holder = TradesHolder(height, row);
    } else {
      holder->setFixedHeight(height);
      row->setFixedHeight(height);
    }
    holder->setProperty("Tag", order.ID);
    item.Control = holder;
  };
  list->FOnDisappearEvent = [&spare](TRecyclerViewFrame&, int32_t,
                                     TRecyclerViewFrame::TRecyclerControl& item) {
    if (auto* holder = static_cast<TRectangle*>(item.Control.data())) spare.push_back(holder);
    item.Control = nullptr;
  };
  // The page scrolls the lists as a whole: the rows in view follow it.
  QScrollBar* bar = VertScrollBox->verticalScrollBar();
  QObject::connect(bar, &QScrollBar::valueChanged, list, [list] { list->UpdateControls(); });
  QObject::connect(bar, &QScrollBar::rangeChanged, list, [list] { list->UpdateControls(); });
}

void TDEXTradesForm::ShowActiveOrders() {
  const bool empty = FActiveOrders.empty();
  NoOrdersLayout->setVisible(empty);
  OrdersBottomItemsLayout->setVisible(!empty);
  // Every row is made anew from the list (their holders reused), laid out once.
  OrdersBottomItemsLayout->SetControlsCount(static_cast<int32_t>(FActiveOrders.size()));
  if (empty) {
    OrdersBottomLayout->setFixedHeight(NoOrdersLayout->sizeHint().height());
    OpenedOrdersLabel->setText(UIText(TUIText::OpenOrders));
  } else {
    FollowRows(OrdersBottomLayout);
    OpenedOrdersLabel->setText(UIText(TUIText::OpenOrders) + " (" + QString::number(FActiveOrders.size()) +
                               ")");
  }
}

void TDEXTradesForm::SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) {
  if (pair != PairText()) return;
  FActiveOrders = orders;
  FClosingOrders.clear();
  ShowActiveOrders();
}

void TDEXTradesForm::SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) {
  if (pair != PairText()) return;
  FHistoryOrders = orders;
  const bool empty = orders.empty();
  NoHistoryLayout->setVisible(empty);
  HistoryBottomItemsLayout->setVisible(!empty);
  HistoryBottomItemsLayout->SetControlsCount(static_cast<int32_t>(orders.size()));
  if (empty) {
    HistoryBottomLayout->setFixedHeight(NoHistoryLayout->sizeHint().height());
  } else {
    FollowRows(HistoryBottomLayout);
  }
}

void TDEXTradesForm::AddNewOrderRow(const TDexOrder& order) {
  TDexInfoOrder info;
  info.ID = 0;
  info.Side = order.Side ? "b" : "s";
  info.Amount = info.Balance = order.Amount;
  info.Price = order.Price;
  info.Status = 0;
  info.dtCreate = DEXNow();
  // It stands above the rows already listed.
  FActiveOrders.insert(FActiveOrders.begin(), info);
  ShowActiveOrders();
}

void TDEXTradesForm::CancelOrder(int32_t orderID) {
  const auto found = std::find_if(FActiveOrders.begin(), FActiveOrders.end(),
                                  [orderID](const TDexInfoOrder& order) { return order.ID == orderID; });
  if (found != FActiveOrders.end()) {
    FClosingOrders.push_back(orderID);
    if (QWidget* holder =
            OrdersBottomItemsLayout->Item(static_cast<int32_t>(found - FActiveOrders.begin())).Control)
      if (auto* row = ChildOfType<TDEXActiveOrdersItem>(holder)) row->SetStatus(10);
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
