#include "Frame.StakingTime.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {

TClickRectangle* MakeOption(QVBoxLayout* column, int tag, const QString& caption) {
  auto* option = new TClickRectangle;
  option->setProperty("Tag", tag);
  SetUpTextButton(option, caption, kWhite, kHeadline);
  option->setFixedHeight(TStakingTimeFrame::kOptionHeight);
  column->addWidget(option);
  return option;
}

}  // namespace

QString StakingMonthsText(int months) {
  switch (months) {
    case 1: return "1 " + UIText(TUIText::UnitMonth);
    case 3: return "3 " + UIText(TUIText::UnitMonthsFew);
    case 6:
    case 9:
    case 12: return QString::number(months) + " " + UIText(TUIText::UnitMonthsMany);
    default: return {};
  }
}

QString StakingDaysText(int days) {
  switch (days) {
    case 1: return "1 " + UIText(TUIText::UnitDay);
    case 2:
    case 3:
    case 4: return QString::number(days) + " " + UIText(TUIText::UnitDaysFew);
    case 5: return "5 " + UIText(TUIText::UnitDaysMany);
    default: return {};
  }
}

TStakingTimeFrame::TStakingTimeFrame(QWidget* parent) : TBaseFrame(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kScreenMargin, 20, kScreenMargin, 20);
  column->setSpacing(6);
  OneMonthRectangle = MakeOption(column, 1, StakingMonthsText(1));
  ThreeMonthsRectangle = MakeOption(column, 3, StakingMonthsText(3));
  SixMonthsRectangle = MakeOption(column, 6, StakingMonthsText(6));
  NineMonthsRectangle = MakeOption(column, 9, StakingMonthsText(9));
  TwelveMonthsRectangle = MakeOption(column, 12, StakingMonthsText(12));
  OneDayRectangle = MakeOption(column, 1, StakingDaysText(1));
  TwoDaysRectangle = MakeOption(column, 2, StakingDaysText(2));
  ThreeDaysRectangle = MakeOption(column, 3, StakingDaysText(3));
  FourDaysRectangle = MakeOption(column, 4, StakingDaysText(4));
  FiveDaysRectangle = MakeOption(column, 5, StakingDaysText(5));
  column->addStretch();
}

std::array<TClickRectangle*, 5> TStakingTimeFrame::MonthOptions() const {
  return {OneMonthRectangle, ThreeMonthsRectangle, SixMonthsRectangle, NineMonthsRectangle,
          TwelveMonthsRectangle};
}

std::array<TClickRectangle*, 5> TStakingTimeFrame::DayOptions() const {
  return {OneDayRectangle, TwoDaysRectangle, ThreeDaysRectangle, FourDaysRectangle, FiveDaysRectangle};
}

int TStakingTimeFrame::OptionTag(const TClickRectangle* option) { return option->property("Tag").toInt(); }

void TStakingTimeFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath sheet;
  // Rounded above; the lower corners run on below the frame.
  sheet.addRoundedRect(QRectF(0, 0, width(), height() + kCardRadius), kCardRadius, kCardRadius);
  painter.fillPath(sheet, QColor::fromRgba(kBackground));
}
