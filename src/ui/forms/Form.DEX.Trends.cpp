

/*
 * Builds the widgets of a trading pair's screen and keeps them in step with the data that arrives
 * for that pair. SetPair stores the pair and asks the core for its configuration, subscription,
 * candles and trades; the answers come back through setters that compare their pair text with
 * PairText() before they touch a widget. The order book and trade lists are rebuilt from scratch
 * on each fill, and their areas get fixed heights worked out from row counts, so row heights,
 * spacings and header heights must agree. The constructor has to build every part before it sets
 * the first visible state, because the click handlers it calls use widgets of several parts.
 */
#include "Form.DEX.Trends.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include "App.Intf.h"
#include "Frame.DEX.OrderBookItem.h"
#include "Frame.DEX.TradeItem.h"
#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.MakeFigure.h"
#include "UI.PairSlash.h"

namespace {

constexpr int kTrendsTabHeight = 36;
constexpr int kTrendsChartHeight = 160;
// The room between a caption of the header and its figure.
constexpr int kTrendsFigureGap = 8;

// A clickable caption: the tab or chart switch, 20 wider than its label.
TClickRectangle* TrendsCaptionButton(QLabel* label) { return DEXTabButton(label, 10, kTrendsTabHeight); }

// The widget has no parent until the caller adds it to a layout. Margins and spacing of 0 matter:
// OrderBookFilling and SetDEXHistoryTrades take a list's height as row count times row height, and
// a gap between rows would make the content taller than the height set.
QWidget* TrendsColumn(QVBoxLayout*& layout) {
  auto* widget = new QWidget;
  layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return widget;
}

// A caption at the left and its value at the right.
QLabel* AddOverviewRow(QVBoxLayout* rows, TUIText caption, QLabel*& captionLabel) {
  // The caption label goes out through the reference and the value label through the result. The
  // value starts empty and, with the stretch, takes all the width the caption leaves, so its right
  // alignment reaches the margin.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 6, 0, 6);
  captionLabel = MakeLabel(nullptr, UIText(caption), kTypeSmall, kDexSecondary);
  QLabel* value = MakeLabel(nullptr, {}, kTypeSmall, kDexHeadline);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(captionLabel);
  row->addWidget(value, 1);
  rows->addLayout(row);
  return value;
}

// The height of the orders or trades area; collapsed to 0 it shows nothing
// of its content.
void SetAreaHeight(QWidget* area, int height) {
  area->setFixedHeight(height);
  // Only the direct children are switched. A deeper search would also reach the row containers
  // that ClearRows has hidden but that are not yet deleted, and show them again. The area's own
  // visibility is left alone, so filling a tab that is not chosen doesn't bring it forward.
  for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    child->setVisible(height > 0);
}

// `row` in a borderless, unfilled rectangle `height` high.
QWidget* RowContainer(QWidget* row, int height) {
  // The fixed height equals the one used in the height sums of the lists, whatever height the row
  // itself would ask for. Deleting the container deletes the row with it, which is what ClearRows
  // relies on.
  auto* container = new TRectangle;
  container->FillColor = 0;
  container->setFixedHeight(height);
  auto* inside = new QVBoxLayout(container);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(row);
  return container;
}

}  // namespace

QStringList DEXTimeFrameItems() {
  // The position in this table is the period code: the combo box is filled in this order and its
  // current index is sent as FPeriod. Index 0 is 1 minute, index 4 is 1 hour, index 11 is 1 month.
  // Reordering or inserting an entry changes which candles are asked for.
  const struct {
    int Count;
    TUIText Text;
  } frames[] = {{1, TUIText::UnitMinute},   {5, TUIText::UnitMinutes},   {15, TUIText::UnitMinutes},
                {30, TUIText::UnitMinutes}, {1, TUIText::UnitHour},      {2, TUIText::UnitHoursFew},
                {4, TUIText::UnitHoursFew}, {6, TUIText::UnitHoursMany}, {12, TUIText::UnitHoursMany},
                {1, TUIText::UnitDay},      {1, TUIText::UnitWeek},      {1, TUIText::UnitMonth}};
  QStringList items;
  for (const auto& f : frames) items << QString::number(f.Count) + " " + UIText(f.Text);
  return items;
}

