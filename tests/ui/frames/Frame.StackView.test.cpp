#include "Frame.ScrollView.h"

#include <QScrollBar>
#include <QTest>

#include "FramesRows.h"
#include "FramesTestSupport.h"
#include "UiTestSupport.h"

namespace {

class StackViewTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Form.resize(359, 250);
    View = new TScrollViewFrame(&Form);
    View->resize(359, 250);
    for (int i = 0; i < 20; ++i) Rows.push_back(new TRecordingRow(50, View->Content));
    Form.show();
    View->Content->DoRealign();
  }
  QWidget* Viewport() { return View->ScrollBox->viewport(); }

  TBaseForm Form;
  TScrollViewFrame* View = nullptr;
  std::vector<TRecordingRow*> Rows;
};

TEST(StackView, LayoutSkipsHiddenAndFlatChildrenAndRoundsTopsUp) {
  struct TChild {
    int Height;
    bool Visible;
    qreal TopMargin;
    int Top;  // expected, when laid out
  };
  const TChild children[] = {
      {40, true, 0, 5},     // the top padding
      {30, false, 0, -1},   // hidden: no space
      {0, true, 10, -1},    // no height: no space, its margin neither
      {20, true, 2.5, 48},  // 45 + 2.5 starts at the next whole pixel
  };
  TStackViewFrame stack;
  stack.setContentsMargins(0, 5, 0, 7);
  std::vector<QWidget*> made;
  for (const TChild& c : children) {
    auto* w = new QWidget(&stack);
    w->resize(10, c.Height);
    w->setVisible(c.Visible);
    SetControlMargins(w, QMarginsF(0, c.TopMargin, 0, 0));
    made.push_back(w);
  }
  stack.DoRealign();
  for (size_t i = 0; i < made.size(); ++i) {
    if (children[i].Top >= 0) {
      EXPECT_EQ(made[i]->y(), children[i].Top) << i;
    }
  }
  EXPECT_EQ(stack.height(), 48 + 20 + 7);
  // Without a scroll box every child counts as visible.
  EXPECT_EQ(stack.FirstVisibleItem(), 0);
  EXPECT_EQ(stack.LastVisibleItem(), 4);
}

TEST_F(StackViewTest, TheVisibleRangeFollowsTheViewportAndSkipsHiddenChildren) {
  EXPECT_EQ(View->Content->height(), 20 * 50 + 20);
  View->ScrollBox->verticalScrollBar()->setValue(250);
  EXPECT_EQ(View->Content->FirstVisibleItem(), 5);
  EXPECT_EQ(View->Content->LastVisibleItem(), 10);
  // A hidden child inside the view neither starts nor ends the range.
  Rows[9]->hide();
  View->Content->DoRealign();
  View->Content->UpdateVisibleItems();
  EXPECT_EQ(View->Content->FirstVisibleItem(), 5);
  EXPECT_EQ(View->Content->LastVisibleItem(), 11);
}

TEST_F(StackViewTest, ATapClicksTheRowUnderItAndAScrollOrAFlingClicksNone) {
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(20, 120));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(20, 120));
  EXPECT_EQ(Rows[2]->Events, (std::vector<std::string>{"down 20,20", "click", "up 20,20"}));

  // The press turns into a scroll: a release outside the row, no click.
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  View->ScrollBox->verticalScrollBar()->setValue(30);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(Rows[0]->Events, (std::vector<std::string>{"down 20,20", "up -1,-1"}));

  // A press during a fling only stops it.
  StartGlide(*View->ScrollBox, Clock);
  ASSERT_TRUE(IsScrollMoving(View->ScrollBox));
  for (TRecordingRow* row : Rows) row->Events.clear();
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(20, 120));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(20, 120));
  for (TRecordingRow* row : Rows) EXPECT_TRUE(row->Events.empty());
}

TEST_F(StackViewTest, ARowThatPassesItsEventsOnIsTappedOnce) {
  // Going on up, the row's own press and release reach the viewport the taps
  // are routed from; they must not be routed to the row again.
  Rows[2]->PassesEventsOn = true;
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(20, 120));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(20, 120));
  EXPECT_EQ(Rows[2]->Events, (std::vector<std::string>{"down 20,20", "click", "up 20,20"}));
}

}  // namespace
