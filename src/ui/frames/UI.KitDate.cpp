#include "UI.KitDate.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyleOptionComboBox>
#include <QTextCharFormat>
#include <QToolButton>

#include "UI.Artwork.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.KitFieldStyle.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kTurnIconSide = 16;

bool DropsDown(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Down: return (key.modifiers() & Qt::AltModifier) != 0;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: return key.modifiers() == Qt::NoModifier;
    default: return false;
  }
}

// A month's calendar in the kit's colours, the week from Monday, the days'
// names in the screen's language and no week numbers.
QCalendarWidget* MakeCalendar() {
  auto* calendar = new QCalendarWidget;
  calendar->setLocale(UILocale());
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setGridVisible(false);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  // The weekend in the days' colour, not Qt's red.
  for (Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) calendar->setWeekdayTextFormat(day, {});
  QTextCharFormat names;
  names.setForeground(QColor::fromRgba(kTextSecondary));
  calendar->setHeaderTextFormat(names);
  // The days of the months before and after stand back.
  QPalette colours = calendar->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    colours.setColor(role, QColor::fromRgba(kTextPrimary));
  colours.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(kTextInactive));
  calendar->setPalette(colours);
  calendar->setStyleSheet(ResolveStyleColors(
      QStringLiteral("QCalendarWidget QWidget{background:@kSurface;font-size:%1px;}"
                     "QCalendarWidget QToolButton,QCalendarWidget QSpinBox{border:none;padding:%2px;"
                     "color:@kTextPrimary;}"
                     "QCalendarWidget QAbstractItemView{selection-background-color:@kAccent;"
                     "selection-color:@kSurface;outline:0;}")
          .arg(kTypeSmall)
          .arg(kSpaceTight)));
  const struct {
    const char* Button;
    const char* Icon;
  } turns[] = {{"qt_calendar_prevmonth", "back"}, {"qt_calendar_nextmonth", "forward"}};
  for (const auto& turn : turns)
    if (auto* button = calendar->findChild<QToolButton*>(QLatin1String(turn.Button)))
      button->setIcon(KitQIcon(turn.Icon, kTurnIconSide, kTextSecondary));
  return calendar;
}

}  // namespace

QString KitDateText(const QDate& date) { return UILocale().toString(date, QLocale::ShortFormat); }

TKitDate::TKitDate(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
  StyleDropField(this);
  setLocale(UILocale());
  setDisplayFormat(UILocale().dateFormat(QLocale::ShortFormat));
  setCalendarPopup(true);
  QCalendarWidget* calendar = MakeCalendar();
  // Before the calendar's own handlers, which close it.
  for (auto picked : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
    connect(calendar, picked, this, [this] { FPicked = true; });
  setCalendarWidget(calendar);
  calendar->window()->installEventFilter(this);
  if (auto* days = calendar->findChild<QAbstractItemView*>()) days->installEventFilter(this);
  // The field's text passes presses on to the field, and lies on its
  // surface.
  lineEdit()->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette text = lineEdit()->palette();
  text.setColor(QPalette::Base, Qt::transparent);
  lineEdit()->setPalette(text);
  FChosenDate = date();
  // The days the calendar marks show in the field as they pass; only the
  // one picked there is chosen.
  connect(this, &QDateEdit::dateChanged, this, [this] {
    if (!FDropped) Commit();
  });
}

void TKitDate::Commit() {
  if (date() == FChosenDate) return;
  FChosenDate = date();
  if (OnChange) OnChange();
}

QSize TKitDate::sizeHint() const {
  const int text = fontMetrics().horizontalAdvance(KitDateText(QDate(2000, 12, 28)));
  return DropFieldSize({text, fontMetrics().height()});
}

void TKitDate::keyPressEvent(QKeyEvent* event) {
  if (DropsDown(*event)) {
    event->accept();
    DropDown();
    return;
  }
  QDateEdit::keyPressEvent(event);
}

void TKitDate::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QDateEdit::mousePressEvent(event);
    return;
  }
  event->accept();
  DropDown();
}

void TKitDate::DropDown() {
  // Qt's date edit drops its calendar down on a press of its mark only, and
  // has no call for it.
  QStyleOptionComboBox field;
  field.initFrom(this);
  field.editable = true;
  field.subControls = QStyle::SC_All;
  const QPoint mark =
      style()->subControlRect(QStyle::CC_ComboBox, &field, QStyle::SC_ComboBoxArrow, this).center();
  QMouseEvent press(QEvent::MouseButtonPress, mark, mapToGlobal(mark), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QDateEdit::mousePressEvent(&press);
}

bool TKitDate::eventFilter(QObject* watched, QEvent* event) {
  QWidget* popup = calendarWidget()->window();
  if (watched == popup && event->type() == QEvent::Show) {
    FDropped = true;
    FPicked = false;
  } else if (watched == popup && event->type() == QEvent::Hide && FDropped) {
    FDropped = false;
    if (FPicked)
      Commit();
    else
      setDate(FChosenDate);
  } else if (watched != popup && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    // Space picks the marked day as Return does.
    setDate(calendarWidget()->selectedDate());
    FPicked = true;
    popup->hide();
    return true;
  }
  return QDateEdit::eventFilter(watched, event);
}