// The order of the Build calls is the order of the parts from top to bottom. ShowPairOrChoice
// needs the scroll box, NoPairState and the buy and sell frame, so it can only follow
// BuildBuySell.
TDEXTrendsForm::TDEXTrendsForm() {
  QVBoxLayout* rows = nullptr;
  VertScrollBox = MakeVertScrollBox(rows, 0, 8, 0, 10);
  VertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setSpacing(4);
  ControlledScrollBox = VertScrollBox;
  BuildHeader(rows);
  BuildCharts(rows);
  BuildTabs(rows);
  // Takes up the spare height below the content, so a short or collapsed tab leaves the header and
  // chart at the top and unstretched.
  rows->addStretch();
  Column->addWidget(VertScrollBox, 1);
  NoPairState = new TEmptyStateFrame("trends", UIText(TUIText::ChoosePairToTrade));
  // Has the same stretch as the scroll box; ShowPairOrChoice shows just one of the two, so either
  // fills the whole room above the buttons.
  Column->addWidget(NoPairState, 1);
  BuildBuySell();
  ShowPairOrChoice();
  SetTextWeightMediumAll(
      {FirstPairLabel, SecondPairLabel, OrdersButtonLabel, TradesButtonLabel, OverviewButtonLabel});
  // The handlers are called directly to set the first tab and chart. These two only change colours
  // and visibility, whereas TradesButtonLayoutClick would also send a request, here for a pair not
  // set yet.
  OrdersButtonLayoutClick();
  PriceLabelClick();
  OnShow = [this] { FormShow(); };
}

void TDEXTrendsForm::BuildHeader(QVBoxLayout* rows) {
  auto* header = new QWidget;
  auto* grid = new QGridLayout(header);
  grid->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  auto* pair = new QHBoxLayout;
  pair->setSpacing(0);
  FirstPairLabel = MakeLabel(nullptr, {}, kTypeButton, kDexHeadline);
  SlashLabel = new TPairSlash(kTypeButton, kDexHeadline);
  // Shown with a pair's names (RefreshHeader).
  SlashLabel->hide();
  SecondPairLabel = MakeLabel(nullptr, {}, kTypeButton, kDexSecondary);
  pair->addWidget(FirstPairLabel);
  pair->addWidget(SlashLabel);
  pair->addWidget(SecondPairLabel);
  pair->addStretch();
  grid->addLayout(pair, 0, 0, 1, 2);
  // Each figure has a line of its own, so that a caption gets the room its
  // own figure leaves, not the room of the widest figure of the list
  // (FitFigureLines).
  const auto addRow = [&](int row, TUIText caption, QLabel*& captionLabel, QLabel*& value) {
    // The grid row holds one nested layout across both columns, so the widths in one line don't
    // depend on those of the other lines. The caption may wrap and takes the spare width; the
    // figure has no stretch.
    captionLabel = MakeLabel(nullptr, UIText(caption), kTypeCaption, kDexSecondary);
    captionLabel->setWordWrap(true);
    value = MakeFigure(nullptr, {}, kTypeCaption, kDexHeadline);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* figure = new QHBoxLayout;
    figure->setSpacing(kTrendsFigureGap);
    figure->addWidget(captionLabel, 1);
    figure->addWidget(value);
    grid->addLayout(figure, row, 0, 1, 2);
  };
  addRow(1, TUIText::LastPrice, LastPriceLabel, LastPricePriceLabel);
  // The cast holds because addRow makes its values with MakeFigure; FitFigureLines depends on the
  // same for all four figures.
  static_cast<TFigureLabel*>(LastPricePriceLabel)->SetSizes(15, kTypeFloor);
  SetTextWeightMedium(LastPricePriceLabel);
  addRow(2, TUIText::ChangeIn24h, PriceChange24hLabel, PriceChange24hPercentLabel);
  addRow(3, TUIText::SmallestPriceIn24h, PriceReduction24hLabel, PriceReduction24hDataLabel);
  addRow(4, TUIText::HighestPriceIn24h, PriceIncrease24hLabel, PriceIncrease24hDataLabel);
  // The figures are still empty here, so this only gives the captions their first widths;
  // RefreshHeader measures again once there are texts.
  FitFigureLines();
  rows->addWidget(header);
}

