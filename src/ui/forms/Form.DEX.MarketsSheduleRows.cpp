/*
 * Draws single rows of offers and trades. TGlassRow shows an offer's ratio and amount over a bar
 * that compares the amount with an average, and TTradeRow shows a trade's time, ratio and volume.
 * The labels are built once in the constructors, so a row can be given new data repeatedly.
 * TGlassRow keeps the amount and average last set, so that PlaceBar can work out the bar again on
 * a resize.
 */
#include "Form.DEX.MarketsSheduleRows.h"

#include <QHBoxLayout>
#include <QLocale>
#include <algorithm>

#include "Lib.Format.h"
#include "Lib.Localization.h"
#include "UI.Chart.Time.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.MakeFigure.h"

namespace {

constexpr qreal kScheduleRowTextSize = 12;
constexpr int kScheduleRowDecimals = 10;
// Each figure shrinks this far before its column could cut it.
constexpr qreal kScheduleRowFigureFloor = 8;
constexpr qreal kGlassFigureFloor = 7;
// A row without data shows nothing rather than a dash standing for a figure.
const QString kSchedulePlaceholder;

QString ScheduleRowAmount(long double value) { return QString::fromStdString(FormatAmount(value, kScheduleRowDecimals)); }

}  // namespace

TGlassRow::TGlassRow(bool buy, QWidget* parent) : QWidget(parent), FBuy(buy) {
  setFixedHeight(kHeight);
  // The bar is a child outside the layout, so PlaceBar sets its geometry by hand and it can lie
  // behind both figures.
  Bar = new TRectangle(this);
  Bar->FillColor = WithAlpha(buy ? kBuy : kSell, kDepthBarAlpha);
  Bar->hide();
  auto* line = new QHBoxLayout(this);
  // Two figures in half the book's width: they take all of it.
  line->setContentsMargins(kSpaceHair, 0, kSpaceHair, 0);
  line->setSpacing(kSpaceHair);
  Text = MakeFigure(nullptr, kSchedulePlaceholder, kScheduleRowTextSize, buy ? kBuy : kSell, kGlassFigureFloor);
  TextFloat = MakeFigure(nullptr, {}, kScheduleRowTextSize, kHeadline, kGlassFigureFloor);
  TextFloat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(Text, 1);
  line->addWidget(TextFloat, 1);
}

void TGlassRow::SetOffer(const TOffer& offer, long double average) {
  // A ratio of 0 leaves the first figure blank, while the amount is still written.
  Text->setText(offer.Ratio == 0 ? kSchedulePlaceholder : ScheduleRowAmount(offer.Ratio));
  TextFloat->setText(ScheduleRowAmount(offer.CrrntAmount));
  FAmount = offer.CrrntAmount;
  FAverage = average;
  PlaceBar();
}

void TGlassRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceBar();
}

void TGlassRow::PlaceBar() {
  FBarWidth = 0;
  // An average amount fills half the row, and twice the average or more fills it all. With width
  // 200 and average 10, amount 5 gives 200 / 20 * 5 = 50, and amount 30 gives 300, limited to 200.
  // Without a positive average there is no bar, which also avoids dividing by zero.
  if (FAverage > 0 && FAmount > 0)
    FBarWidth = std::min<qreal>(width(), static_cast<qreal>(width() / (2 * FAverage) * FAmount));
  const int barWidth = static_cast<int>(std::lround(FBarWidth));
  Bar->setVisible(barWidth > 0);
  // Buy bars grow from the right edge and sell bars from the left: 50 wide in a row of 200, a buy
  // bar starts at 150.
  Bar->setGeometry(FBuy ? width() - barWidth : 0, 0, barWidth, height());
  Bar->lower();
}

TTradeRow::TTradeRow(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(4, 0, 4, 0);
  line->setSpacing(4);
  Text = MakeFigure(nullptr, kSchedulePlaceholder, kScheduleRowTextSize, kSecondary, kScheduleRowFigureFloor);
  AmountText = MakeFigure(nullptr, {}, kScheduleRowTextSize, kBuy, kScheduleRowFigureFloor);
  AmountText->setAlignment(Qt::AlignCenter);
  CountText = MakeFigure(nullptr, {}, kScheduleRowTextSize, kHeadline, kScheduleRowFigureFloor);
  CountText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The time is the shortest of the three; the two figures share the rest.
  line->addWidget(Text, 4);
  line->addWidget(AmountText, 5);
  line->addWidget(CountText, 5);
}

void TTradeRow::SetTrade(const TDataTrade& trade) {
  const QDateTime date = ChartQDateTime(trade.Date);
  const QString time = UILocale().toString(date.time(), QLocale::ShortFormat);
  // The day has two digits, so the 5th is written as "05"; the time follows the short format of
  // the interface locale.
  Text->setText(QString::fromStdString(GetMonthShortName(trade.Date)) + date.toString(" dd, ") + time);
  CountText->setText(ScheduleRowAmount(trade.Volume));
  AmountText->setText(ScheduleRowAmount(trade.Ratio));
  // Direction 1 takes the buy colour, and any other value the sell colour.
  SetLabelColor(AmountText, trade.Direction == 1 ? kBuy : kSell);
}
