#include "UI.BaseForm.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UiTestSupport.h"
#include "WindowWait.h"

namespace {

// A form with a header button above a scroll box whose first row is a button;
// the box may belong to the form or to a frame on it.
class BaseFormTest : public testing::Test {
 protected:
  void SetUp() override {
    SetUIClock(&Clock);
    Form.resize(346, 614);
    Header = new QPushButton("Menu", &Form);
    Header->setGeometry(0, 0, 100, 30);
  }
  void TearDown() override { SetUIClock(nullptr); }

  TScrollBox* AddBox(QWidget* parent) {
    auto* box = new TScrollBox(parent);
    box->setGeometry(0, 40, 346, 500);
    box->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setMinimumHeight(3000);
    Row = new QPushButton("Row", content);
    Row->setGeometry(0, 0, 346, 60);
    box->setWidget(content);
    QObject::connect(Row, &QPushButton::clicked, [this] { ++RowClicks; });
    QObject::connect(Header, &QPushButton::clicked, [this] { ++HeaderClicks; });
    return box;
  }
  void ShowForm() {
    Form.show();
    ASSERT_TRUE(WaitForWindowShown(&Form));
  }

  TManualUIClock Clock;
  TBaseForm Form;
  QPushButton* Header = nullptr;
  QPushButton* Row = nullptr;
  int RowClicks = 0;
  int HeaderClicks = 0;
};

TEST_F(BaseFormTest, WithoutAControlledBoxHitTestingIsQtsOwn) {
  TScrollBox* box = AddBox(&Form);
  ShowForm();
  StartGlide(*box, Clock);
  ASSERT_TRUE(IsScrollMoving(box));
  const QPoint inside = box->mapToGlobal(QPoint(50, 300));
  EXPECT_EQ(Form.ObjectAtPoint(inside), Form.childAt(Form.mapFromGlobal(inside)));
  EXPECT_EQ(Form.ObjectAtPoint(QPoint(-10000, -10000)), nullptr);
  EXPECT_FALSE(IsScrollMoving(nullptr));
}

TEST_F(BaseFormTest, DuringAGlideOnlyTouchesInsideTheBoxAreDiverted) {
  TScrollBox* box = AddBox(&Form);
  Form.ControlledScrollBox = box;
  ShowForm();
  StartGlide(*box, Clock);
  EXPECT_EQ(Form.ObjectAtPoint(box->mapToGlobal(QPoint(50, 300))), box);
  // The header lies outside the box: its click goes through.
  QTest::mouseClick(Header, Qt::LeftButton);
  EXPECT_EQ(HeaderClicks, 1);
  EXPECT_TRUE(IsScrollMoving(box));
  // The glide ends by itself; then rows are tapped again.
  ASSERT_TRUE(WaitForGlideEnd(*box));
  EXPECT_FALSE(IsScrollMoving(box));
  QTest::mouseClick(Row, Qt::LeftButton);
  EXPECT_EQ(RowClicks, 1);
}

// A row that, like the kit's rows, clicks on a release inside itself.
class TReleaseRow final : public QWidget {
 public:
  using QWidget::QWidget;
  int Releases = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override {}
  void mouseReleaseEvent(QMouseEvent*) override { ++Releases; }
};

// The finger that stops a glide lifts again on the row under it: the row
// never gets that release, nor its moves, and the next tap is its own.
TEST_F(BaseFormTest, ThePressThatStopsAGlideEndsWithoutReachingTheRow) {
  TScrollBox* box = AddBox(&Form);
  Form.ControlledScrollBox = box;
  auto* row = new TReleaseRow(box->widget());
  row->setGeometry(0, 100, 346, 60);
  ShowForm();
  StartGlide(*box, Clock);
  ASSERT_TRUE(IsScrollMoving(box));
  const QPoint at = row->mapTo(&Form, QPoint(50, 30));
  QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, at);
  QTest::mouseMove(Form.windowHandle(), at + QPoint(0, 2));
  QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, at + QPoint(0, 2));
  EXPECT_EQ(row->Releases, 0);
  EXPECT_FALSE(IsScrollMoving(box));
  const QPoint again = row->mapTo(&Form, QPoint(50, 30));
  QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, again);
  QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, again);
  EXPECT_EQ(row->Releases, 1);
}