void TDEXTrendsForm::BuildCharts(QVBoxLayout* rows) {
  auto* switches = new QHBoxLayout;
  // The caption buttons have 10 of padding on each side of their label. Taking 10 off the margin
  // puts the first label's text, not its button, on the screen margin; BuildTabs does the same.
  switches->setContentsMargins(kScreenMargin - 10, 0, kScreenMargin, 0);
  switches->setSpacing(0);
  PriceLabel = MakeLabel(nullptr, UIText(TUIText::Price), kTypeSmall, kDexHeadline);
  DepthLabel = MakeLabel(nullptr, UIText(TUIText::Depth), kTypeSmall, kInactiveText);
  PriceLabelButton = TrendsCaptionButton(PriceLabel);
  DepthLabelButton = TrendsCaptionButton(DepthLabel);
  PriceLabelButton->OnClick = [this] { GuardedCall([this] { PriceLabelClick(); }); };
  DepthLabelButton->OnClick = [this] { GuardedCall([this] { DepthLabelClick(); }); };
  switches->addWidget(PriceLabelButton);
  switches->addWidget(DepthLabelButton);
  switches->addStretch();
  TimeFrameLayout = new QWidget;
  auto* frame = new QHBoxLayout(TimeFrameLayout);
  frame->setContentsMargins(0, 0, 0, 0);
  TimeFrameComboBox = new TKitChoice;
  TimeFrameComboBox->setFixedHeight(30);
  TimeFrameComboBox->setAccessibleName(UIText(TUIText::Period));
  frame->addWidget(TimeFrameComboBox);
  switches->addWidget(TimeFrameLayout);
  rows->addLayout(switches);

  // The items go in before OnChange is set, so filling the box can't call TimeFrameComboBoxChange
  // and ask for candles while there is no pair.
  for (const QString& item : DEXTimeFrameItems()) TimeFrameComboBox->addItem(item);
  TimeFrameComboBox->OnChange = [this] { GuardedCall([this] { TimeFrameComboBoxChange(); }); };

  // Goes over the addresses of the two members so that both chart holders are made alike. Both sit
  // in the same column, and PriceLabelClick and DepthLabelClick see to it that one is hidden.
  for (QWidget** layout : {&ChartCandlesLayout, &ChartVolumesLayout}) {
    *layout = new QWidget;
    // Low enough that the chosen tab's captions and first lines show
    // under it in the window.
    (*layout)->setFixedHeight(kTrendsChartHeight);
    auto* fill = new QVBoxLayout(*layout);
    // As much room on the right as on the left: the price labels at the
    // right end stay clear of the scroll box's edge.
    fill->setContentsMargins(kScreenMargin / 2, 0, kScreenMargin / 2, 0);
    rows->addWidget(*layout);
  }
  CreatePriceChart();
  CreateDepthChart();
}

