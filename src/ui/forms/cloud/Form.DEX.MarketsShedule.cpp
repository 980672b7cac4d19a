#include "Form.DEX.MarketsShedule.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.CloudPairFigures.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.MakeFigure.h"
#include "UI.RowList.h"

namespace {

constexpr int kScheduleDecimals = 10;
constexpr int kScheduleBottomHeight = 70;
constexpr qreal kScheduleButtonShare = 0.44;
constexpr int kScheduleLineStroke = 2;

// A list box of the book or the trades: rows of one height stacked from the
// top. The book's columns take no pointer input.
TScrollBox* MakeScheduleList(bool hitTest) {
  TScrollBox* box = MakeRowList(0);
  if (!hitTest) box->setAttribute(Qt::WA_TransparentForMouseEvents);
  return box;
}

template <typename TRow>
std::vector<TRow*> ScheduleRows(TScrollBox* list) {
  std::vector<TRow*> rows;
  QLayout* layout = list->widget()->layout();
  for (int i = 0; i < layout->count(); ++i)
    if (auto* row = dynamic_cast<TRow*>(layout->itemAt(i)->widget())) rows.push_back(row);
  return rows;
}

// Replaces the rows of `list` by `count` new ones (at least kListRows, the
// rest placeholders), keeping where the list was scrolled to.
template <typename TRow, typename TMake>
std::vector<TRow*> RefillScheduleList(TScrollBox* list, size_t count, TMake make) {
  const int scrolled = list->verticalScrollBar()->value();
  auto* rows = static_cast<QVBoxLayout*>(list->widget()->layout());
  for (TRow* row : ScheduleRows<TRow>(list)) {
    rows->removeWidget(row);
    row->deleteLater();
  }
  std::vector<TRow*> made;
  for (size_t i = 0; i < std::max<size_t>(count, TDEXMarketsShedule::kListRows); ++i) {
    TRow* row = make();
    rows->insertWidget(rows->count() - 1, row);
    made.push_back(row);
  }
  list->widget()->adjustSize();
  list->verticalScrollBar()->setValue(scrolled);
  return made;
}

QWidget* ScheduleListHeader(std::initializer_list<std::pair<QLabel*, Qt::Alignment>> labels) {
  auto* header = new TRectangle;
  header->FillColor = kGreyPanel;
  header->setFixedHeight(30);
  auto* line = new QHBoxLayout(header);
  line->setContentsMargins(4, 0, 4, 0);
  for (const auto& [label, alignment] : labels) {
    label->setAlignment(alignment | Qt::AlignVCenter);
    line->addWidget(label, 1);
  }
  return header;
}

long double ScheduleAverage(const TOffers& offers) {
  long double sum = 0;
  for (const TOffer& offer : offers) sum += offer.CrrntAmount;
  return sum / static_cast<long double>(std::min<size_t>(offers.size(), TDEXMarketsShedule::kListRows));
}

}  // namespace

TDEXMarketsShedule::TDEXMarketsShedule(TCandlesTransform::TClock clock) : CandlesTransform(std::move(clock)) {
  QVBoxLayout* column = MakeFormPage(this, kBackground);
  NavigationBar = AddCaptionBar(column, "DEX");

  QVBoxLayout* rows = nullptr;
  VertScrollBox =
      AddControlledScrollBox(this, column, rows, TPageScroll::Both, {kScreenMargin, 0, kScreenMargin, 12});
  rows->setSpacing(10);
  NoPairState = new TEmptyStateFrame("trends", UIText(TUIText::ChoosePairToTrade));
  column->addWidget(NoPairState, 1);

  BuildHeader(rows);
  BuildBody(rows);
  BuildFooter(column);
  SetTextWeightMediumAll({NavigationBar->Caption, RIseText, TimeIntervalText, BuyLabel, SellLabel});

  for (TScrollBox* list : {GlassBuyBox, GlassSellBox}) {
    const bool buy = list == GlassBuyBox;
    RefillScheduleList<TGlassRow>(list, 0, [buy] { return new TGlassRow(buy); });
  }
  RefillScheduleList<TTradeRow>(TradeHistoryBox, 0, [] { return new TTradeRow; });

  DEXPopUp = new TPopupFrame(this);
  DEXPopUp->hide();
  // Held by the form until the popup takes it.
  DEXTiming = new TDEXTimingFrame(this);
  DEXTiming->hide();
  DEXTiming->OnSelect = [this] { IntervalSelected(); };
  TimeIntervalText->setText(QString::fromStdString(DEXTiming->GetTimingName()));
  Line1->OnClick = [this] { DEXPopUp->Popup(DEXTiming, Line1, TTargetPosition::Leading); };
  ShowPairOrChoice();
}

