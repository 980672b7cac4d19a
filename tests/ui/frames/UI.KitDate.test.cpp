#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "Frame.Picker.h"
#include "FramesTestSupport.h"
#include "Lib.UIText.h"
#include "UI.BaseForm.h"
#include "UI.KitDate.h"

namespace {

class KitDateTest : public FramesTest {
 protected:
  // A screen with the field alone at its top, showing `date`.
  TKitDate* ShowField(const QDate& date) {
    Form.resize(346, 614);
    QVBoxLayout* column = MakeScreenColumn(Form);
    auto* field = new TKitDate;
    field->setFixedHeight(40);
    field->SetDate(date);
    column->addWidget(field);
    column->addStretch();
    field->OnChange = [this] { ++Changes; };
    Form.show();
    column->activate();
    return field;
  }
  void TypeKey(Qt::Key key) {
    QTest::keyClick(Form.windowHandle(), key);
    QCoreApplication::processEvents();
  }
  TBaseForm Form;
  int Changes = 0;
};

// A tap on the field drops the month of its date down under it; a tap on a
// day takes it, closes the calendar and tells the owner once.
TEST_F(KitDateTest, ATapOnADayChoosesItAndClosesTheCalendar) {
  TKitDate* field = ShowField(QDate(2025, 12, 19));
  EXPECT_EQ(field->Caption->text(), "19/12/2025");

  ClickThroughWindow(field);
  ASSERT_NE(field->Picker(), nullptr);
  EXPECT_TRUE(field->Picker()->isVisible());
  ASSERT_EQ(field->DayCells().size(), 31u);
  EXPECT_EQ(field->MonthCaption()->text(), "December 2025");
  EXPECT_GE(RectInWindow(field->DayCells()[0]).top(), RectInWindow(field).bottom());
  ClickThroughWindow(field->DayCells()[2]);
  Advance(1);
  EXPECT_EQ(field->Date(), QDate(2025, 12, 3));
  EXPECT_EQ(field->Caption->text(), "03/12/2025");
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(field->Picker()->isVisible());

  // The same day again tells nothing; the months turn before a day is taken.
  ClickThroughWindow(field);
  ClickThroughWindow(field->DayCells()[2]);
  EXPECT_EQ(Changes, 1);
  ClickThroughWindow(field);
  ClickThroughWindow(field->NextMonth());
  ClickThroughWindow(field->NextMonth());
  ClickThroughWindow(field->PreviousMonth());
  EXPECT_EQ(field->MonthCaption()->text(), "January 2026");
  EXPECT_TRUE(field->Picker()->isVisible());
  EXPECT_EQ(field->Date(), QDate(2025, 12, 3));
  ClickThroughWindow(field->DayCells()[30]);
  EXPECT_EQ(field->Date(), QDate(2026, 1, 31));
  EXPECT_EQ(Changes, 2);
}

// From the keyboard: the arrows move the marked day by a day or a week, the
// page keys by a month, Enter takes it; the back key leaves the date as it was.
TEST_F(KitDateTest, TheKeysMoveThroughTheDaysAndEnterChoosesOne) {
  TKitDate* field = ShowField(QDate(2024, 2, 28));
  const struct {
    std::vector<Qt::Key> Keys;
    QDate Marked;
  } cases[] = {
      {{Qt::Key_Right, Qt::Key_Right}, QDate(2024, 3, 1)},          {{Qt::Key_Down}, QDate(2024, 3, 8)},
      {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Left}, QDate(2024, 2, 22)}, {{Qt::Key_PageUp}, QDate(2024, 1, 22)},
      {{Qt::Key_PageDown, Qt::Key_PageDown}, QDate(2024, 3, 22)},
  };
  ClickThroughWindow(field);
  ASSERT_TRUE(field->Picker()->isVisible());
  for (const auto& c : cases) {
    for (Qt::Key key : c.Keys) TypeKey(key);
    EXPECT_EQ(field->Marked(), c.Marked) << c.Marked.toString(Qt::ISODate).toStdString();
  }
  EXPECT_EQ(field->MonthCaption()->text(), "March 2024");
  EXPECT_EQ(Changes, 0);
  TypeKey(Qt::Key_Return);
  EXPECT_FALSE(field->Picker()->isVisible());
  EXPECT_EQ(field->Date(), QDate(2024, 3, 22));
  EXPECT_EQ(Changes, 1);

  ClickThroughWindow(field);
  ASSERT_TRUE(field->Picker()->isVisible());
  EXPECT_EQ(field->Marked(), QDate(2024, 3, 22));
  TypeKey(Qt::Key_Right);
  TypeKey(Qt::Key_Escape);
  Advance(1);
  EXPECT_FALSE(field->Picker()->isVisible());
  EXPECT_EQ(field->Date(), QDate(2024, 3, 22));
  EXPECT_EQ(Changes, 1);
}

// Reached by Tab, the field drops its calendar down by Space, Return or
// Alt+Down; Escape leaves the date as it was and the focus on the field.
TEST_F(KitDateTest, AKeyDropsTheCalendarDownAndEscapeGivesTheFocusBack) {
  TKitDate* field = ShowField(QDate(2024, 2, 28));
  auto* before = new QLineEdit(&Form);
  QWidget::setTabOrder(before, field);
  before->show();
  Form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  for (const QKeyCombination open : {QKeyCombination(Qt::Key_Space), QKeyCombination(Qt::Key_Return),
                                     QKeyCombination(Qt::AltModifier, Qt::Key_Down)}) {
    SCOPED_TRACE(QKeySequence(open).toString().toStdString());
    before->setFocus();
    TypeKey(Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(Form.windowHandle(), open.key(), open.keyboardModifiers());
    ASSERT_NE(field->Picker(), nullptr);
    EXPECT_TRUE(field->Picker()->isVisible());
    TypeKey(Qt::Key_Right);
    TypeKey(Qt::Key_Escape);
    Advance(1);
    EXPECT_FALSE(field->Picker()->isVisible());
    EXPECT_EQ(field->Date(), QDate(2024, 2, 28));
    EXPECT_TRUE(field->hasFocus());
  }
  EXPECT_EQ(Changes, 0);
}

// Under Russian the field writes the day first with dots, and the calendar
// names the month and the weekdays in Russian.
TEST_F(KitDateTest, UnderRussianTheDateIsWrittenDayFirstInRussian) {
  SetUILanguage(kUILanguageRussian);
  struct TEnglishAgain {
    ~TEnglishAgain() { SetUILanguage(kUILanguageEnglish); }
  } englishAgain;
  TKitDate* field = ShowField(QDate(2025, 12, 9));
  EXPECT_EQ(field->Caption->text(), "09.12.2025");
  ClickThroughWindow(field);
  ASSERT_NE(field->MonthCaption(), nullptr);
  EXPECT_EQ(field->MonthCaption()->text().toLower(), QString::fromUtf8("декабрь 2025"));
}

}  // namespace