void TDEXTrendsForm::BuildTabs(QVBoxLayout* rows) {
  auto* tabs = new QHBoxLayout;
  tabs->setContentsMargins(kScreenMargin - 10, 6, kScreenMargin, 0);
  tabs->setSpacing(0);
  OrdersButtonLabel = MakeLabel(nullptr, UIText(TUIText::Orders), kTypeSmall, kDexHeadline);
  TradesButtonLabel = MakeLabel(nullptr, UIText(TUIText::Trades), kTypeSmall, kInactiveText);
  OverviewButtonLabel = MakeLabel(nullptr, UIText(TUIText::Overview), kTypeSmall, kInactiveText);
  OrdersButtonLayout = TrendsCaptionButton(OrdersButtonLabel);
  TradesButtonLayout = TrendsCaptionButton(TradesButtonLabel);
  OverviewButtonLayout = TrendsCaptionButton(OverviewButtonLabel);
  OrdersButtonLayout->OnClick = [this] { GuardedCall([this] { OrdersButtonLayoutClick(); }); };
  TradesButtonLayout->OnClick = [this] { GuardedCall([this] { TradesButtonLayoutClick(); }); };
  OverviewButtonLayout->OnClick = [this] { GuardedCall([this] { OverviewButtonLayoutClick(); }); };
  for (TClickRectangle* tab : {OrdersButtonLayout, TradesButtonLayout, OverviewButtonLayout})
    tabs->addWidget(tab);
  tabs->addStretch();
  rows->addLayout(tabs);

  // The order book: buy lines at the left, sell lines at the right.
  OrdersLayout = new QWidget;
  auto* sides = new QHBoxLayout(OrdersLayout);
  sides->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  // Wide enough apart that the demand's volumes and the supply's prices read as
  // two lists.
  sides->setSpacing(kSpaceLarge);
  // Builds one side of the book and hands its widgets out through the reference parameters, so
  // each call must name the members of a single side. Both sides are added with stretch 1 and
  // share the width equally.
  const auto side = [&](QWidget*& layout, QWidget*& header, QLabel*& title, QLabel*& price,
                        QLabel*& priceToken, QLabel*& amount, QLabel*& amountToken, TUIText titleText,
                        QWidget*& list) {
    QVBoxLayout* column = nullptr;
    QWidget* whole = TrendsColumn(column);
    whole->setObjectName("side");
    QVBoxLayout* top = nullptr;
    header = TrendsColumn(top);
    title = MakeLabel(nullptr, UIText(titleText), kTypeCaption, kDexHeadline);
    top->addWidget(title);
    auto* captions = new QGridLayout;
    captions->setSpacing(0);
    price = MakeLabel(nullptr, UIText(TUIText::Price), kTypeFloor, kDexSecondary);
    priceToken = MakeLabel(nullptr, {}, kTypeFloor, kDexSecondary);
    amount = MakeLabel(nullptr, UIText(TUIText::Volume), kTypeFloor, kDexSecondary);
    amountToken = MakeLabel(nullptr, {}, kTypeFloor, kDexSecondary);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountToken->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    captions->addWidget(price, 0, 0);
    captions->addWidget(priceToken, 1, 0);
    captions->addWidget(amount, 0, 1);
    captions->addWidget(amountToken, 1, 1);
    top->addLayout(captions);
    // Fixing the height also makes header->height() right at once, before any layout pass;
    // OrderBookFilling adds it to the height of the lines.
    header->setFixedHeight(header->sizeHint().height());
    column->addWidget(header);
    QVBoxLayout* lines = nullptr;
    layout = TrendsColumn(lines);
    QVBoxLayout* listRows = nullptr;
    // The rows get a widget of their own inside `layout`. ClearRows takes every item out of the
    // list's layout, so the stretch has to stay in the outer one, where it survives a refill.
    list = TrendsColumn(listRows);
    lines->addWidget(list);
    lines->addStretch();
    column->addWidget(layout);
    column->addStretch();
    sides->addWidget(whole, 1);
  };
  side(BuyLayout, BuyHeaderLayout, DemandLabel, BuyPriceLabel, BuyPriceTokenLabel, BuyAmountLabel,
       BuyAmountTokenLabel, TUIText::Demand, BuyOrderBookVertScrollBox);
  side(SellLayout, SellHeaderLayout, SupplyLabel, SellPriceLabel, SellPriceTokenLabel, SellAmountLabel,
       SellAmountTokenLabel, TUIText::SupplyOfMarket, SellOrderBookVertScrollBox);
  rows->addWidget(OrdersLayout);

  // The latest trades.
  QVBoxLayout* trades = nullptr;
  TradesLayout = TrendsColumn(trades);
  trades->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  TradesHeaderLayout = new QWidget;
  // The captions lie as the rows' two lines do: side and date, then price
  // and volume.
  auto* captions = new QGridLayout(TradesHeaderLayout);
  captions->setContentsMargins(0, 4, 0, 4);
  captions->setSpacing(0);
  TradesTypeLabel = MakeLabel(nullptr, UIText(TUIText::Type), kTypeCaption, kDexSecondary);
  TradesPriceLabel = MakeLabel(nullptr, UIText(TUIText::Price), kTypeCaption, kDexSecondary);
  TradesQuantityLabel = MakeLabel(nullptr, UIText(TUIText::Volume), kTypeCaption, kDexSecondary);
  TradesQuantityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TradesDateLabel = MakeLabel(nullptr, UIText(TUIText::Date), kTypeCaption, kDexSecondary);
  TradesDateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  captions->addWidget(TradesTypeLabel, 0, 0);
  captions->addWidget(TradesDateLabel, 0, 1);
  captions->addWidget(TradesPriceLabel, 1, 0);
  captions->addWidget(TradesQuantityLabel, 1, 1);
  // SetDEXHistoryTrades adds this height to that of the rows, so it has to be settled before the
  // first trades come.
  TradesHeaderLayout->setFixedHeight(TradesHeaderLayout->sizeHint().height());
  trades->addWidget(TradesHeaderLayout);
  QVBoxLayout* tradeRows = nullptr;
  TradeItemsLayout = TrendsColumn(tradeRows);
  trades->addWidget(TradeItemsLayout);
  trades->addStretch();
  rows->addWidget(TradesLayout);

  // The pair's overview.
  QVBoxLayout* overview = nullptr;
  OverviewLayout = TrendsColumn(overview);
  overview->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  // The four values stay empty until SetPairConfig accepts a configuration for the pair.
  RatingDataLabel = AddOverviewRow(overview, TUIText::Rating, RatingLabel);
  ReleaseTimeDataLabel = AddOverviewRow(overview, TUIText::ReleaseTime, ReleaseTimeLabel);
  TotalAmountDataLabel = AddOverviewRow(overview, TUIText::TotalAmount, TotalAmountLabel);
  AmountCirculationDataLabel = AddOverviewRow(overview, TUIText::AmountInCirculation, AmountCirculationLabel);
  rows->addWidget(OverviewLayout);
}

