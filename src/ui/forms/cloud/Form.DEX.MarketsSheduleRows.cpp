#include "Form.DEX.MarketsSheduleRows.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>

#include "Lib.Format.h"
#include "UI.Chart.Time.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitDate.h"
#include "UI.MakeFigure.h"
#include "UI.ScrollBox.h"

namespace {

constexpr qreal kScheduleRowTextSize = kTypeCaption;
constexpr int kScheduleRowDecimals = 10;
// The room at a row's right end: its list's scroll indicator, then a space
// before the figure.
constexpr int kScheduleRowRight = TScrollIndicator::kInset + TScrollIndicator::kWidth + kSpaceTight;
// A row without data shows nothing rather than a dash standing for a figure.
const QString kSchedulePlaceholder;

QString ScheduleRowAmount(long double value) {
  return QString::fromStdString(FormatAmount(value, kScheduleRowDecimals));
}

}  // namespace

TGlassRow::TGlassRow(bool buy, QWidget* parent) : QWidget(parent), FBuy(buy) {
  setFixedHeight(kHeight);
  Bar = new TRectangle(this);
  Bar->FillColor = WithAlpha(buy ? kBuy : kSell, kDepthBarAlpha);
  Bar->hide();
  // Half the book's width holds one whole figure at a readable size, not
  // two: the price above, the amount under it at the other side.
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(kSpaceTight, kSpaceHair, kScheduleRowRight, kSpaceHair);
  lines->setSpacing(0);
  Text = MakeFigure(nullptr, kSchedulePlaceholder, kScheduleRowTextSize, buy ? kBuy : kSell);
  TextFloat = MakeFigure(nullptr, {}, kScheduleRowTextSize, kHeadline);
  TextFloat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lines->addWidget(Text, 1);
  lines->addWidget(TextFloat, 1);
}

void TGlassRow::SetOffer(const TOffer& offer, long double average) {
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
  if (FAverage > 0 && FAmount > 0)
    FBarWidth = std::min<qreal>(width(), static_cast<qreal>(width() / (2 * FAverage) * FAmount));
  const int barWidth = static_cast<int>(std::lround(FBarWidth));
  Bar->setVisible(barWidth > 0);
  Bar->setGeometry(FBuy ? width() - barWidth : 0, 0, barWidth, height());
  Bar->lower();
}

TTradeRow::TTradeRow(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  // The price and the volume share the row's width; the time, under them
  // in the middle, has a line of its own, as its caption has the middle of
  // the header.
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(kSpaceTight, kSpaceHair, kSpaceTight, kSpaceHair);
  lines->setSpacing(0);
  auto* figures = new QHBoxLayout;
  figures->setSpacing(kSpaceTight);
  Text = MakeFigure(nullptr, kSchedulePlaceholder, kTypeFloor, kSecondary);
  Text->setAlignment(Qt::AlignCenter);
  AmountText = MakeFigure(nullptr, {}, kScheduleRowTextSize, kBuy);
  CountText = MakeFigure(nullptr, {}, kScheduleRowTextSize, kHeadline);
  CountText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  figures->addWidget(AmountText, 1);
  figures->addWidget(CountText, 1);
  lines->addLayout(figures, 1);
  lines->addWidget(Text, 1);
}

void TTradeRow::SetTrade(const TDataTrade& trade) {
  const QDateTime date = ChartQDateTime(trade.Date);
  const QString time = UILocale().toString(date.time(), QLocale::ShortFormat);
  Text->setText(KitDateText(date.date()) + QLatin1Char(' ') + time);
  CountText->setText(ScheduleRowAmount(trade.Volume));
  AmountText->setText(ScheduleRowAmount(trade.Ratio));
  SetLabelColor(AmountText, trade.Direction == 1 ? kBuy : kSell);
}
