#include "Form.DEX.History.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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
  ItemsLayout = new QWidget;
  FItems = new QVBoxLayout(ItemsLayout);
  FItems->setContentsMargins(0, 0, 0, 0);
  FItems->setSpacing(0);
  ItemsLayout->setFixedHeight(0);
  ItemsLayout->hide();
  rows->addWidget(ItemsLayout);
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
  Column->addWidget(VertScrollBox, 1);
  AddNavigationFooter(-1);

  FDexFilterOrder.FromDate = FDexFilterOrder.ToDate = DEXNow();
  FDexFilterOrder.CheckBuy = FDexFilterOrder.CheckSell = true;
  OnShow = [this] { FormShow(); };
}

TDEXHistoryForm::~TDEXHistoryForm() {
  if (FHistoryFilterBaseFrame != nullptr) FHistoryFilterBaseFrame->Close();
}

void TDEXHistoryForm::FormShow() {
  if (ShowDEXReadiness()) AppCore().DEXRequestPairs();
}

void TDEXHistoryForm::SetStatusOnline() {
  DEXConnectionStatusFrame->SetStatus(true);
  AppCore().DEXConnect();
}

void TDEXHistoryForm::SetStatusOffline() { DEXConnectionStatusFrame->SetStatus(false); }

bool TDEXHistoryForm::IsActive() const { return Application().ActiveForm() == this; }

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

void TDEXHistoryForm::SetPair(const TDexPair& pair) {
  FDexPair = pair;
  NavigationFooter->SetPair(pair);
  SelectTab(true);
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
}

void TDEXHistoryForm::SetHistoryFilter(const TDexFilterOrder& filter) {
  FDexFilterOrder = filter;
  RequestTab();
}

void TDEXHistoryForm::SetPairs(const TDexPairs& pairs) { FDexPairs = pairs; }

void TDEXHistoryForm::SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) {
  if (IsActive() && FOpenedTab) RebuildList(pair, orders);
}

void TDEXHistoryForm::SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) {
  if (IsActive() && !FOpenedTab) RebuildList(pair, orders);
}

void TDEXHistoryForm::OrdersAndTradesAlert() {
  if (IsActive()) RequestTab();
}

void TDEXHistoryForm::CancelOrder(int32_t orderID) {
  if (!FOpenedTab) return;
  for (TDEXOrdersItem* row : Rows())
    if (row->Tag == orderID) row->SetStatus(10);
  AppCore().DEXCancelOrder(orderID);
}

void TDEXHistoryForm::RebuildList(const std::string& pair, const TDexInfoOrders& orders) {
  while (QLayoutItem* item = FItems->takeAt(0)) {
    if (QWidget* container = item->widget()) {
      container->hide();
      container->deleteLater();
    }
    delete item;
  }
  ItemsLayout->setFixedHeight(0);
  ItemsLayout->hide();
  NoOrdersLayout->hide();
  std::vector<TDEXOrdersItem*> made;
  for (const TDexInfoOrder& order : orders) {
    TDexPair rowPair;
    if (!DEXSplitPair(pair.empty() ? order.Pair : pair, rowPair)) continue;
    auto* row = new TDEXOrdersItem;
    row->SetOrder(order, rowPair);
    made.push_back(row);
  }
  for (size_t i = 0; i < made.size(); ++i) {
    auto* container = new TRectangle;
    container->FillColor = 0;
    container->setFixedHeight(kRowHeight);
    auto* fill = new QVBoxLayout(container);
    fill->setContentsMargins(0, 0, 0, 0);
    made[i]->setObjectName(QString("OrderFrame%1").arg(NameIndex++));
    made[i]->Line->setVisible(i + 1 < made.size());
    fill->addWidget(made[i]);
    FItems->addWidget(container);
  }
  ItemsLayout->setFixedHeight(static_cast<int>(made.size()) * kRowHeight);
  if (!made.empty()) {
    ItemsLayout->show();
  } else {
    NoOrdersLabel->setText(UIText(FOpenedTab ? TUIText::NoOpenedOrders : TUIText::NoOrders));
    NoOrdersLayout->show();
  }
}

std::vector<TDEXOrdersItem*> TDEXHistoryForm::Rows() const {
  std::vector<TDEXOrdersItem*> rows;
  for (int i = 0; i < FItems->count(); ++i)
    if (QWidget* container = FItems->itemAt(i)->widget())
      if (auto* row = ChildOfType<TDEXOrdersItem>(container)) rows.push_back(row);
  return rows;
}

void TDEXHistoryForm::OpenedLayoutClick() {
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
  if (FHistoryFilterBaseFrame == nullptr) FHistoryFilterBaseFrame = new THistoryFilterBaseFrame(this);
  FHistoryFilterBaseFrame->HistoryFilter(this, FDexFilterOrder, FDexPairs);
}

void RegisterDEXHistoryScreen() {
  RegisterScreen(TScreenSlot::DEXHistory, [] { return new TDEXHistoryForm; });
}