void TDEXTrendsForm::BuildBuySell() {
  // Added to the form's column and not to the scrolled rows, so the two buttons stay in place
  // while the content scrolls. Being added last puts them at the bottom.
  DEXBuySellFrame1 = new TDEXBuySellFrame;
  DEXBuySellFrame1->BuyRectangle->OnClick = [this] {
    GuardedCall([this] { DEXBuySellFrame1BuyRectangleClick(); });
  };
  DEXBuySellFrame1->SellRectangle->OnClick = [this] {
    GuardedCall([this] { DEXBuySellFrame1SellRectangleClick(); });
  };
  Column->addWidget(DEXBuySellFrame1);
}

// Also the key by which answers are matched, for example "ZBTC/NUBX". With no pair set it is just
// "/".
std::string TDEXTrendsForm::PairText() const { return FDexPair.SymbolBase + "/" + FDexPair.SymbolCounter; }

bool TDEXTrendsForm::IsActive() const { return Application().ActiveForm() == this; }

// Collapses both lists until new data gives them a height again. Setting the ratio to 0 makes
// RefreshHeader use the pair's own last price until another candle update brings one, and clearing
// the flag means that only a disconnection from now on leads to a reload.
void TDEXTrendsForm::FormShow() {
  SetAreaHeight(OrdersLayout, 0);
  SetAreaHeight(TradesLayout, 0);
  FDexCandleUpdate.Ratio = 0;
  FlagDisconnect = false;
  ShowDEXReadiness();
}

void TDEXTrendsForm::SetStatusOnline() {
  DEXConnectionStatusFrame->SetStatus(true);
  // Repeated online reports stop here; only one that follows SetStatusOffline reconnects. The
  // connection is asked for before the pair's data, since the requests and the subscription have
  // to be made anew.
  if (!FlagDisconnect) return;
  FlagDisconnect = false;
  AppCore().DEXConnect();
  RequestPairData();
}

void TDEXTrendsForm::SetStatusOffline() {
  DEXConnectionStatusFrame->SetStatus(false);
  FlagDisconnect = true;
}

// Reads the pair, FPeriod, FBegin and FEnd from the members, so callers must set these first.
void TDEXTrendsForm::RequestPairData() {
  const std::string pair = PairText();
  AppCore().DEXRequestPairConfig(pair);
  AppCore().DEXSubscribe(pair);
  AppCore().DEXRequestCandles(pair, FPeriod, FBegin, FEnd);
  AppCore().DEXRequestTrades(pair);
}

// Only the base symbol is tested: a pair without one is replaced by the default pair.
void TDEXTrendsForm::SetPair(const TDexPair& pair) {
  if (!pair.SymbolBase.empty()) {
    FDexPair = pair;
  } else {
    // Starting from an empty pair drops the price, extremes and change of the pair shown before,
    // which would otherwise stand beside the new symbols.
    FDexPair = TDexPair{};
    FDexPair.SymbolBase = "ZBTC";
    FDexPair.SymbolCounter = "NUBX";
  }
  // The time frame is taken from the combo box, so the user's choice outlasts a change of pair.
  FPeriod = TimeFrameComboBox->currentIndex();
  FBegin = 0;
  FEnd = kCandlesEnd;
  RequestPairData();
  RefreshHeader();
  ShowPairOrChoice();
}

void TDEXTrendsForm::ShowPairOrChoice() {
  // Both symbols are needed; a pair with only one still counts as not chosen and also hides the
  // buy and sell buttons.
  const bool chosen = !FDexPair.SymbolBase.empty() && !FDexPair.SymbolCounter.empty();
  VertScrollBox->setVisible(chosen);
  DEXBuySellFrame1->setVisible(chosen);
  NoPairState->setVisible(!chosen);
}