void TDEXMarketsShedule::BuildHeader(QVBoxLayout* rows) {
  // The pair's figures: the last price and its change over high, low and volume.
  InfoRectangle = new TRectangle;
  InfoRectangle->XRadius = InfoRectangle->YRadius = kPanelRadius;
  auto* info = new QVBoxLayout(InfoRectangle);
  info->setContentsMargins(12, 10, 12, 10);
  info->setSpacing(6);
  auto* priceLine = new QHBoxLayout;
  priceLine->setSpacing(6);
  ArrowPath = new TPath;
  ArrowPath->Data = CloudRiseArrow();
  ArrowPath->setFixedSize(14, 14);
  ArrowPath->SetFillColor(kAccent);
  ArrowPath->hide();
  RIseText = MakeFigure(nullptr, {}, kTypeHeadline, kHeadline);
  PercentLabel = MakeFigure(nullptr, {}, kTypeSmall, kSecondary);
  PercentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  priceLine->addWidget(ArrowPath);
  priceLine->addWidget(RIseText, 1);
  priceLine->addWidget(PercentLabel);
  info->addLayout(priceLine);
  info->addLayout(
      MakeCloudPairFigures({HighLabel, LowLabel, VolLabel, HighNumberLabel, LowNumberLabel, VolNumberLabel},
                           kInactive, kSecondaryDark));
  rows->addWidget(InfoRectangle);

  // The interval selector.
  Line1 = new TClickRectangle;
  Line1->FillColor = 0;
  auto* intervalLine = new QHBoxLayout(Line1);
  intervalLine->setContentsMargins(0, 4, 0, 4);
  intervalLine->setSpacing(4);
  TimeIntervalText = MakeLabel(nullptr, {}, kTypeBody, kAccent);
  intervalLine->addWidget(TimeIntervalText);
  auto* glyph = new QLabel;
  glyph->setPixmap(KitQIcon("dropdown", 10, kAccent).pixmap(10, 10));
  intervalLine->addWidget(glyph);
  Line1Stroke = new TRectangle(Line1);
  Line1Stroke->FillColor = kAccent;
  Line1->installEventFilter(this);
  auto* selector = new QHBoxLayout;
  selector->addWidget(Line1);
  selector->addStretch();
  rows->addLayout(selector);
}

