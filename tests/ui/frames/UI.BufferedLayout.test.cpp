#include "UI.BufferedLayout.h"

#include <QLabel>
#include <QTest>

#include "FramesRows.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.Rectangle.h"
#include "WindowWait.h"

namespace {

class BufferedLayoutTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Layout = new TBufferedLayout(&Form);
    Layout->setGeometry(10, 10, 200, 100);
    for (int i = 0; i < 3; ++i) {
      Labels.push_back(new QLabel(QString("label %1").arg(i)));
      Labels.back()->setGeometry(0, 30 * i, 120, 20);
      Layout->AddControl(Labels.back());
    }
    Form.show();
    ASSERT_TRUE(WaitForWindowShown(&Form));
    Settle();
  }
  // Lets the scene record what changed and the form paint the layout.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      Form.repaint();
    }
  }

  TBaseForm Form;
  TBufferedLayout* Layout = nullptr;
  std::vector<QLabel*> Labels;
};

TEST_F(BufferedLayoutTest, OneLabelChangeRedrawsOnlyItsRectangle) {
  const int allocations = Layout->BufferAllocations();
  Labels[1]->setText("changed");
  Settle();
  ASSERT_FALSE(Layout->LastRedrawn().empty());
  for (const QRect& rect : Layout->LastRedrawn())
    EXPECT_TRUE(Labels[1]->geometry().contains(rect)) << rect.y();
  EXPECT_EQ(Layout->BufferAllocations(), allocations);
}

TEST_F(BufferedLayoutTest, TheFormShowsTheBufferAndItsChanges) {
  auto* card = new TRectangle;
  card->FillColor = 0xFFFF0000;
  card->setGeometry(150, 60, 40, 30);
  Layout->AddControl(card);
  Settle();
  EXPECT_EQ(Form.grab().toImage().pixel(10 + 170, 10 + 75), 0xFFFF0000u);
  card->FillColor = 0xFF0000FF;
  card->update();
  Settle();
  EXPECT_EQ(Form.grab().toImage().pixel(10 + 170, 10 + 75), 0xFF0000FFu);
}

TEST_F(BufferedLayoutTest, TheBufferFollowsOnlyTheRoundedSize) {
  const int allocations = Layout->BufferAllocations();
  Layout->SetSize(200.3, 99.8);
  EXPECT_EQ(Layout->BufferAllocations(), allocations);
  Layout->SetSize(201, 100);
  EXPECT_EQ(Layout->BufferAllocations(), allocations + 1);
  EXPECT_EQ(Layout->width(), 201);
}

TEST_F(BufferedLayoutTest, ClicksReachTheTopmostVisibleChildElseTheLayout) {
  auto* lower = new TRecordingRow(40);
  lower->setGeometry(50, 40, 100, 40);
  auto* upper = new TRecordingRow(40);
  upper->setGeometry(80, 50, 100, 40);
  Layout->AddControl(lower);
  Layout->AddControl(upper);
  std::vector<QPointF> layoutUps;
  Layout->OnMouseUp = [&](QPointF p) { layoutUps.push_back(p); };

  QTest::mouseClick(Layout, Qt::LeftButton, {}, QPoint(100, 60));  // both: the upper
  EXPECT_EQ(upper->Events, (std::vector<std::string>{"down 20,10", "up 20,10"}));
  EXPECT_TRUE(lower->Events.empty());
  upper->hide();
  QTest::mouseClick(Layout, Qt::LeftButton, {}, QPoint(100, 60));  // the hidden one is skipped
  EXPECT_EQ(lower->Events, (std::vector<std::string>{"down 50,20", "up 50,20"}));
  QTest::mouseClick(Layout, Qt::LeftButton, {}, QPoint(190, 95));  // no child there
  EXPECT_EQ(layoutUps, (std::vector<QPointF>{QPointF(190, 95)}));
}

TEST_F(BufferedLayoutTest, AStyleChangeOfTheFormReachesTheChildrenAndMakesTheBufferAgain) {
  const int allocations = Layout->BufferAllocations();
  QPalette palette = Form.palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  Form.setPalette(palette);
  Settle();
  EXPECT_EQ(Labels[0]->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_GT(Layout->BufferAllocations(), allocations);
  // A layout of another form is not touched.
  TBaseForm other;
  auto* elsewhere = new TBufferedLayout(&other);
  auto* label = new QLabel("other");
  elsewhere->AddControl(label);
  const int otherAllocations = elsewhere->BufferAllocations();
  palette.setColor(QPalette::WindowText, Qt::blue);
  Form.setPalette(palette);
  EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_EQ(elsewhere->BufferAllocations(), otherAllocations);
}

// The helper knows the scene of every live layout, and a new helper after
// DestroyCurrent serves the layouts made then.
TEST_F(BufferedLayoutTest, TheHelperKeepsTheLiveScenes) {
  const size_t count = TBufferedSceneHelper::Current().Scenes().size();
  EXPECT_GE(count, 1u);
  {
    TBufferedLayout second(&Form);
    EXPECT_EQ(TBufferedSceneHelper::Current().Scenes().size(), count + 1);
  }
  EXPECT_EQ(TBufferedSceneHelper::Current().Scenes().size(), count);
  TBufferedSceneHelper::DestroyCurrent();
  auto* fresh = new TBufferedLayout(&Form);
  fresh->AddControl(new QLabel("fresh"));
  EXPECT_EQ(TBufferedSceneHelper::Current().Scenes().size(), 1u);
  QFont font = Form.font();
  font.setPointSize(font.pointSize() + 3);
  Form.setFont(font);
  EXPECT_EQ(fresh->Scene()->font().pointSize(), font.pointSize());
}

}  // namespace