void TDEXTrendsForm::SetPairs(const TDexPairs& pairs) {
  for (const TDexPair& pair : pairs) {
    // Both symbols must match, so the same base against another counter is passed over. The loop
    // goes on after a match: if the pair occurs twice, the last entry stays. If it doesn't occur,
    // the header keeps its figures.
    if (pair.SymbolBase != FDexPair.SymbolBase || pair.SymbolCounter != FDexPair.SymbolCounter) continue;
    FDexPair = pair;
    RefreshHeader();
  }
}

void TDEXTrendsForm::SetPairConfig(const TDexPairConfig& config) {
  if (config.Pair != PairText()) return;
  FDexPairConfig = config;
  RatingDataLabel->setText(QString::number(config.Rate));
  ReleaseTimeDataLabel->setText(QString::fromStdString(DEXShortDate(config.DateCreate)));
  TotalAmountDataLabel->setText(QString::fromStdString(FormatAmount(config.Emission, 10)));
  AmountCirculationDataLabel->setText(QString::fromStdString(FormatAmount(config.Volume, 10)));
  // The book rows are given the configuration when they are made, so the stored book is laid out
  // again to apply the new one. It passes the member itself, which OrderBookFilling then assigns
  // to itself without effect. While the screen isn't active, that call returns early and only the
  // labels above have changed.
  OrderBookFilling(PairText(), FDexOrderBook);
}

void TDEXTrendsForm::TradingAlert() {
  if (IsActive()) AppCore().DEXRequestTrades(PairText());
}

// Shares out a line in minimum widths. Say the line is 300, the caption's widest word 60 and the
// figure 100 at its smallest size: the figure gets 100 and 200 remain. A caption 180 wide gets 181
// and stays on one line; one 250 wide gets 200 and wraps. A figure of 280 is held to 240, so the
// widest word still fits. It measures the present texts, so it must run after each change of them.
void TDEXTrendsForm::FitFigureLines() {
  const int line = kWidth - 2 * kScreenMargin - kTrendsFigureGap;
  const std::pair<QLabel*, QLabel*> lines[] = {{LastPriceLabel, LastPricePriceLabel},
                                               {PriceChange24hLabel, PriceChange24hPercentLabel},
                                               {PriceReduction24hLabel, PriceReduction24hDataLabel},
                                               {PriceIncrease24hLabel, PriceIncrease24hDataLabel}};
  for (const auto& [caption, value] : lines) {
    const auto* figure = static_cast<const TFigureLabel*>(value);
    QFont smallest = figure->font();
    smallest.setPixelSize(static_cast<int>(std::lround(figure->Floor())));
    const QFontMetrics metrics = caption->fontMetrics();
    int word = 0;
    // A wrapped caption breaks between words, so its widest word is the least width it can do
    // with.
    for (const QString& part : caption->text().split(' '))
      word = std::max(word, metrics.horizontalAdvance(part));
    // The figure keeps one line, at its smallest size if it must; the caption
    // keeps one line in what that leaves, else it wraps.
    const int figureWidth = std::min(QFontMetrics(smallest).horizontalAdvance(figure->text()), line - word);
    value->setMinimumWidth(figureWidth);
    // A label wraps a text as wide as itself: one more pixel keeps its line.
    const int whole = metrics.horizontalAdvance(caption->text()) + 1;
    caption->setMinimumWidth(std::max(word, std::min(whole, line - figureWidth)));
  }
}

void TDEXTrendsForm::RefreshHeader() {
  const QString base = QString::fromStdString(FDexPair.SymbolBase);
  const QString counter = QString::fromStdString(FDexPair.SymbolCounter);
  FirstPairLabel->setText(base);
  SellAmountTokenLabel->setText("(" + base + ")");
  BuyAmountTokenLabel->setText("(" + base + ")");
  SecondPairLabel->setText(counter);
  SlashLabel->setVisible(!base.isEmpty() && !counter.isEmpty());
  SellPriceTokenLabel->setText("(" + counter + ")");
  BuyPriceTokenLabel->setText("(" + counter + ")");
  // A ratio of 0 in the last candle update stands for "none yet"; the price that came with the
  // pair is used then.
  const long double last = FDexCandleUpdate.Ratio != 0 ? FDexCandleUpdate.Ratio : FDexPair.Ratio;
  LastPricePriceLabel->setText(
      QString::fromStdString(AppCore().FormatAmount(FDexPair.SymbolCounter, last, true)));
  PriceIncrease24hDataLabel->setText(
      QString::fromStdString(AppCore().FormatAmount(FDexPair.SymbolCounter, FDexPair.Max, true)));
  PriceReduction24hDataLabel->setText(
      QString::fromStdString(AppCore().FormatAmount(FDexPair.SymbolCounter, FDexPair.Min, true)));
  PriceChange24hPercentLabel->setText(QString::fromStdString(FormatPercent(FDexPair.Percent)));
  // Has to follow the four setText calls above, since it measures the new figures.
  FitFigureLines();
  // A change of exactly 0 gets the buy colour, like a rise.
  SetLabelColor(PriceChange24hPercentLabel, FDexPair.Percent < 0 ? kDexSell : kDexBuy);
}