void TDEXMarketsShedule::BuildBody(QVBoxLayout* rows) {
  // The chart and the popup of a tapped candle.
  ScheduleLayout = new QWidget;
  ScheduleLayout->setFixedHeight(kScheduleHeight);
  auto* chartBox = new QVBoxLayout(ScheduleLayout);
  chartBox->setContentsMargins(0, 0, 0, 0);
  Chart = new TCandleChart;
  chartBox->addWidget(Chart);
  rows->addWidget(ScheduleLayout);
  Summary = new TCandleSummaryFrame(ScheduleLayout);
  Summary->OnHidden = [this] { Chart->Deselect(); };
  Chart->OnCandleSelect = [this](const TCandle& candle) { ShowCandle(candle); };
  Chart->OnCandleDeselect = [this] { Summary->Hide(); };
  // A drag or a pinch on the chart does not also scroll the page.
  Chart->OnGestureHandled = [this] { VertScrollBox->EndTracking(); };
  Chart->SetBullColor(kChartBull);
  Chart->SetBearColor(kChartBear);

  // The order book and the last trades.
  TabControl = new QTabWidget;
  TabControl->setDocumentMode(true);
  TabControl->tabBar()->setExpanding(true);
  TabControl->tabBar()->setUsesScrollButtons(false);
  TabControl->tabBar()->setElideMode(Qt::ElideRight);
  ApplyAppStyle(TabControl, "TabControlstyleMainMenu");
  auto* book = new QWidget;
  auto* bookRows = new QVBoxLayout(book);
  bookRows->setContentsMargins(0, 0, 0, 0);
  bookRows->setSpacing(0);
  lblBuy = MakeLabel(nullptr, UIText(TUIText::OrdersToBuy), kTypeCaption, kSecondary);
  lblSell = MakeLabel(nullptr, UIText(TUIText::OrdersToSell), kTypeCaption, kSecondary);
  bookRows->addWidget(ScheduleListHeader({{lblBuy, Qt::AlignLeft}, {lblSell, Qt::AlignRight}}));
  auto* columns = new QHBoxLayout;
  columns->setSpacing(0);
  GlassBuyBox = MakeScheduleList(false);
  GlassSellBox = MakeScheduleList(false);
  columns->addWidget(GlassBuyBox, 1);
  columns->addWidget(GlassSellBox, 1);
  bookRows->addLayout(columns, 1);
  TabControl->addTab(book, UIText(TUIText::OrderBook));
  auto* trades = new QWidget;
  auto* tradeRows = new QVBoxLayout(trades);
  tradeRows->setContentsMargins(0, 0, 0, 0);
  tradeRows->setSpacing(0);
  TimeText = MakeLabel(nullptr, UIText(TUIText::Time), kTypeCaption, kSecondary);
  PriceText = MakeLabel(nullptr, UIText(TUIText::Price), kTypeCaption, kSecondary);
  AmountText = MakeLabel(nullptr, UIText(TUIText::Amount), kTypeCaption, kSecondary);
  tradeRows->addWidget(ScheduleListHeader(
      {{PriceText, Qt::AlignLeft}, {TimeText, Qt::AlignHCenter}, {AmountText, Qt::AlignRight}}));
  TradeHistoryBox = MakeScheduleList(true);
  tradeRows->addWidget(TradeHistoryBox, 1);
  TabControl->addTab(trades, UIText(TUIText::MarketHistory));
  TabControl->setFixedHeight(TGlassRow::kHeight * kListRows + 100);
  rows->addWidget(TabControl);
  rows->addStretch();
}

void TDEXMarketsShedule::BuildFooter(QVBoxLayout* column) {
  // Buy and Sell.
  BottomRectangle = new TRectangle;
  BottomRectangle->FillColor = kWhite;
  BottomRectangle->setFixedHeight(kScheduleBottomHeight);
  auto* bottom = new QVBoxLayout(BottomRectangle);
  bottom->setContentsMargins(kScreenMargin, 10, kScreenMargin, 10);
  ActionsLayout = new QWidget;
  bottom->addWidget(ActionsLayout);
  auto* actions = new QHBoxLayout(ActionsLayout);
  actions->setContentsMargins(0, 0, 0, 0);
  BuyRectangle = new TClickRectangle;
  BuyLabel = SetUpTextButton(BuyRectangle, UIText(TUIText::ButtonBuy), kBuy, kWhite);
  SellRectangle = new TClickRectangle;
  SellLabel = SetUpTextButton(SellRectangle, UIText(TUIText::ButtonSell), kSell, kWhite);
  SetWidgetFontSize(BuyLabel, kTypeBody);
  SetWidgetFontSize(SellLabel, kTypeBody);
  actions->addWidget(BuyRectangle);
  actions->addStretch();
  actions->addWidget(SellRectangle);
  ActionsLayout->installEventFilter(this);
  column->addWidget(BottomRectangle);
  BuyRectangle->OnClick = [] { UI().ShowDEXMarkets(1); };
  SellRectangle->OnClick = [] { UI().ShowDEXMarkets(2); };
}

