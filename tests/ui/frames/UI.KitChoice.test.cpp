#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "FramesTestSupport.h"
#include "KitFieldClicks.h"
#include "UI.BaseForm.h"
#include "UI.ControlNames.h"
#include "UI.Helpers.h"
#include "UI.KitChoice.h"

namespace {

class KitChoiceTest : public FramesTest {
 protected:
  // A choice of `options` under its label at the top of a shown window-sized
  // form, after a field the keyboard starts from.
  TKitChoice* ShowChoice(std::initializer_list<const char*> options) {
    Form.resize(346, 614);
    QVBoxLayout* column = MakeScreenColumn(Form);
    Before = new QLineEdit;
    column->addWidget(Before);
    Label = new QLabel("Sort by");
    column->addWidget(Label);
    auto* choice = new TKitChoice;
    choice->setFixedHeight(40);
    for (const char* text : options) choice->addItem(QString::fromUtf8(text));
    NameAfter(choice, Label);
    column->addWidget(choice);
    column->addStretch();
    Form.show();
    column->activate();
    Form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    return choice;
  }
  // The choice reached from the field before it by Tab.
  void TabTo(TKitChoice* choice) {
    Before->setFocus();
    KeyThroughWindow(&Form, Qt::Key_Tab);
    ASSERT_TRUE(choice->hasFocus());
  }
  void Key(QKeyCombination key) {
    QTest::keyClick(QApplication::focusWindow(), key.key(), key.keyboardModifiers());
    QCoreApplication::processEvents();
  }

  TBaseForm Form;
  QLineEdit* Before = nullptr;
  QLabel* Label = nullptr;
};

// A click drops the options down under the choice; a click on one takes it,
// closes the options and tells the owner once; the same option again tells
// nothing.
TEST_F(KitChoiceTest, AClickOnAnOptionChoosesItAndClosesTheOptions) {
  TKitChoice* choice = ShowChoice({"Name", "Date", "Size"});
  int changes = 0;
  choice->OnChange = [&] { ++changes; };
  EXPECT_EQ(choice->currentIndex(), 0);

  ClickThroughWindow(choice);
  ASSERT_TRUE(ListShown(choice));
  EXPECT_GE(choice->view()->mapToGlobal(QPoint(0, 0)).y(),
            choice->mapToGlobal(QPoint(0, choice->height())).y() - 1);
  ASSERT_NO_FATAL_FAILURE(ClickOption(choice, 2));
  EXPECT_EQ(choice->currentText(), "Size");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(ListShown(choice));

  ClickThroughWindow(choice);
  ASSERT_NO_FATAL_FAILURE(ClickOption(choice, 2));
  EXPECT_EQ(changes, 1);
}

// A choice with no options, before its first or after a clear, drops
// nothing down, and a clear tells the owner nothing.
TEST_F(KitChoiceTest, AnEmptyChoiceOpensNothingAndAClearTellsNothing) {
  TKitChoice* choice = ShowChoice({});
  int changes = 0;
  choice->OnChange = [&] { ++changes; };
  const struct {
    const char* State;
    std::function<void()> Step;
    int Changes;
  } cases[] = {
      {"before an option", [] {}, 0},
      {"with an option", [choice] { choice->addItem("Name"); }, 1},
      {"cleared", [choice] { choice->clear(); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    c.Step();
    EXPECT_EQ(changes, c.Changes);
  }
  ClickThroughWindow(choice);
  EXPECT_FALSE(ListShown(choice));
}

// From the keyboard: a key drops the options down, Up and Down move the mark
// (no further than the ends), Return, Enter or Space choose, Escape leaves
// the choice as it was; the focus is back on the choice after.
TEST_F(KitChoiceTest, TheKeysOpenTheOptionsMoveThroughThemAndChooseOne) {
  TKitChoice* choice = ShowChoice({"Name", "Date", "Size"});
  const struct {
    const char* Case;
    QKeyCombination Open;
    std::vector<Qt::Key> Keys;
    int Chosen;
  } cases[] = {
      {"Space, Down, Return", Qt::Key_Space, {Qt::Key_Down, Qt::Key_Return}, 1},
      {"Alt+Down, past the end, Space",
       Qt::AltModifier | Qt::Key_Down,
       {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space},
       2},
      {"Return, Up, Enter", Qt::Key_Return, {Qt::Key_Up, Qt::Key_Enter}, 1},
      {"Space, past the top, Escape", Qt::Key_Space, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Escape}, 1},
      {"Return, Tab stays, Down, Return", Qt::Key_Return, {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    ASSERT_NO_FATAL_FAILURE(TabTo(choice));
    Key(c.Open);
    ASSERT_TRUE(ListShown(choice));
    for (Qt::Key key : c.Keys) {
      Key(key);
      // Tab goes round the open options, never past them to the form.
      if (key == Qt::Key_Tab) {
        EXPECT_TRUE(ListShown(choice));
        EXPECT_EQ(QApplication::focusWidget(), choice->view());
      }
    }
    EXPECT_FALSE(ListShown(choice));
    EXPECT_EQ(choice->currentIndex(), c.Chosen);
    EXPECT_TRUE(choice->hasFocus());
  }
}

// Assistive tools read a combo box labelled by its label, its option as its
// value.
TEST_F(KitChoiceTest, ItIsAComboBoxLabelledByItsLabel) {
  TKitChoice* choice = ShowChoice({"Name", "Date"});
  Label->setBuddy(choice);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(choice);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::ComboBox);
  EXPECT_EQ(choice->accessibleName(), "Sort by");
  EXPECT_EQ(face->text(QAccessible::Value), "Name");
  bool labelled = false;
  for (const auto& [other, relation] : face->relations(QAccessible::Label))
    labelled = labelled || other->object() == Label;
  EXPECT_TRUE(labelled);
}

}  // namespace