QVBoxLayout* TDEXTrendsForm::ClearRows(QWidget* list) {
  // The cast needs a `list` made by TrendsColumn, whose layout is a QVBoxLayout.
  auto* rows = static_cast<QVBoxLayout*>(list->layout());
  while (QLayoutItem* item = rows->takeAt(0)) {
    if (QWidget* container = item->widget()) {
      // deleteLater frees the container only when control is back in the event loop. Without
      // hiding it first, the old row would still be visible among the new ones until then.
      container->hide();
      container->deleteLater();
    }
    // takeAt hands the layout item over to the caller, and deleting it doesn't delete the widget,
    // so both have to be freed.
    delete item;
  }
  return rows;
}

// Rebuilds both lists, sizes the area by the taller side and passes the extremes of the whole book
// to the depth chart. A book for another pair, or one that comes while the screen isn't active, is
// dropped before it is stored.
void TDEXTrendsForm::OrderBookFilling(const std::string& pair, const TDexOrderBook& orderBook) {
  if (pair != PairText() || !IsActive()) return;
  FDexOrderBook = orderBook;
  double amountMax = 0, amountMin = 0, priceMax = 0, priceMin = 0;
  if (const std::vector<TDexLineBook>& first = !orderBook.Buy.empty() ? orderBook.Buy : orderBook.Sell;
      !first.empty()) {
    // The minimums start from a real line, of the sell side if there are no buys. Starting from 0
    // they would stay 0: with prices 9, 10, 11 and 12 the minimum must come out as 9. If both
    // sides are empty, all four extremes remain 0.
    amountMin = static_cast<double>(first.front().Amount);
    priceMin = static_cast<double>(first.front().Price);
  }
  for (const auto* lines : {&orderBook.Buy, &orderBook.Sell}) {
    for (const TDexLineBook& line : *lines) {
      amountMax = std::max(amountMax, static_cast<double>(line.Amount));
      amountMin = std::min(amountMin, static_cast<double>(line.Amount));
      priceMax = std::max(priceMax, static_cast<double>(line.Price));
      priceMin = std::min(priceMin, static_cast<double>(line.Price));
    }
  }
  const auto fill = [&](QWidget* list, const std::vector<TDexLineBook>& lines, uint8_t side,
                        const char* name) {
    QVBoxLayout* rows = ClearRows(list);
    for (const TDexLineBook& line : lines) {
      auto* row = new TDEXOrderBookItem;
      row->setFixedHeight(kBookRowHeight);
      // NameIndex runs on through all fills and is shared with the trade rows, so a new row never
      // has the name of an old one still waiting to be deleted.
      row->setObjectName(QString("%1%2").arg(name).arg(NameIndex++));
      row->SetPairAndLine(FDexPair, FDexPairConfig, line, side);
      // A book whose largest amount is 0 draws bars of width 0.
      row->SetAmountProgress(amountMax > 0 ? list->width() * line.Amount / amountMax : 0);
      rows->addWidget(RowContainer(row, kBookRowHeight));
    }
    return static_cast<int>(lines.size()) * kBookRowHeight;
  };
  const int buyHeight = fill(BuyOrderBookVertScrollBox, orderBook.Buy, 0, "OrderBookBuyItem");
  if (!orderBook.Buy.empty()) {
    SetAreaHeight(OrdersLayout, buyHeight + BuyHeaderLayout->height());
    BuyLayout->setFixedHeight(buyHeight);
  }
  const int sellHeight = fill(SellOrderBookVertScrollBox, orderBook.Sell, 1, "OrderBookSellItem");
  if (!orderBook.Sell.empty()) {
    SellLayout->setFixedHeight(sellHeight);
    // The buy side has set the area's height already, so the sell side may only raise it. With 5
    // buys and 8 sells the lines need 100 and 160, and the area ends at 160 plus the header; with
    // the numbers swapped it keeps the buy side's height.
    if (sellHeight + SellHeaderLayout->height() > OrdersLayout->height())
      SetAreaHeight(OrdersLayout, sellHeight + SellHeaderLayout->height());
  }
  FillDepthChart(orderBook, priceMin, priceMax, amountMin, amountMax);
}