void TDEXMarketsShedule::ShowPairOrChoice() {
  const bool chosen = !Pair.Symbol1.empty() && !Pair.Symbol2.empty();
  VertScrollBox->setVisible(chosen);
  BottomRectangle->setVisible(chosen);
  NoPairState->setVisible(!chosen);
}

bool TDEXMarketsShedule::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == Line1) {
      Line1Stroke->setGeometry(0, Line1->height() - kScheduleLineStroke, Line1->width(), kScheduleLineStroke);
    } else if (watched == ActionsLayout) {
      const int buttonWidth = static_cast<int>(std::lround(kScheduleButtonShare * ActionsLayout->width()));
      for (TClickRectangle* button : {BuyRectangle, SellRectangle}) button->setFixedWidth(buttonWidth);
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

bool TDEXMarketsShedule::IsShownPair(const std::string& symbol1, const std::string& symbol2) const {
  return !Pair.Symbol1.empty() && symbol1 == Pair.Symbol1 && symbol2 == Pair.Symbol2;
}

void TDEXMarketsShedule::SetCloudPairSummary(const TPair& pair) {
  const bool changed = pair.Symbol1 != Pair.Symbol1 || pair.Symbol2 != Pair.Symbol2;
  Pair = pair;
  ShowCloudPairFigures({HighLabel, LowLabel, VolLabel, HighNumberLabel, LowNumberLabel, VolNumberLabel},
                       pair);
  RIseText->setText(QString::fromStdString(FormatAmount(pair.Ratio, kScheduleDecimals)));
  NavigationBar->Caption->setText(QString::fromStdString(pair.Symbol1 + "/" + pair.Symbol2));
  ShowCloudPairChange(ArrowPath, PercentLabel, pair.Percent, kAccent, kCloudSell);
  ShowPairOrChoice();
  if (!changed) return;
  Chart->ClearData();
  CandlesTransform.Clear();
  // Both come back as notify events 1 and 2: the book, the candles, the trades.
  AppCore().SetCloudNotifyEvent(pair.Symbol1, pair.Symbol2, 1);
  AppCore().SetCloudNotifyEvent(pair.Symbol1, pair.Symbol2, 2);
}

void TDEXMarketsShedule::SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                                             int32_t eventCode) {
  if (!IsShownPair(symbol1, symbol2)) return;
  if (eventCode == 1) {
    AppCore().CloudRequestOffers(symbol1, symbol2);
    return;
  }
  if (eventCode != 2) return;
  const int32_t interval = DEXTiming->IntervalCode();
  if (interval != CandlesTransform.GetIntervalCode()) CandlesTransform.Clear();
  TDateTime from = CandlesTransform.GetLastDateTime();
  if (CandlesTransform.GetLastTime() < 1) {
    CandlesTransform.InitStartInterval(interval);
    from = CandlesTransform.GetStartDateTime();
  }
  AppCore().CloudRequestCandles(symbol1, symbol2, from, interval);
  AppCore().CloudRequestTradingHistory(symbol1, symbol2, kListRows);
}

