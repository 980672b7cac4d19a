#pragma once
// The kit's date field: Qt's date edit in the kit's field looks, showing the
// date day first (day.month.year under Russian, day/month/year otherwise), and
// dropping a month's calendar in the screen's language down under itself on a
// press anywhere on it, or on Space, Return or Alt+Down. In the calendar the
// arrow keys move the day, Page Up and Page Down the month; Return, Enter or
// Space choose the day and Escape leaves the date as it was. OnChange runs
// whenever the date changes, whether chosen, typed or set, never for the days
// the keys pass over in the calendar; the date is always a valid one.

#include <QDate>
#include <QDateEdit>
#include <QWheelEvent>
#include <functional>

class QCalendarWidget;

// `date` as the date field shows it in the user's language.
QString KitDateText(const QDate& date);

class TKitDate : public QDateEdit {
 public:
  explicit TKitDate(QWidget* parent = nullptr);

  // The date chosen (not the day marked in the dropped-down calendar).
  QDate Date() const { return FChosenDate; }
  // An invalid date is ignored.
  void SetDate(const QDate& date) { setDate(date); }
  std::function<void()> OnChange;

  // Room for the widest date there is, so that no date moves the field.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // The wheel scrolls the screen the field lies on, never the date.
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
  // Tab goes on to the next control, not through the date's parts, as from
  // any of the screen's fields.
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DropDown();
  // The date shown becomes the one chosen.
  void Commit();
  QDate FChosenDate;
  bool FDropped = false;
  bool FPicked = false;
};