// The list is replaced, not added to, so `trades` must hold all the rows to be shown. Ten trades
// give 390 plus the height of the captions.
void TDEXTrendsForm::SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) {
  if (pair != PairText() || !IsActive()) return;
  QVBoxLayout* rows = ClearRows(TradeItemsLayout);
  for (const TDexTrade& trade : trades) {
    auto* row = new TDEXTradeItem;
    row->setObjectName(QString("TradeFrame%1").arg(NameIndex++));
    row->SetTrade(trade);
    rows->addWidget(RowContainer(row, kTradeRowHeight));
  }
  if (!trades.empty())
    SetAreaHeight(TradesLayout,
                  static_cast<int>(trades.size()) * kTradeRowHeight + TradesHeaderLayout->height());
}

// Only the candles depend on the period, so the book, trades and configuration aren't asked for
// again.
void TDEXTrendsForm::TimeFrameComboBoxChange() {
  FPeriod = TimeFrameComboBox->currentIndex();
  FBegin = 0;
  FEnd = kCandlesEnd;
  AppCore().DEXRequestCandles(PairText(), FPeriod, FBegin, FEnd);
}

// The time frame choice goes with the candles only, so it is shown and hidden together with them.
void TDEXTrendsForm::PriceLabelClick() {
  SetLabelColor(PriceLabel, kDexHeadline);
  SetLabelColor(DepthLabel, kInactiveText);
  ChartCandlesLayout->show();
  TimeFrameLayout->show();
  ChartVolumesLayout->hide();
}

void TDEXTrendsForm::DepthLabelClick() {
  SetLabelColor(PriceLabel, kInactiveText);
  SetLabelColor(DepthLabel, kDexHeadline);
  ChartCandlesLayout->hide();
  TimeFrameLayout->hide();
  ChartVolumesLayout->show();
}

// Sends no request: the book is kept filled by OrderBookFilling even while another tab is open.
void TDEXTrendsForm::OrdersButtonLayoutClick() {
  SetLabelColor(OrdersButtonLabel, kDexHeadline);
  SetLabelColor(TradesButtonLabel, kInactiveText);
  SetLabelColor(OverviewButtonLabel, kInactiveText);
  OrdersLayout->show();
  TradesLayout->hide();
  OverviewLayout->hide();
}

void TDEXTrendsForm::OverviewButtonLayoutClick() {
  SetLabelColor(OrdersButtonLabel, kInactiveText);
  SetLabelColor(TradesButtonLabel, kInactiveText);
  SetLabelColor(OverviewButtonLabel, kDexHeadline);
  OrdersLayout->hide();
  TradesLayout->hide();
  OverviewLayout->show();
}

void TDEXTrendsForm::TradesButtonLayoutClick() {
  SetLabelColor(OrdersButtonLabel, kInactiveText);
  SetLabelColor(TradesButtonLabel, kDexHeadline);
  SetLabelColor(OverviewButtonLabel, kInactiveText);
  OrdersLayout->hide();
  TradesLayout->show();
  OverviewLayout->hide();
  // Asks anew each time the tab is opened; until the answer comes, the rows of the last fill stay
  // in view.
  AppCore().DEXRequestTrades(PairText());
}

// Must be followed by ChartCandlesLayoutMouseLeave, the only place here that sets WheelEnabled
// back to true.
void TDEXTrendsForm::ChartCandlesLayoutMouseEnter() { VertScrollBox->WheelEnabled = false; }

void TDEXTrendsForm::ChartCandlesLayoutMouseLeave() { VertScrollBox->WheelEnabled = true; }

// The second argument tells the trading screen the side: true for buying, false for selling.
void TDEXTrendsForm::DEXBuySellFrame1BuyRectangleClick() { UI().ShowDEXTrades(FDexPair, true); }

void TDEXTrendsForm::DEXBuySellFrame1SellRectangleClick() { UI().ShowDEXTrades(FDexPair, false); }

void RegisterDEXTrendsScreen() {
  // Registers a function that makes the form, so no widget is built by the registration itself.
  // Each call of it returns a new form.
  RegisterScreen(TScreenSlot::DEXTrends, [] { return new TDEXTrendsForm; });
}