TEST_F(BaseFormTest, AFrameOnAFormDivertsToItsOwnBox) {
  auto* frame = new TBaseFrame(&Form);
  frame->setGeometry(0, 0, 346, 614);
  TScrollBox* box = AddBox(frame);
  frame->ControlledScrollBox = box;
  Header->raise();
  ShowForm();
  QTest::mousePress(Row, Qt::LeftButton, {}, QPoint(5, 5));
  StartGlide(*box, Clock);
  QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_FALSE(Row->isDown());
  EXPECT_FALSE(IsScrollMoving(box));
  // The finger holds the content where the glide stopped.
  EXPECT_EQ(box->Scroller()->state(), QScroller::Dragging);
  QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_EQ(RowClicks, 0);
}

TEST_F(BaseFormTest, AFrameWithoutAFormNeverDiverts) {
  TBaseFrame frame;
  TScrollBox* box = AddBox(&frame);
  frame.ControlledScrollBox = box;
  StartGlide(*box, Clock);
  EXPECT_EQ(frame.DivertAt(QPoint(10, 100)), nullptr);
}

TEST_F(BaseFormTest, DraggingTheContentScrollsAndCancelsTheRowsClick) {
  TScrollBox* box = AddBox(&Form);
  ShowForm();
  QTest::mousePress(Row, Qt::LeftButton, {}, QPoint(50, 50));
  for (int y = 45; y >= 5; y -= 10) {
    Clock.Advance(0.01);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, y), Row->mapToGlobal(QPointF(50, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Row, &move);
  }
  EXPECT_EQ(box->Scroller()->state(), QScroller::Dragging);
  // It follows the finger on the scroller's frames.
  EXPECT_TRUE(ProcessEventsUntil([box] { return box->ViewportPosition().y() > 0; }));
  QTest::mouseRelease(Row, Qt::LeftButton, {}, QPoint(50, 5));
  EXPECT_EQ(RowClicks, 0);
}

TEST_F(BaseFormTest, ScrollIntoViewScrollsByTheOverlapOnly) {
  TScrollBox* box = AddBox(&Form);
  ShowForm();
  auto* target = new QWidget(box->widget());
  target->setGeometry(0, 600, 100, 50);
  ScrollIntoView(Row, box, QMarginsF(0, 0, 0, 0), false);
  EXPECT_EQ(box->ViewportPosition().y(), 0);
  const int viewport = box->rect().height();
  ScrollIntoView(target, box, QMarginsF(0, 0, 0, 10), false);
  EXPECT_EQ(box->ViewportPosition().y(), 650 + 10 - viewport);
  ScrollIntoView(Row, box, QMarginsF(0, 20, 0, 0), false);
  EXPECT_EQ(box->ViewportPosition().y(), 0);
}

TEST_F(BaseFormTest, StoppingAGlideKeepsTheViewWhereItIs) {
  TScrollBox* box = AddBox(&Form);
  ShowForm();
  StartGlide(*box, Clock);
  ASSERT_TRUE(IsScrollMoving(box));
  const qreal y = box->ViewportPosition().y();
  StopScrollMoving(box);
  EXPECT_FALSE(IsScrollMoving(box));
  EXPECT_EQ(box->Scroller()->state(), QScroller::Inactive);
  QCoreApplication::processEvents();
  EXPECT_EQ(box->ViewportPosition().y(), y);
  // Scrolling still works afterwards, by a glide or at once.
  ScrollBoxScrollTo(box, 0, 700, true);
  ASSERT_TRUE(WaitForGlideEnd(*box));
  EXPECT_EQ(box->ViewportPosition().y(), 700);
  ScrollBoxScrollTo(box, 0, 100, false);
  EXPECT_EQ(box->ViewportPosition().y(), 100);
  StopScrollMoving(nullptr);
}

