/*
 * Lists the user's orders through a recycling view. A tab click, a new filter or an alert sends a
 * request to the core; the answer comes back through SetDEXActiveOrders or SetDEXTradingHistory,
 * and RebuildList turns it into FOrders, which the view's appear handler reads by index. Row
 * widgets move between the view and FSpareHolders, so the data lives in FOrders and a row only
 * displays it. FClosingOrders keeps the IDs of cancelled orders until the next accepted answer, so
 * a row scrolled out and back in still shows its closing status.
 */
#include "Form.DEX.History.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ChildOfType.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"

namespace {

constexpr int kTabHeight = 36;
constexpr int kFilterButtonSide = 36;
// Rows are made for a screen's height above and below the view.
constexpr qreal kHistoryOverscan = 614;

// A tab: its caption inside a clickable place 26 wider than the caption.
TClickRectangle* TabButton(QLabel* label) { return DEXTabButton(label, 13, kTabHeight); }

}  // namespace

TDEXHistoryForm::TDEXHistoryForm() {
  auto* header = new QHBoxLayout;
  header->setContentsMargins(kScreenMargin, 10, kScreenMargin, 6);
  OrdersHistoryLabel = MakeLabel(nullptr, UIText(TUIText::OrdersHistory), kTypeTitle, kDexHeadline);
  header->addWidget(OrdersHistoryLabel, 1);
  HistoryFilterButton = new TClickRectangle;
  HistoryFilterButton->FillColor = 0;
  HistoryFilterButton->setFixedSize(kFilterButtonSide, kFilterButtonSide);
  auto* icon = new TPath(HistoryFilterButton);
  icon->Data = KitIcon("filter");
  icon->FillColor = kDexHeadline;
  icon->setGeometry(8, 8, kFilterButtonSide - 16, kFilterButtonSide - 16);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  HistoryFilterButton->setAccessibleName(UIText(TUIText::Filter));
  HistoryFilterButton->OnClick = [this] { GuardedCall([this] { HistoryFilterButtonClick(); }); };
  header->addWidget(HistoryFilterButton);
  Column->addLayout(header);

  auto* tabs = new QHBoxLayout;
  // Each tab has 13 of padding beside its caption; taking that off the left margin puts the first
  // caption at kScreenMargin, in line with the title above.
  tabs->setContentsMargins(kScreenMargin - 13, 0, kScreenMargin, 4);
  tabs->setSpacing(0);
  OpenedLabel = MakeLabel(nullptr, UIText(TUIText::OpenedTitle), kTypeSmall, kDexHeadline);
  ClosedLabel = MakeLabel(nullptr, UIText(TUIText::Closed), kTypeSmall, kInactiveText);
  OpenedLayout = TabButton(OpenedLabel);
  ClosedLayout = TabButton(ClosedLabel);
  OpenedLayout->OnClick = [this] { GuardedCall([this] { OpenedLayoutClick(); }); };
  ClosedLayout->OnClick = [this] { GuardedCall([this] { ClosedLayoutClick(); }); };
  tabs->addWidget(OpenedLayout);
  tabs->addWidget(ClosedLayout);
  tabs->addStretch();
  Column->addLayout(tabs);
  SetTextWeightMediumAll({OrdersHistoryLabel, OpenedLabel, ClosedLabel});

  QVBoxLayout* rows = nullptr;
  VertScrollBox = MakeVertScrollBox(rows, kScreenMargin, 0, kScreenMargin, 10);
  VertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setSpacing(0);
  ControlledScrollBox = VertScrollBox;
  ItemsLayout = new TRecyclerViewFrame;
  ItemsLayout->setFixedHeight(0);
  ItemsLayout->hide();
  rows->addWidget(ItemsLayout);
  BuildRecycledList();
  NoOrdersLayout = new QWidget;
  auto* empty = new QVBoxLayout(NoOrdersLayout);
  empty->setContentsMargins(0, 40, 0, 0);
  empty->setSpacing(12);
  auto* picture = new TPath;
  picture->Data = KitIcon("clock");
  picture->FillColor = kInactiveText;
  picture->setFixedSize(48, 48);
  empty->addWidget(picture, 0, Qt::AlignHCenter);
  NoOrdersLabel = MakeLabel(nullptr, UIText(TUIText::NoOrders), kTypeSmall, kDexSecondary);
  NoOrdersLabel->setAlignment(Qt::AlignCenter);
  NoOrdersLabel->setWordWrap(true);
  empty->addWidget(NoOrdersLabel);
  rows->addWidget(NoOrdersLayout);
  rows->addStretch();
  // The stretch of 1 gives the list the height left over by the other parts, which keeps the
  // footer at the bottom edge.
  Column->addWidget(VertScrollBox, 1);
  AddNavigationFooter(-1);

  // Until a filter is set, both dates are the moment of construction and both sides are included.
  FDexFilterOrder.FromDate = FDexFilterOrder.ToDate = DEXNow();
  FDexFilterOrder.CheckBuy = FDexFilterOrder.CheckSell = true;
  OnShow = [this] { FormShow(); };
}

