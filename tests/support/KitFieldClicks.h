#pragma once
// A user's clicks in what the kit's fields drop down: an option of a choice's
// list, a day of a date field's calendar, each through the window it shows in.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>

#include "WindowClick.h"

// Whether the choice's list of options is dropped down.
inline bool ListShown(const QComboBox* choice) { return choice->view()->isVisible(); }

// A click on option `index` of the choice's dropped-down list.
inline void ClickOption(QComboBox* choice, int index) {
  QAbstractItemView* list = choice->view();
  ASSERT_TRUE(list->isVisible()) << "the options are not dropped down";
  const QModelIndex option = list->model()->index(index, choice->modelColumn());
  // Scrolled to first, as a user scrolls a long list.
  list->scrollTo(option);
  const QRect place = list->visualRect(option);
  ASSERT_FALSE(place.isEmpty()) << "no option " << index;
  ClickThroughWindow(list->viewport(), place.center());
}

// Whether the date field's calendar is dropped down.
inline bool CalendarShown(const QDateEdit* field) {
  return field->calendarWidget() != nullptr && field->calendarWidget()->isVisible();
}

// The days of the calendar's grid.
inline QAbstractItemView* CalendarDays(const QDateEdit* field) {
  return field->calendarWidget()->findChild<QAbstractItemView*>();
}

// A click on the day `day` of the month the dropped-down calendar shows.
inline void ClickDay(QDateEdit* field, int day) {
  ASSERT_TRUE(CalendarShown(field)) << "the calendar is not dropped down";
  QAbstractItemView* days = CalendarDays(field);
  const QAbstractItemModel* cells = days->model();
  // The grid shows the month's days in reading order, after the last days of
  // the month before (none of which is a 1).
  int found = 0;
  for (int row = 0; row < cells->rowCount(); ++row) {
    for (int column = 0; column < cells->columnCount(); ++column) {
      const QModelIndex cell = cells->index(row, column);
      const QString text = cells->data(cell).toString();
      if (found == 0 && text != QLatin1String("1")) continue;
      if (++found == day) return ClickThroughWindow(days->viewport(), days->visualRect(cell).center());
    }
  }
  FAIL() << "no day " << day << " in the month shown";
}
