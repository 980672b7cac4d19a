#include <QPainter>

#include "Frame.Arc.h"
#include "Frame.Execute.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.Path.h"

namespace {

TEST_F(FramesTest, ProgressMovesTheArcToItsShareOfATurnInAFifthOfASecond) {
  struct TCase {
    int64_t Size, Position;
    double Angle;
  };
  const TCase cases[] = {{100, 0, 1}, {100, 50, 180}, {100, 100, 360}, {0, 0, 1}, {-5, 3, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Size) + " " + std::to_string(c.Position));
    TExecuteFrame overlay;
    overlay.Reset();
    overlay.DoProcess(c.Size, c.Position);
    Advance(0.1);
    if (c.Angle > 1) {
      EXPECT_GT(overlay.Circle->EndAngle(), 1);
      EXPECT_LT(overlay.Circle->EndAngle(), c.Angle);
    }
    Advance(0.1);
    EXPECT_NEAR(overlay.Circle->EndAngle(), c.Angle, 1e-9);
  }
}

TEST_F(FramesTest, TheRotationStartsOnceAndTheBackKeyCancelsOnlyWithTheMark) {
  TArcFrame arc;
  arc.SetRotating(true);
  Advance(0.7);
  EXPECT_NEAR(arc.StartAngle(), -90 + 180, 1e-6);
  arc.SetRotating(true);  // already on: not restarted
  EXPECT_NEAR(arc.StartAngle(), 90, 1e-6);
  arc.SetRotating(false);
  Advance(0.5);
  EXPECT_NEAR(arc.StartAngle(), 90, 1e-6);

  TBaseForm form;
  form.show();
  TExecuteFrame overlay;
  int cancels = 0;
  overlay.Circle->FOnCancel = [&] { ++cancels; };
  overlay.Show(&form);
  EXPECT_TRUE(overlay.Circle->Rotating());
  uint16_t key = kHardwareBackKey;
  form.OnKeyUp(key);
  EXPECT_EQ(key, kHardwareBackKey);
  EXPECT_EQ(cancels, 0);
  overlay.Circle->SetCancelVisible(true);
  form.OnKeyUp(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(cancels, 1);
  overlay.Hide();
  EXPECT_FALSE(overlay.isVisible());
  EXPECT_FALSE(form.OnKeyUp);
}

TEST(PathContainer, ItsHeightFollowsItsChildren) {
  TPath path;
  path.setContentsMargins(0, 0, 0, 10);
  auto* a = new QWidget(&path);
  a->setGeometry(0, 0, 10, 40);
  auto* b = new QWidget(&path);
  b->setGeometry(0, 50, 10, 40);
  path.ContentChanged();
  EXPECT_EQ(path.height(), 100);
  b->hide();
  EXPECT_EQ(path.height(), 50);
}

// The ring drawn into an image: which points get the stroke colour.
TEST(ArcPaint, TheRingCoversItsSweep) {
  struct TCase {
    double EndAngle;
    bool Top, Right, Bottom, Left;
  };
  const TCase cases[] = {
      {0, false, false, false, false},
      {450, true, true, true, true},  // clamped to a full ring
      {180, true, true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.EndAngle);
    TArcFrame arc;
    arc.resize(60, 60);
    arc.CircleFillColor = 0;
    arc.StrokeColor = 0xFFFF0000;
    arc.SetEndAngle(c.EndAngle);
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    arc.CirclePaint(painter, QRectF(0, 0, 60, 60));
    painter.end();
    auto red = [&](int x, int y) { return image.pixel(x, y) == 0xFFFF0000u; };
    EXPECT_EQ(red(30 + 5, 2), c.Top) << "top, just right of 12 o'clock";
    EXPECT_EQ(red(58, 30), c.Right);
    EXPECT_EQ(red(30, 58), c.Bottom);
    EXPECT_EQ(red(2, 30), c.Left);
    EXPECT_FALSE(red(30, 30));
  }
}

}  // namespace
