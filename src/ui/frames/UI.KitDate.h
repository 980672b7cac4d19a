#pragma once
// The kit's date field, where a desktop date edit would stand: a button that
// shows the date (day first: day.month.year under Russian, day/month/year
// otherwise) and, pressed, drops a month's calendar down under itself in the
// kit's picker over the dimmed form. A tap on a day chooses it and closes the
// calendar; the arrows beside the month's name turn the months. From the
// keyboard, Space, Return or Alt+Down drop it down, the arrow keys move the
// marked day by a day or a week, Page Up and Page Down by a month, Enter or
// Space chooses it and Escape leaves it. OnChange runs whenever the date
// changes, whether chosen or set.

#include <QDate>
#include <QPointer>
#include <functional>
#include <vector>

#include "Frame.Picker.h"
#include "UI.KitButton.h"

class QLabel;
class TPath;

// `date` as the date field shows it in the user's language.
QString KitDateText(const QDate& date);

class TKitDate : public TClickRectangle {
 public:
  explicit TKitDate(QWidget* parent = nullptr);
  // The calendar goes with the field.
  ~TKitDate() override;

  QDate Date() const { return FDate; }
  // An invalid date is ignored.
  void SetDate(const QDate& date);
  std::function<void()> OnChange;

  QLabel* Caption;
  TPath* Arrow;
  // nullptr until the calendar was first dropped down.
  TPickerFrame* Picker() const { return FPicker; }
  // While the calendar is shown: the month's name, the buttons that turn the
  // months, and its days in order (the first of the month first).
  QLabel* MonthCaption() const { return FMonthCaption; }
  TClickRectangle* PreviousMonth() const { return FPrevious; }
  TClickRectangle* NextMonth() const { return FNext; }
  const std::vector<TClickRectangle*>& DayCells() const { return FDays; }
  // The day the keyboard would choose (the date itself when dropped down).
  QDate Marked() const { return FMarked; }

  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Open();
  void ShowMonth();
  void Mark(const QDate& date);
  void Choose(const QDate& date);
  QDate FDate;
  QDate FMarked;
  QPointer<TPickerFrame> FPicker;
  QPointer<QWidget> FCalendar;
  QPointer<QLabel> FMonthCaption;
  QPointer<TClickRectangle> FPrevious;
  QPointer<TClickRectangle> FNext;
  QPointer<QWidget> FGrid;
  std::vector<TClickRectangle*> FDays;
};