void TDEXMarketsShedule::SetCloudCandles(const std::string& symbol1, const std::string& symbol2,
                                         int32_t intervalCode, const TDataCandles& candles) {
  if (!IsShownPair(symbol1, symbol2)) return;
  // A late answer of an interval no longer chosen would mix into the new window.
  if (intervalCode != DEXTiming->IntervalCode() || intervalCode != CandlesTransform.GetIntervalCode()) return;
  const bool atEnd = Chart->EOE();
  const bool first = CandlesTransform.GetLastTime() == 0;
  if (first) Chart->ClearData();
  Chart->SetCandlesData(CandlesTransform.AddDataCandle(intervalCode, candles));
  Chart->AutoCalcRanges();
  Chart->SetCandlesTimes(-kFreeSpace, CandlesTransform.GetTime() + kFreeSpace);
  Chart->SetValueMeasure(CandlesTransform.GetValueMeasure());
  Chart->SetElapsesMeasure(CandlesTransform.GetElapsesMeasure());
  if (first) Chart->SetDuration(kShownCandles);
  // The view follows new candles only when it showed the newest ones.
  Chart->SetElapsed(atEnd || first ? CandlesTransform.GetTime() : Chart->Elapsed());
}

void TDEXMarketsShedule::SetCloudTradingHistory(const std::string&, const std::string&,
                                                const TDataTrades& trades) {
  History = trades;
  std::stable_sort(History.begin(), History.end(),
                   [](const TDataTrade& a, const TDataTrade& b) { return a.Date > b.Date; });
  const std::vector<TTradeRow*> made =
      RefillScheduleList<TTradeRow>(TradeHistoryBox, History.size(), [] { return new TTradeRow; });
  for (size_t i = 0; i < History.size(); ++i) {
    made[i]->Tag = static_cast<int32_t>(i);
    made[i]->SetTrade(History[i]);
  }
}

void TDEXMarketsShedule::FillTheGlass(const TOffers& buys, const TOffers& sells) {
  OffersBuy = buys;
  OffersSell = sells;
  // An empty side keeps its scale.
  if (!buys.empty()) AverageBuy = ScheduleAverage(buys);
  if (!sells.empty()) AverageSell = ScheduleAverage(sells);
  FillGlassColumn(GlassBuyBox, OffersBuy, AverageBuy, true);
  FillGlassColumn(GlassSellBox, OffersSell, AverageSell, false);
}

void TDEXMarketsShedule::FillGlassColumn(TScrollBox* list, const TOffers& offers, long double average,
                                         bool buy) {
  const std::vector<TGlassRow*> made =
      RefillScheduleList<TGlassRow>(list, offers.size(), [buy] { return new TGlassRow(buy); });
  for (size_t i = 0; i < offers.size(); ++i) {
    made[i]->Tag = static_cast<int32_t>(i);
    made[i]->SetOffer(offers[i], average);
  }
}

std::vector<TGlassRow*> TDEXMarketsShedule::GlassRows(TScrollBox* list) {
  return ScheduleRows<TGlassRow>(list);
}
std::vector<TTradeRow*> TDEXMarketsShedule::TradeRows(TScrollBox* list) {
  return ScheduleRows<TTradeRow>(list);
}

void TDEXMarketsShedule::ShowCandle(const TCandle& candle) {
  const QRectF box = Chart->GetCandleRect(candle, false);
  const QPointF topLeft = Chart->mapTo(ScheduleLayout, box.topLeft());
  const QPointF bottomRight = Chart->mapTo(ScheduleLayout, box.bottomRight());
  Summary->SetValues(candle.Title, candle.DateTime, candle.Open, candle.Close, candle.Max, candle.Min,
                     candle.Volume);
  Summary->Show(ScheduleLayout, QRectF(topLeft, bottomRight));
}

void TDEXMarketsShedule::IntervalSelected() {
  DEXPopUp->Hide();
  TimeIntervalText->setText(QString::fromStdString(DEXTiming->GetTimingName()));
  // The interval changed: the transform is cleared and the new window asked for.
  SetCloudNotifyEvent(Pair.Symbol1, Pair.Symbol2, 2);
}

void RegisterDEXMarketsSheduleScreen() {
  RegisterScreen(TScreenSlot::DEXMarketsShedule, [] { return new TDEXMarketsShedule; });
}
