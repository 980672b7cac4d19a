#include "UI.KitDate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.FormHost.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitChoice.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"

namespace {

constexpr int kDateDayWidth = 40;
constexpr int kDateDayHeight = 36;
constexpr int kDateTurnSide = 36;
constexpr int kDateTurnInset = 10;
constexpr int kDateWeekDays = 7;

QLabel* DateLabel(const QString& text, qreal size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

QString KitDateText(const QDate& date) { return UILocale().toString(date, QLocale::ShortFormat); }

TKitDate::TKitDate(QWidget* parent) : TClickRectangle(parent), FDate(QDate::currentDate()) {
  QHBoxLayout* line = StyleDropField(this);
  Caption = DateLabel(KitDateText(FDate), kTypeSmall, kTextPrimary);
  line->addWidget(Caption, 1);
  Arrow = MakeDropMark();
  line->addWidget(Arrow);
  TClickRectangle::OnClick = [this] { Open(); };
}

TKitDate::~TKitDate() { delete FPicker.data(); }

void TKitDate::keyPressEvent(QKeyEvent* event) {
  if (DropsDown(*event)) {
    event->accept();
    Open();
    return;
  }
  TClickRectangle::keyPressEvent(event);
}

QSize TKitDate::sizeHint() const {
  // Room for the widest date there is, so that no date moves the field.
  QSize hint = TClickRectangle::sizeHint();
  const QMargins margins = layout()->contentsMargins();
  const int text = Caption->fontMetrics().horizontalAdvance(KitDateText(QDate(2000, 12, 28)));
  hint.setWidth(
      std::max(hint.width(), margins.left() + text + layout()->spacing() + Arrow->width() + margins.right()));
  return hint;
}

void TKitDate::SetDate(const QDate& date) {
  if (!date.isValid() || date == FDate) return;
  FDate = date;
  Caption->setText(KitDateText(date));
  if (OnChange) OnChange();
}

void TKitDate::Choose(const QDate& date) {
  // Gone at once, so that the next tap reaches the form, not a fading picker.
  if (FPicker != nullptr) FPicker->CloseForLock();
  SetDate(date);
}

void TKitDate::Mark(const QDate& date) {
  if (!date.isValid()) return;
  FMarked = date;
  ShowMonth();
}

void TKitDate::Open() {
  if (FormOf(this) == nullptr) return;
  if (FPicker == nullptr) {
    FPicker = new TPickerFrame(FormOf(this));
    FPicker->hide();
  }
  if (FCalendar != nullptr) FCalendar->deleteLater();
  FDays.clear();
  // The keys a user moves through the days with.
  auto* calendar = new TDropPage([this](const QKeyEvent& key) {
    switch (key.key()) {
      case Qt::Key_Left: Mark(FMarked.addDays(-1)); return true;
      case Qt::Key_Right: Mark(FMarked.addDays(1)); return true;
      case Qt::Key_Up: Mark(FMarked.addDays(-kDateWeekDays)); return true;
      case Qt::Key_Down: Mark(FMarked.addDays(kDateWeekDays)); return true;
      case Qt::Key_PageUp: Mark(FMarked.addMonths(-1)); return true;
      case Qt::Key_PageDown: Mark(FMarked.addMonths(1)); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space: Choose(FMarked); return true;
      default: return false;
    }
  });
  FCalendar = calendar;
  auto* rows = new QVBoxLayout(calendar);
  rows->setContentsMargins(kSpaceSmall, kSpaceTight, kSpaceSmall, kSpaceSmall);
  rows->setSpacing(kSpaceTight);
  auto* head = new QHBoxLayout;
  head->setSpacing(0);
  FPrevious = MakeIconButton("back", kTextSecondary, kDateTurnSide, kDateTurnInset);
  FNext = MakeIconButton("forward", kTextSecondary, kDateTurnSide, kDateTurnInset);
  FPrevious->OnClick = [this] { Mark(FMarked.addMonths(-1)); };
  FNext->OnClick = [this] { Mark(FMarked.addMonths(1)); };
  FMonthCaption = DateLabel({}, kTypeSmall, kTextPrimary);
  FMonthCaption->setAlignment(Qt::AlignCenter);
  head->addWidget(FPrevious);
  head->addWidget(FMonthCaption, 1);
  head->addWidget(FNext);
  rows->addLayout(head);
  auto* weekdays = new QHBoxLayout;
  weekdays->setSpacing(0);
  const QLocale locale = UILocale();
  for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
    QLabel* name = DateLabel(locale.dayName(day, QLocale::ShortFormat), kTypeCaption, kTextSecondary);
    name->setAlignment(Qt::AlignCenter);
    name->setFixedWidth(kDateDayWidth);
    weekdays->addWidget(name);
  }
  rows->addLayout(weekdays);
  FGrid = nullptr;
  FMarked = FDate;
  ShowMonth();
  calendar->adjustSize();
  FPicker->Popup(calendar, this, TTargetPosition::Leading);
  calendar->setFocus(Qt::PopupFocusReason);
}

void TKitDate::ShowMonth() {
  if (FCalendar == nullptr) return;
  auto* rows = static_cast<QVBoxLayout*>(FCalendar->layout());
  if (FGrid != nullptr) {
    FGrid->hide();
    FGrid->deleteLater();
  }
  FDays.clear();
  const QLocale locale = UILocale();
  FMonthCaption->setText(locale.standaloneMonthName(FMarked.month(), QLocale::LongFormat) + " " +
                         QString::number(FMarked.year()));
  auto* grid = new QWidget;
  FGrid = grid;
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setSpacing(0);
  const QDate first(FMarked.year(), FMarked.month(), 1);
  const int lead = first.dayOfWeek() - Qt::Monday;
  for (int day = 1; day <= first.daysInMonth(); ++day) {
    const QDate date(first.year(), first.month(), day);
    const bool chosen = date == FDate;
    auto* cell = new TClickRectangle;
    // The calendar keeps the keyboard: the arrows move the mark, not a focus.
    cell->setFocusPolicy(Qt::NoFocus);
    cell->setFixedSize(kDateDayWidth, kDateDayHeight);
    cell->XRadius = cell->YRadius = kButtonRadius;
    cell->FillColor = chosen ? kAccent : 0;
    cell->StrokeColor = date == FMarked ? kAccent : 0;
    auto* inside = new QHBoxLayout(cell);
    inside->setContentsMargins(0, 0, 0, 0);
    QLabel* number = DateLabel(QString::number(day), kTypeSmall, chosen ? kTextOnAccent : kTextPrimary);
    number->setAlignment(Qt::AlignCenter);
    inside->addWidget(number);
    cell->OnClick = [this, date] { Choose(date); };
    const int place = lead + day - 1;
    cells->addWidget(cell, place / kDateWeekDays, place % kDateWeekDays);
    FDays.push_back(cell);
  }
  // Six weeks' room whatever the month, so that turning it never moves the
  // calendar's edges.
  for (int row = 0; row < 6; ++row) cells->setRowMinimumHeight(row, kDateDayHeight);
  for (int column = 0; column < kDateWeekDays; ++column) cells->setColumnMinimumWidth(column, kDateDayWidth);
  rows->addWidget(grid);
}