TEST(Helpers, ArrangeColumnsWithMarginsSharesWhatTheMarginsLeave) {
  QWidget parent;
  parent.resize(400, 50);
  parent.setContentsMargins(10, 0, 10, 0);  // the parent's padding
  QWidget a(&parent), c(&parent);
  a.setContentsMargins(5, 0, 5, 0);
  c.setContentsMargins(10, 0, 0, 0);
  a.setGeometry(0, 7, 10, 20);
  c.setGeometry(0, 9, 10, 30);
  // 380 wide less 20 of margins: columns of 90, 90 and 180; the empty one
  // keeps its place.
  ArrangeColumnsWithMargins({&a, nullptr, &c}, {0.25, 0.25, 0.5}, &parent);
  EXPECT_EQ(a.geometry(), QRect(15, 7, 90, 20));
  EXPECT_EQ(c.geometry(), QRect(210, 9, 180, 30));
  // More controls than fractions: the rest stay where they are, though their
  // margins are set aside.
  QWidget d(&parent);
  d.setContentsMargins(2, 0, 3, 0);
  d.setGeometry(1, 2, 3, 4);
  ArrangeColumnsWithMargins({&a, &d}, {1.0}, &parent);
  EXPECT_EQ(a.geometry(), QRect(15, 7, 365, 20));
  EXPECT_EQ(d.geometry(), QRect(1, 2, 3, 4));
}

TEST(Graphics, ChildrenBoundsCountVisibleChildrenOnly) {
  QWidget parent;
  parent.setContentsMargins(0, 0, 0, 7);
  QWidget a(&parent), b(&parent), hidden(&parent);
  a.setGeometry(10, 10, 20, 20);
  b.setGeometry(0, 50, 10, 10);
  hidden.setGeometry(0, 0, 500, 500);
  hidden.hide();
  EXPECT_EQ(GetChildrenBounds(&parent), QRectF(0, 10, 30, 50 + 7));
}

TEST(Graphics, CropAndThumbnailKeepTheCentre) {
  QImage source(200, 100, QImage::Format_ARGB32_Premultiplied);
  source.fill(Qt::blue);
  QImage square;
  CropBitmapToRect(source, square, QRectF(0, 0, 50, 50));
  EXPECT_EQ(square.size(), QSize(100, 100));
  const QImage thumb = MakeThumbnail(source, 50, 400);
  EXPECT_EQ(thumb.size(), QSize(50, 100));
  QImage part;
  CopyBitmapRect(source, part, QRectF(190, 0, 20, 10));
  ASSERT_EQ(part.size(), QSize(20, 10));
  // The half outside the source stays transparent around the copied pixels.
  EXPECT_EQ(qAlpha(part.pixel(0, 5)), 0);
  EXPECT_EQ(qAlpha(part.pixel(10, 5)), 255);
}

}  // namespace

namespace {

TEST(BaseForm, TheBackKeyAndTheMousesBackButtonReachTheFormAsKey137) {
  TBaseForm form;
  auto* field = new QWidget(&form);
  field->setFocusPolicy(Qt::StrongFocus);
  std::vector<uint16_t> keys;
  form.OnKeyUp = [&](uint16_t& key) { keys.push_back(key); };
  form.show();
  ASSERT_TRUE(WaitForWindowShown(&form));
  QTest::keyClick(field, Qt::Key_Back);
  QTest::keyClick(field, Qt::Key_Escape);
  QTest::mouseClick(field, Qt::BackButton);
  EXPECT_EQ(keys, (std::vector<uint16_t>{kHardwareBackKey, kHardwareBackKey}));
}

}  // namespace
