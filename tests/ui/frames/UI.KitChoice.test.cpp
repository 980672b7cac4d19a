#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "Frame.Picker.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.Helpers.h"
#include "UI.KitChoice.h"

namespace {

class KitChoiceTest : public FramesTest {
 protected:
  // A choice of `options` at the top of a shown window-sized form.
  TKitChoice* ShowChoice(std::initializer_list<const char*> options) {
    Form.resize(346, 614);
    QVBoxLayout* column = MakeScreenColumn(Form);
    auto* choice = new TKitChoice;
    choice->setFixedHeight(40);
    for (const char* text : options) choice->AddItem(QString::fromUtf8(text));
    column->addWidget(choice);
    column->addStretch();
    Form.show();
    column->activate();
    return choice;
  }

  TBaseForm Form;
};

// The choice drops its options down under itself; a tap on one takes it,
// closes the options and tells the owner once; the same option again tells
// nothing.
TEST_F(KitChoiceTest, ATapOnAnOptionChoosesItAndClosesTheOptions) {
  TKitChoice* choice = ShowChoice({"Name", "Date", "Size"});
  int changes = 0;
  choice->OnChange = [&] { ++changes; };
  EXPECT_EQ(choice->CurrentIndex(), 0);
  EXPECT_EQ(choice->Caption->text(), "Name");

  ClickThroughWindow(choice);
  ASSERT_NE(choice->Picker(), nullptr);
  EXPECT_TRUE(choice->Picker()->isVisible());
  ASSERT_EQ(choice->OptionRows().size(), 3u);
  // Under the choice, not over it.
  EXPECT_GE(RectInWindow(choice->OptionRows()[0]).top(), RectInWindow(choice).bottom());
  ClickThroughWindow(choice->OptionRows()[2]);
  Advance(1);
  EXPECT_EQ(choice->CurrentIndex(), 2);
  EXPECT_EQ(choice->CurrentText(), "Size");
  EXPECT_EQ(choice->Caption->text(), "Size");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(choice->Picker()->isVisible());

  ClickThroughWindow(choice);
  ClickThroughWindow(choice->OptionRows()[2]);
  EXPECT_EQ(changes, 1);
}

// A choice with no options, before its first or after a clear, reads as a
// missing value and drops nothing down.
TEST_F(KitChoiceTest, AnEmptyChoiceReadsAsAMissingValueAndOpensNothing) {
  TKitChoice* choice = ShowChoice({});
  const struct {
    const char* State;
    std::function<void()> Step;
    QString Shown;
  } cases[] = {
      {"before an option", [] {}, kNoValue},
      {"with an option", [choice] { choice->AddItem("Name"); }, "Name"},
      {"cleared", [choice] { choice->Clear(); }, kNoValue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    c.Step();
    EXPECT_EQ(choice->Caption->text(), c.Shown);
  }
  ClickThroughWindow(choice);
  EXPECT_TRUE(choice->Picker() == nullptr || !choice->Picker()->isVisible());
}

// From the keyboard: Tab to the choice, a key drops the options down, Up
// and Down move the mark (no further than the ends), Return or Space choose,
// Escape leaves the choice as it was; the focus is back on the choice after.
TEST_F(KitChoiceTest, TheKeysOpenTheOptionsMoveThroughThemAndChooseOne) {
  TKitChoice* choice = ShowChoice({"Name", "Date", "Size"});
  auto* before = new QLineEdit(&Form);
  QWidget::setTabOrder(before, choice);
  before->show();
  Form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    before->setFocus();
    QTest::keyClick(Form.windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(choice->hasFocus());
    QTest::keyClick(Form.windowHandle(), c.Open.key(), c.Open.keyboardModifiers());
    ASSERT_NE(choice->Picker(), nullptr);
    ASSERT_TRUE(choice->Picker()->isVisible());
    for (Qt::Key key : c.Keys) QTest::keyClick(Form.windowHandle(), key);
    Advance(1);
    EXPECT_FALSE(choice->Picker()->isVisible());
    EXPECT_EQ(choice->CurrentIndex(), c.Chosen);
    EXPECT_TRUE(choice->hasFocus());
  }
}

}  // namespace