// FOrders and FSpareHolders are destroyed before the QWidget base deletes the child widgets, so
// the view's handlers, which use both, have to be removed here.
TDEXHistoryForm::~TDEXHistoryForm() {
  if (FHistoryFilterBaseFrame != nullptr) FHistoryFilterBaseFrame->Close();
  // The list outlives the orders it shows while the page is taken down.
  ItemsLayout->FOnAppearEvent = ItemsLayout->FOnDisappearEvent = nullptr;
}

// A row entering the view takes a spare holder, or a new one while none is
// spare, and shows its order; one leaving it gives its holder back. The live
// rows are bounded by the view's height, however long the list.
void TDEXHistoryForm::BuildRecycledList() {
  // The page's box hands presses to its controls as they are, so the rows
  // take them themselves (Cancel).
  ItemsLayout->FScrollBox = VertScrollBox;
  ItemsLayout->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  ItemsLayout->FOverscan = kHistoryOverscan;
  ItemsLayout->SetDefaultControlHeight(kRowHeight);
  ItemsLayout->FOnAppearEvent = [this](TRecyclerViewFrame&, int32_t index,
                                       TRecyclerViewFrame::TRecyclerControl& item) {
    // An index outside FOrders gets no widget: item.Control is left as it was.
    if (index < 0 || static_cast<size_t>(index) >= FOrders.size()) return;
    const auto& [order, pair] = FOrders[static_cast<size_t>(index)];
    TRectangle* holder = nullptr;
    TDEXOrdersItem* row = nullptr;
    if (!FSpareHolders.empty()) {
      // A spare holder still contains the row built for it, so only the order has to be set again.
      holder = FSpareHolders.back();
      FSpareHolders.pop_back();
      row = ChildOfType<TDEXOrdersItem>(holder);
    } else {
      holder = new TRectangle;
      holder->FillColor = 0;
      holder->setFixedHeight(kRowHeight);
      auto* fill = new QVBoxLayout(holder);
      fill->setContentsMargins(0, 0, 0, 0);
      row = new TDEXOrdersItem;
      row->setObjectName(QString("OrderFrame%1").arg(NameIndex++));
      fill->addWidget(row);
    }
    row->SetOrder(order, pair);
    // This has to follow SetOrder: FOrders still holds the order as it was answered, and the
    // status set here replaces the one taken from it.
    if (std::find(FClosingOrders.begin(), FClosingOrders.end(), order.ID) != FClosingOrders.end())
      row->SetStatus(10);
    // The last row has no line under it: with 3 orders, index 2 gives 3 < 3, which is false.
    row->Line->setVisible(static_cast<size_t>(index) + 1 < FOrders.size());
    item.Control = holder;
  };
  ItemsLayout->FOnDisappearEvent = [this](TRecyclerViewFrame&, int32_t,
                                          TRecyclerViewFrame::TRecyclerControl& item) {
    // The control can be null, for example when the appear handler returned early; only a real
    // holder goes to the spares.
    if (auto* holder = static_cast<TRectangle*>(item.Control.data())) FSpareHolders.push_back(holder);
    item.Control = nullptr;
  };
  // The rows in view follow the page's scrolling.
  QScrollBar* bar = VertScrollBox->verticalScrollBar();
  QObject::connect(bar, &QScrollBar::valueChanged, ItemsLayout, [this] { ItemsLayout->UpdateControls(); });
  // The range can change while the scroll value stays the same, for example when the window is
  // resized, so valueChanged alone would miss it.
  QObject::connect(bar, &QScrollBar::rangeChanged, ItemsLayout, [this] { ItemsLayout->UpdateControls(); });
}

void TDEXHistoryForm::FormShow() {
  // Only the pairs are asked for here, and only when the client is ready; the orders themselves
  // are requested through RequestTab.
  if (ShowDEXReadiness()) AppCore().DEXRequestPairs();
}

void TDEXHistoryForm::SetStatusOnline() {
  DEXConnectionStatusFrame->SetStatus(true);
  AppCore().DEXConnect();
}

void TDEXHistoryForm::SetStatusOffline() { DEXConnectionStatusFrame->SetStatus(false); }

bool TDEXHistoryForm::IsActive() const { return Application().ActiveForm() == this; }

// Hides both the list and the empty notice, so nothing from the previous tab stays in sight until
// RebuildList shows one of them. It sends no request; callers that need fresh orders do so
// afterwards, when FOpenedTab already names the new tab.
void TDEXHistoryForm::SelectTab(bool opened) {
  SetLabelColor(OpenedLabel, opened ? kDexHeadline : kInactiveText);
  SetLabelColor(ClosedLabel, opened ? kInactiveText : kDexHeadline);
  ItemsLayout->hide();
  NoOrdersLayout->hide();
  FOpenedTab = opened;
}

