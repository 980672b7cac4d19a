#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "FramesTestSupport.h"
#include "KitFieldClicks.h"
#include "UI.BaseForm.h"
#include "UI.ControlNames.h"
#include "UI.Helpers.h"
#include "UI.KitDate.h"

namespace {

class KitDateTest : public FramesTest {
 protected:
  // A screen with the field under its label at its top, after a field the
  // keyboard starts from, showing `date`.
  TKitDate* ShowField(const QDate& date) { return ShowFieldOn(Form, date); }
  TKitDate* ShowFieldOn(TBaseForm& form, const QDate& date) {
    form.resize(346, 614);
    QVBoxLayout* column = MakeScreenColumn(form);
    Before = new QLineEdit;
    column->addWidget(Before);
    auto* label = new QLabel("Dates");
    column->addWidget(label);
    auto* field = new TKitDate;
    field->setFixedHeight(40);
    field->SetDate(date);
    NameAfter(field, label);
    column->addWidget(field);
    column->addStretch();
    field->OnChange = [this] { ++Changes; };
    form.show();
    column->activate();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return field;
  }
  void Key(QKeyCombination key) {
    QTest::keyClick(QApplication::focusWindow(), key.key(), key.keyboardModifiers());
    QCoreApplication::processEvents();
  }
  static QString MonthShown(const TKitDate* field) {
    const auto* month = field->calendarWidget()->findChild<QToolButton*>("qt_calendar_monthbutton");
    return month->text() + " " + QString::number(field->calendarWidget()->yearShown());
  }
  TBaseForm Form;
  QLineEdit* Before = nullptr;
  int Changes = 0;
};

// A click on the field drops the month of its date down under it; a click on
// a day takes it, closes the calendar and tells the owner once; the same day
// again tells nothing.
TEST_F(KitDateTest, AClickOnADayChoosesItAndClosesTheCalendar) {
  TKitDate* field = ShowField(QDate(2025, 12, 19));
  EXPECT_EQ(field->text(), "19/12/2025");

  ClickThroughWindow(field);
  ASSERT_TRUE(CalendarShown(field));
  EXPECT_EQ(MonthShown(field), "December 2025");
  EXPECT_GE(field->calendarWidget()->mapToGlobal(QPoint(0, 0)).y(),
            field->mapToGlobal(QPoint(0, field->height())).y() - 1);
  ASSERT_NO_FATAL_FAILURE(ClickDay(field, 3));
  EXPECT_EQ(field->Date(), QDate(2025, 12, 3));
  EXPECT_EQ(field->text(), "03/12/2025");
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(CalendarShown(field));

  ClickThroughWindow(field);
  ASSERT_NO_FATAL_FAILURE(ClickDay(field, 3));
  EXPECT_EQ(Changes, 1);
}

// In the calendar the arrows move the marked day by a day or a week, the page
// keys by a month; Return, Enter or Space take it; Escape leaves the date as
// it was. Each is reached by Tab and dropped down by a key, and the focus is
// back on the field after.
TEST_F(KitDateTest, TheKeysDropTheCalendarDownMoveThroughTheDaysAndChooseOne) {
  TKitDate* field = ShowField(QDate(2024, 2, 28));
  const struct {
    const char* Case;
    QKeyCombination Open;
    std::vector<Qt::Key> Keys;
    QDate Marked;
    Qt::Key End;
    QDate Date;
  } cases[] = {
      {"Space, two days on",
       Qt::Key_Space,
       {Qt::Key_Right, Qt::Key_Right},
       {2024, 3, 1},
       Qt::Key_Return,
       {2024, 3, 1}},
      {"Return, a week on", Qt::Key_Return, {Qt::Key_Down}, {2024, 3, 8}, Qt::Key_Enter, {2024, 3, 8}},
      {"Alt+Down, back",
       Qt::AltModifier | Qt::Key_Down,
       {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left},
       {2024, 2, 22},
       Qt::Key_Space,
       {2024, 2, 22}},
      {"a month back, left", Qt::Key_Space, {Qt::Key_PageUp}, {2024, 1, 22}, Qt::Key_Escape, {2024, 2, 22}},
      {"two months on",
       Qt::Key_Space,
       {Qt::Key_PageDown, Qt::Key_PageDown},
       {2024, 4, 22},
       Qt::Key_Return,
       {2024, 4, 22}},
  };
  int changes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Before->setFocus();
    KeyThroughWindow(&Form, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    Key(c.Open);
    ASSERT_TRUE(CalendarShown(field));
    for (Qt::Key key : c.Keys) Key(key);
    EXPECT_EQ(field->calendarWidget()->selectedDate(), c.Marked);
    Key(c.End);
    EXPECT_FALSE(CalendarShown(field));
    EXPECT_EQ(field->Date(), c.Date);
    if (c.End != Qt::Key_Escape) ++changes;
    EXPECT_EQ(Changes, changes);
    EXPECT_TRUE(field->hasFocus());
  }
}

// Tab goes round the calendar's own controls while it is dropped down, never
// past them to the form; with the calendar closed, one Tab leaves the field.
TEST_F(KitDateTest, TabStaysInTheDroppedDownCalendarAndLeavesTheClosedField) {
  TKitDate* field = ShowField(QDate(2024, 2, 28));
  Before->setFocus();
  KeyThroughWindow(&Form, Qt::Key_Tab);
  ASSERT_TRUE(field->hasFocus());
  KeyThroughWindow(&Form, Qt::Key_Tab);
  EXPECT_TRUE(Before->hasFocus());
  ClickThroughWindow(field);
  ASSERT_TRUE(CalendarShown(field));
  for (int i = 0; i < 6; ++i) {
    Key(Qt::Key_Tab);
    ASSERT_TRUE(CalendarShown(field));
    EXPECT_TRUE(field->calendarWidget()->isAncestorOf(QApplication::focusWidget()));
  }
  Key(Qt::Key_Escape);
  EXPECT_FALSE(CalendarShown(field));
}

// Typed into the field, a date that does not exist never reaches the
// owner: each date it is told of is a real one, and the field ends on one; a
// real date typed whole is the one it ends on.
TEST_F(KitDateTest, ATypedDateThatDoesNotExistNeverReachesTheOwner) {
  const struct {
    const char* Typed;
    QDate Ends;  // invalid: any real date
  } cases[] = {{"05032024", {2024, 3, 5}}, {"31022025", {}}, {"00000000", {}},
               {"99999999", {}},           {"29022023", {}}, {"3", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TBaseForm screen;
    TKitDate* field = ShowFieldOn(screen, QDate(2024, 1, 15));
    std::vector<QDate> told;
    field->OnChange = [&] { told.push_back(field->Date()); };
    Before->setFocus();
    KeyThroughWindow(&screen, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    TypeThroughWindow(&screen, c.Typed);
    KeyThroughWindow(&screen, Qt::Key_Tab);
    for (const QDate& date : told) EXPECT_TRUE(date.isValid());
    EXPECT_TRUE(field->Date().isValid());
    EXPECT_EQ(field->Date(), told.empty() ? QDate(2024, 1, 15) : told.back());
    if (c.Ends.isValid()) {
      EXPECT_EQ(field->Date(), c.Ends);
    }
  }
}

// The field writes the date and the calendar names its month in the
// screen's language; assistive tools read Qt's date field named by its
// label.
TEST_F(KitDateTest, TheDateIsWrittenInTheScreensLanguage) {
  const struct {
    int32_t Language;
    const char* Text;
    const char* Month;
  } cases[] = {
      {kUILanguageEnglish, "09/12/2025", "December 2025"},
      {kUILanguageRussian, "09.12.2025", "декабрь 2025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    SetUILanguage(c.Language);
    struct TEnglishAgain {
      ~TEnglishAgain() { SetUILanguage(kUILanguageEnglish); }
    } englishAgain;
    TBaseForm screen;
    TKitDate* field = ShowFieldOn(screen, QDate(2025, 12, 9));
    EXPECT_EQ(field->text(), c.Text);
    EXPECT_EQ(KitDateText(field->Date()), c.Text);
    ClickThroughWindow(field);
    ASSERT_TRUE(CalendarShown(field));
    EXPECT_EQ(MonthShown(field).toLower(), QString::fromUtf8(c.Month).toLower());
    Key(Qt::Key_Escape);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::SpinBox);
    EXPECT_EQ(face->text(QAccessible::Name), "Dates");
  }
}

}  // namespace
