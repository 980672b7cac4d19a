#include "Frame.ShapeSwitch.h"

#include <QAccessible>
#include <QTest>

#include "FramesTestSupport.h"

namespace {

class SwitchTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Switch.FOnChange = [this] { ++Changes; };
    Switch.show();
  }
  qreal Travel() const { return Switch.ContentSize.x(); }

  TShapeSwitchFrame Switch;
  int Changes = 0;
};

TEST_F(SwitchTest, ATapTogglesOnceWithOneChange) {
  Switch.FrameMouseDown(QPointF(10, 20));
  Switch.FrameMouseUp(QPointF(10, 20));
  Switch.FrameClick();
  EXPECT_TRUE(Switch.IsChecked());
  EXPECT_EQ(Changes, 1);
  Advance(1);
  EXPECT_EQ(Switch.ThumbControl()->x(), Travel());
  EXPECT_TRUE(Switch.ActiveControl()->isVisibleTo(&Switch));
  EXPECT_FALSE(Switch.InactiveControl()->isVisibleTo(&Switch));
}

// From the keyboard and for assistive tools the switch is a check: Space
// (on its release) and Return toggle it with one change each, and its
// accessible state follows.
TEST_F(SwitchTest, SpaceAndReturnToggleItAsACheck) {
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&Switch);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::CheckBox);
  Switch.setFocus(Qt::TabFocusReason);
  QTest::keyPress(&Switch, Qt::Key_Space);
  EXPECT_TRUE(Switch.isDown());
  EXPECT_EQ(Changes, 0);
  QTest::keyRelease(&Switch, Qt::Key_Space);
  EXPECT_TRUE(Switch.IsChecked());
  EXPECT_TRUE(access->state().checked);
  EXPECT_EQ(Changes, 1);
  QTest::keyClick(&Switch, Qt::Key_Return);
  EXPECT_FALSE(Switch.IsChecked());
  EXPECT_FALSE(access->state().checked);
  EXPECT_EQ(Changes, 2);
  Advance(1);
  EXPECT_EQ(Switch.ThumbControl()->x(), 0);
  EXPECT_TRUE(Switch.InactiveControl()->isVisibleTo(&Switch));
}

TEST_F(SwitchTest, AReleaseSettlesByPositionWhenSlowAndByDirectionWhenFast) {
  struct TCase {
    const char* Name;
    qreal To;  // the pointer's end, from the thumb's start at 10
    int Steps;
    double StepTime;  // seconds between moves
    bool On;
  };
  const qreal travel = 87 - 31;
  const TCase cases[] = {
      {"slow past the middle", 10 + travel * 0.7, 20, 0.5, true},
      {"slow before the middle", 10 + travel * 0.3, 20, 0.5, false},
      {"fast flick right before the middle", 10 + travel * 0.4, 3, 0.01, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TShapeSwitchFrame fresh;
    int changes = 0;
    fresh.FOnChange = [&] { ++changes; };
    fresh.show();
    fresh.FrameMouseDown(QPointF(10, 20));
    bool activeBeforeRelease = false;
    for (int i = 1; i <= c.Steps; ++i) {
      Clock.Advance(c.StepTime);
      fresh.FrameMouseMove(QPointF(10 + (c.To - 10) * i / c.Steps, 20));
      activeBeforeRelease = fresh.ActiveControl()->isVisibleTo(&fresh);
    }
    // The active track shows as soon as the thumb passes the middle.
    EXPECT_EQ(activeBeforeRelease, c.To - 10 > travel / 2);
    fresh.FrameMouseUp(QPointF(c.To, 20));
    EXPECT_EQ(fresh.IsChecked(), c.On);
    EXPECT_EQ(changes, c.On ? 1 : 0);
    Advance(2);
    EXPECT_EQ(fresh.ThumbControl()->x(), c.On ? travel : 0);
  }
}

TEST_F(SwitchTest, AResizeKeepsTheStateAndPlacesTheThumbAtOnce) {
  Switch.SetIsChecked(true);
  Advance(1);
  Switch.resize(120, 40);
  EXPECT_TRUE(Switch.IsChecked());
  EXPECT_EQ(Switch.ContentSize.x(), 120 - 31);
  EXPECT_EQ(Switch.ThumbControl()->x(), 120 - 31);
  Switch.SetIsChecked(true);
  EXPECT_EQ(Changes, 1);
}

}  // namespace