void TDEXHistoryForm::RequestTab() {
  if (FOpenedTab) {
    AppCore().DEXRequestActiveOrders(FDexFilterOrder);
  } else {
    AppCore().DEXRequestHistoryOrders(FDexFilterOrder);
  }
}

// Goes to the Opened tab without a request of its own, so the list stays hidden until an answer
// for that tab is accepted.
void TDEXHistoryForm::SetPair(const TDexPair& pair) {
  FDexPair = pair;
  NavigationFooter->SetPair(pair);
  SelectTab(true);
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
}

// Tab clicks also come through here with the unchanged filter, so storing and requesting follow
// one path.
void TDEXHistoryForm::SetHistoryFilter(const TDexFilterOrder& filter) {
  FDexFilterOrder = filter;
  RequestTab();
}

void TDEXHistoryForm::SetPairs(const TDexPairs& pairs) { FDexPairs = pairs; }

void TDEXHistoryForm::SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) {
  // An answer that arrives after the user has gone to Closed is dropped; otherwise active orders
  // would be listed under the wrong tab.
  if (IsActive() && FOpenedTab) RebuildList(pair, orders);
}

void TDEXHistoryForm::SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) {
  if (IsActive() && !FOpenedTab) RebuildList(pair, orders);
}

void TDEXHistoryForm::OrdersAndTradesAlert() {
  // The shown tab is asked for again with the stored filter; the new answer then replaces the
  // list.
  if (IsActive()) RequestTab();
}

void TDEXHistoryForm::CancelOrder(int32_t orderID) {
  if (!FOpenedTab) return;
  // Rows() covers only the rows that exist now. The stored ID lets the appear handler mark the
  // order when its row is made later.
  FClosingOrders.push_back(orderID);
  for (TDEXOrdersItem* row : Rows())
    if (row->Tag == orderID) row->SetStatus(10);
  AppCore().DEXCancelOrder(orderID);
}

// A new answer brings each order's own status, so the closing marks are dropped together with the
// old orders.
void TDEXHistoryForm::RebuildList(const std::string& pair, const TDexInfoOrders& orders) {
  FOrders.clear();
  FClosingOrders.clear();
  for (const TDexInfoOrder& order : orders) {
    TDexPair rowPair;
    // An empty `pair` means that each order names its own pair, and order.Pair is used instead. An
    // order whose pair text cannot be split is left out, so FOrders can be shorter than `orders`.
    if (DEXSplitPair(pair.empty() ? order.Pair : pair, rowPair)) FOrders.emplace_back(order, rowPair);
  }
  // Every row is made anew from the list (the holders reused), laid out once.
  ItemsLayout->setVisible(!FOrders.empty());
  NoOrdersLayout->setVisible(FOrders.empty());
  if (FOrders.empty())
    NoOrdersLabel->setText(UIText(FOpenedTab ? TUIText::NoOpenedOrders : TUIText::NoOrders));
  // This comes after FOrders is complete, because the appear handler takes the orders from it by
  // index.
  ItemsLayout->SetControlsCount(static_cast<int32_t>(FOrders.size()));
}

// Entries without a control are skipped, so a position in the result is not an index into FOrders:
// if only orders 10 to 14 have rows, the first element shows order 10.
std::vector<TDEXOrdersItem*> TDEXHistoryForm::Rows() const {
  std::vector<TDEXOrdersItem*> rows;
  for (int32_t i = 0; i < ItemsLayout->ControlsCount(); ++i)
    if (QWidget* holder = ItemsLayout->Item(i).Control)
      if (auto* row = ChildOfType<TDEXOrdersItem>(holder)) rows.push_back(row);
  return rows;
}

void TDEXHistoryForm::OpenedLayoutClick() {
  // The tab is switched before the request, since RequestTab chooses the kind of orders by
  // FOpenedTab.
  SelectTab(true);
  SetHistoryFilter(FDexFilterOrder);
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
}

void TDEXHistoryForm::ClosedLayoutClick() {
  SelectTab(false);
  SetHistoryFilter(FDexFilterOrder);
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
}

void TDEXHistoryForm::HistoryFilterButtonClick() {
  // The drawer is made at the first press and reused later; each opening hands it the current
  // filter and the pairs last received.
  if (FHistoryFilterBaseFrame == nullptr) FHistoryFilterBaseFrame = new THistoryFilterBaseFrame(this);
  FHistoryFilterBaseFrame->HistoryFilter(this, FDexFilterOrder, FDexPairs);
}

void RegisterDEXHistoryScreen() {
  RegisterScreen(TScreenSlot::DEXHistory, [] { return new TDEXHistoryForm; });
}
