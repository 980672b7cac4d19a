#include "Frame.ScrollRecyclerView.h"

#include <QScrollBar>
#include <QTest>

#include "FramesRows.h"
#include "FramesTestSupport.h"
#include "UiTestSupport.h"

namespace {

// The owner: a pool of row controls, reused for the rows that scroll in.
class RecyclerTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Form.resize(359, 250);
    View = new TScrollRecyclerViewFrame(&Form);
    View->resize(359, 250);
    View->Content->FOnAppearEvent = [this](TRecyclerViewFrame&, int32_t index,
                                           TRecyclerViewFrame::TRecyclerControl& item) {
      ++Appears;
      Appeared.push_back(index);
      for (TRecordingRow* row : Pool) {
        if (!row->isVisible()) {
          item.Control = row;
          return;
        }
      }
      Pool.push_back(new TRecordingRow(50));
      item.Control = Pool.back();
    };
    View->Content->FOnDisappearEvent = [](TRecyclerViewFrame&, int32_t,
                                          TRecyclerViewFrame::TRecyclerControl& item) {
      item.Control = nullptr;
    };
    Form.show();
  }
  int LiveControls() const {
    int live = 0;
    for (int32_t i = 0; i < View->Content->ControlsCount(); ++i)
      live += View->Content->Item(i).Control ? 1 : 0;
    return live;
  }

  TBaseForm Form;
  TScrollRecyclerViewFrame* View = nullptr;
  std::vector<TRecordingRow*> Pool;
  std::vector<int32_t> Appeared;
  int Appears = 0;
};

TEST_F(RecyclerTest, OnlyRowsInViewHaveControlsAndTheyAreHandedBack) {
  View->Content->SetControlsCount(1000);
  EXPECT_EQ(Appeared, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(LiveControls(), 5);
  // Unmeasured rows count as the last measured height.
  EXPECT_EQ(View->Content->height(), 1000 * 50 + 20);

  Appeared.clear();
  View->ScrollBox->verticalScrollBar()->setValue(100);
  EXPECT_EQ(Appeared, (std::vector<int32_t>{5, 6}));
  EXPECT_FALSE(View->Content->Item(0).Control);
  EXPECT_EQ(LiveControls(), 5);
  EXPECT_LE(static_cast<int>(Pool.size()), 5 + 2);

  // Scrolling back asks for the row again.
  Appeared.clear();
  View->ScrollBox->verticalScrollBar()->setValue(0);
  EXPECT_EQ(Appeared, (std::vector<int32_t>{0, 1}));

  View->Content->SetControlsCount(0);
  EXPECT_EQ(LiveControls(), 0);
  for (TRecordingRow* row : Pool) EXPECT_FALSE(row->isVisible());
  EXPECT_EQ(View->Content->height(), 20);
  qDeleteAll(Pool);
}

// Rows within the overscan of the view have controls too; a touching edge
// is still no intersection.
TEST_F(RecyclerTest, RowsWithinTheOverscanOfTheViewHaveControls) {
  View->Content->FOverscan = 100;
  View->Content->SetControlsCount(1000);
  EXPECT_EQ(Appeared, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  View->ScrollBox->verticalScrollBar()->setValue(300);
  for (const int32_t row : {3, 13}) EXPECT_FALSE(View->Content->Item(row).Control) << row;
  for (const int32_t row : {4, 12}) EXPECT_TRUE(View->Content->Item(row).Control) << row;
  EXPECT_EQ(LiveControls(), 9);
  View->Content->SetControlsCount(0);
  qDeleteAll(Pool);
}

TEST_F(RecyclerTest, AScrollReleasesThePressedRowAndAFlingReachesNone) {
  View->Content->SetControlsCount(100);
  QWidget* viewport = View->ScrollBox->viewport();
  TRecordingRow* row1 = static_cast<TRecordingRow*>(View->Content->Item(1).Control.data());
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 60));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 60));
  EXPECT_EQ(row1->Events, (std::vector<std::string>{"down 20,10", "click", "up 20,10"}));

  TRecordingRow* row0 = static_cast<TRecordingRow*>(View->Content->Item(0).Control.data());
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 20));
  View->ScrollBox->verticalScrollBar()->setValue(20);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(row0->Events, (std::vector<std::string>{"down 20,20", "up -1,-1"}));

  StartGlide(*View->ScrollBox, Clock);
  ASSERT_TRUE(IsScrollMoving(View->ScrollBox));
  for (TRecordingRow* row : Pool) row->Events.clear();
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 120));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 120));
  for (TRecordingRow* row : Pool) EXPECT_TRUE(row->Events.empty());
  View->Content->SetControlsCount(0);
  qDeleteAll(Pool);
}

}  // namespace
