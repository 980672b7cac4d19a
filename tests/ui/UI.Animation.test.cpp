#include "UI.Animation.h"

#include <gtest/gtest.h>

#include "UI.AniCalculations.h"
#include "UI.BrushAnimation.h"
#include "UI.Clock.h"
#include "UI.Rectangle.h"
#include "UI.TouchAnimation.h"
#include "UiTestSupport.h"

#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>
#include <cmath>
#include <memory>

namespace {

class AnimationTest : public ManualClockTest {};

TEST_F(AnimationTest, FloatAnimationSetsThePropertyAfterItsDelay) {
  QObject target;
  target.setProperty("Offset", 0.0);
  TFloatAnimation ani;
  ani.Target = &target;
  ani.PropertyName = "Offset";
  ani.StartValue = 10;
  ani.StopValue = 20;
  ani.Duration = 1;
  ani.Delay = 0.5;
  int finished = 0;
  ani.OnFinish = [&] { ++finished; };
  ani.Start();
  Advance(0.4);
  EXPECT_EQ(target.property("Offset").toDouble(), 0.0);
  Advance(0.6);  // half way
  EXPECT_NEAR(target.property("Offset").toDouble(), 15, 1e-9);
  EXPECT_NEAR(ani.NormalizedTime(), 0.5, 1e-9);
  Advance(0.6);
  EXPECT_EQ(target.property("Offset").toDouble(), 20.0);
  EXPECT_FALSE(ani.Running());
  EXPECT_EQ(finished, 1);

  ani.Inverse = true;
  ani.Delay = 0;
  ani.Start();
  Advance(0.25);
  EXPECT_NEAR(target.property("Offset").toDouble(), 17.5, 1e-9);
  ani.StopAtCurrent();
  Advance(1);
  EXPECT_NEAR(target.property("Offset").toDouble(), 17.5, 1e-9);
  EXPECT_EQ(finished, 1);
}

TEST_F(AnimationTest, LoopingAnimationStartsOver) {
  TAnimation ani;
  ani.Duration = 1;
  ani.Loop = true;
  ani.Start();
  Advance(2.25);
  EXPECT_TRUE(ani.Running());
  EXPECT_NEAR(ani.CurrentTime(), 0.25, 1e-6);
}

// A property animation of a plain object's "Value", its Qt animation in view.
class TMotionProbe : public TFloatAnimation {
 public:
  using TAnimation::Motion;
};

struct TAnimatedValue {
  TAnimatedValue(double from, double to) {
    Target.setProperty("Value", -1.0);
    Ani.Target = &Target;
    Ani.PropertyName = "Value";
    Ani.StartValue = from;
    Ani.StopValue = to;
    Ani.Duration = 1;
  }
  double Value() const { return Target.property("Value").toDouble(); }

  QObject Target;
  TMotionProbe Ani;
};

TEST_F(AnimationTest, OnlyTheFramesMoveTheQtAnimationBetweenThem) {
  TAnimatedValue v(0, 1);
  v.Ani.Start();
  // Paused, so Qt's own timer leaves it alone: only the frames set its time.
  EXPECT_EQ(v.Ani.Motion().state(), QAbstractAnimation::Paused);
  QCoreApplication::processEvents();
  Advance(0.5);
  EXPECT_EQ(v.Ani.Motion().state(), QAbstractAnimation::Paused);
  EXPECT_EQ(v.Ani.Motion().currentTime(), 500);
  Advance(0.5);
  EXPECT_EQ(v.Ani.Motion().state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(v.Value(), 1.0);
}

TEST_F(AnimationTest, ALoopRunsOnInEitherDirectionUntilStoppedAtItsEnd) {
  struct TCase {
    bool Inverse;
    double Delay;
    double TimeAfterTwoLoopsAndAQuarter, EndValue;
  };
  const TCase cases[] = {
      {false, 0, 0.25, 1}, {true, 0, 0.75, 0}, {false, 0.5, 0.25, 1}, {true, 0.5, 0.75, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Inverse + 10 * c.Delay);
    TAnimatedValue v(0, 1);
    v.Ani.Delay = c.Delay;
    v.Ani.Loop = true;
    v.Ani.Inverse = c.Inverse;
    int finished = 0;
    v.Ani.OnFinish = [&] { ++finished; };
    v.Ani.Start();
    Advance(c.Delay + 2.25);
    EXPECT_TRUE(v.Ani.Running());
    EXPECT_NEAR(v.Ani.CurrentTime(), c.TimeAfterTwoLoopsAndAQuarter, 1e-6);
    EXPECT_NEAR(v.Value(), c.TimeAfterTwoLoopsAndAQuarter, 1e-6);
    v.Ani.Stop();
    EXPECT_FALSE(v.Ani.Running());
    EXPECT_EQ(v.Value(), c.EndValue);
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(AnimationTest, TheValueFollowsItsEasingCurveInEitherDirection) {
  struct TCase {
    QEasingCurve Easing;
    bool Inverse;
    double AtAQuarter;
  };
  const TCase cases[] = {
      {QEasingCurve::Linear, false, 12.5},
      {QEasingCurve::Linear, true, 17.5},
      {QEasingCurve::OutQuad, false, 14.375},
      {QEasingCurve::OutQuad, true, 19.375},
      {RippleCurve(), false, 10 + 10 * (1 - std::pow(2.0, -2.5))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Easing.type() + 100 * c.Inverse);
    TAnimatedValue v(10, 20);
    v.Ani.Inverse = c.Inverse;
    v.Ani.Easing = c.Easing;
    v.Ani.Start();
    Advance(0.25);
    EXPECT_NEAR(v.Value(), c.AtAQuarter, 1e-9);
    Advance(1);
    EXPECT_EQ(v.Value(), c.Inverse ? 10 : 20);
  }
}

TEST(RippleCurve, RisesToExactlyOneAtTheEndAndNeverPastIt) {
  const QEasingCurve& curve = RippleCurve();
  EXPECT_EQ(curve.valueForProgress(0), 0);
  EXPECT_EQ(curve.valueForProgress(1), 1);
  for (const double t : {0.5, 0.9, 0.999}) {
    SCOPED_TRACE(t);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(t), 1 - std::pow(2.0, -10 * t));
  }
}

TEST_F(AnimationTest, ATooShortAnimationEndsAtOnceOrRightAfterItsDelay) {
  for (const double delay : {0.0, 0.1}) {
    SCOPED_TRACE(delay);
    TAnimatedValue v(0, 5);
    v.Ani.Duration = 0;
    v.Ani.Delay = delay;
    int finished = 0;
    v.Ani.OnFinish = [&] { ++finished; };
    v.Ani.Start();
    EXPECT_EQ(finished, delay > 0 ? 0 : 1);
    Advance(0.05);
    EXPECT_EQ(v.Value(), delay > 0 ? -1 : 5);
    Advance(0.06);
    EXPECT_EQ(v.Value(), 5.0);
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(AnimationTest, APropertyAnimationOutlivesItsTarget) {
  auto v = std::make_unique<TAnimatedValue>(0, 1);
  TFloatAnimation ani;
  ani.Target = &v->Target;
  ani.PropertyName = "Value";
  ani.StopValue = 1;
  ani.Duration = 0.5;
  int frames = 0, finished = 0;
  ani.OnProcess = [&] { ++frames; };
  ani.OnFinish = [&] { ++finished; };
  ani.Start();
  Advance(0.2);
  EXPECT_GT(v->Value(), 0);
  v.reset();
  const int framesBefore = frames;
  Advance(0.4);
  EXPECT_GT(frames, framesBefore);
  EXPECT_EQ(finished, 1);
  // Without a target it is a timer.
  ani.Start();
  Advance(0.6);
  EXPECT_EQ(finished, 2);
}

// What a handler may do to its own animation.
TEST_F(AnimationTest, AHandlerMayRestartStopOrFreeItsAnimation) {
  {
    // Restarted by the last frame: it runs again instead of finishing.
    TAnimation ani;
    ani.Duration = 0.1;
    int finished = 0, restarts = 0;
    ani.OnProcess = [&] {
      if (ani.NormalizedTime() == 1 && restarts++ == 0) ani.Start();
    };
    ani.OnFinish = [&] { ++finished; };
    ani.Start();
    Advance(0.1);
    EXPECT_TRUE(ani.Running());
    EXPECT_EQ(finished, 0);
    Advance(0.1);
    EXPECT_EQ(finished, 1);
  }
  {
    // Stopped by a frame: it jumps to its end and finishes once.
    TAnimatedValue v(0, 1);
    int finished = 0;
    v.Ani.OnProcess = [&] {
      if (v.Ani.NormalizedTime() >= 0.5) v.Ani.Stop();
    };
    v.Ani.OnFinish = [&] { ++finished; };
    v.Ani.Start();
    Advance(0.6);
    EXPECT_FALSE(v.Ani.Running());
    EXPECT_EQ(v.Value(), 1);
    EXPECT_EQ(finished, 1);
  }
  for (const bool inFinish : {false, true}) {
    // Freed by a frame or by its finish.
    SCOPED_TRACE(inFinish);
    auto* ani = new TAnimation;
    ani->Duration = 0.1;
    bool freed = false;
    (inFinish ? ani->OnFinish : ani->OnProcess) = [&] {
      freed = true;
      delete ani;
    };
    ani->Start();
    Advance(0.2);
    EXPECT_TRUE(freed);
  }
}

TEST_F(AnimationTest, StartingWhileRunningBeginsAgainWithoutFinishing) {
  TAnimatedValue v(0, 1);
  int finished = 0;
  v.Ani.OnFinish = [&] { ++finished; };
  v.Ani.Start();
  Advance(0.75);
  v.Ani.Delay = 0.5;
  v.Ani.Start();
  EXPECT_FALSE(v.Ani.Started());
  Advance(0.45);
  EXPECT_NEAR(v.Value(), 0.75, 1e-9);  // held through the new delay
  Advance(0.3);
  EXPECT_NEAR(v.Value(), 0.25, 1e-9);
  EXPECT_EQ(finished, 0);
  Advance(1);
  EXPECT_EQ(finished, 1);
}

class AniCalculationsTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    Ani.SetTargets(QPointF(0, 0), QPointF(0, 5000));
  }
  // A flick upwards: the content moves down the list.
  void Flick(double distance, double seconds) {
    Ani.MouseDown(QPointF(50, 400));
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
      Clock.Advance(seconds / steps);
      Ani.MouseMove(QPointF(50, 400 - distance * i / steps));
    }
    Ani.MouseUp(QPointF(50, 400 - distance));
  }

  TAniCalculations Ani;
};

TEST_F(AniCalculationsTest, AFlickGlidesOnAndComesToRest) {
  Flick(100, 0.05);
  EXPECT_TRUE(Ani.Moved());
  EXPECT_TRUE(Ani.Enabled());
  EXPECT_EQ(Ani.LastTimeCalc(), 0);
  EXPECT_NEAR(Ani.Velocity().y(), 2000, 1);
  const double released = Ani.ViewportPosition().y();
  EXPECT_DOUBLE_EQ(released, 100);
  Advance(0.1);
  EXPECT_GT(Ani.LastTimeCalc(), 0);
  EXPECT_GT(Ani.ViewportPosition().y(), released);
  Advance(10);
  EXPECT_FALSE(Ani.Enabled());
  EXPECT_FALSE(Ani.Moved());
  // About velocity over deceleration rate further on.
  EXPECT_NEAR(Ani.ViewportPosition().y(), released + 2000 / Ani.DecelerationRate, 20);
}

TEST_F(AniCalculationsTest, TapsAndSlowReleasesDoNotGlide) {
  Ani.MouseDown(QPointF(50, 400));
  Ani.MouseMove(QPointF(50, 395));  // inside the dead zone
  Ani.MouseUp(QPointF(50, 395));
  EXPECT_FALSE(Ani.Moved());
  EXPECT_EQ(Ani.ViewportPosition(), QPointF(0, 0));
  // Dragged, then held still before the release.
  Ani.MouseDown(QPointF(50, 400));
  Clock.Advance(0.01);
  Ani.MouseMove(QPointF(50, 300));
  Clock.Advance(0.3);
  Ani.MouseUp(QPointF(50, 300));
  EXPECT_FALSE(Ani.Enabled());
  EXPECT_EQ(Ani.ViewportPosition().y(), 100);
}

TEST_F(AniCalculationsTest, PulledPastTheBoundItSpringsBack) {
  Ani.MouseDown(QPointF(50, 100));
  Clock.Advance(0.05);
  Ani.MouseMove(QPointF(50, 300));  // pulled down 200: half of it shows
  EXPECT_DOUBLE_EQ(Ani.ViewportPosition().y(), -100);
  Clock.Advance(0.3);
  Ani.MouseUp(QPointF(50, 300));
  EXPECT_TRUE(Ani.Enabled());
  Advance(3);
  EXPECT_FALSE(Ani.Enabled());
  EXPECT_EQ(Ani.ViewportPosition().y(), 0);
}

TEST_F(AniCalculationsTest, ATouchOrSwitchingAnimationOffStopsTheGlide) {
  Flick(100, 0.05);
  Advance(0.05);
  Ani.MouseDown(QPointF(10, 10));
  EXPECT_FALSE(Ani.Enabled());
  EXPECT_TRUE(Ani.Down());
  Ani.MouseUp(QPointF(10, 10));
  Flick(100, 0.05);
  Ani.SetAnimation(false);
  Ani.SetAnimation(true);
  EXPECT_FALSE(Ani.Enabled());
  EXPECT_EQ(Ani.Velocity(), QPointF(0, 0));
  // A programmatic glide to a point.
  Ani.MouseTarget(TAniCalculations::TTargetKind::Other, QPointF(0, 900));
  Advance(5);
  EXPECT_EQ(Ani.ViewportPosition(), QPointF(0, 900));
}

class TouchAnimationTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    Row = new QWidget(&Parent);
    Row->resize(300, 60);
  }

  QWidget Parent;
  QWidget* Row = nullptr;
  TTouchAnimation Touch;
};

TEST_F(TouchAnimationTest, ATapWithinTheDelayShowsNothing) {
  Touch.Start(Row, QPointF(30, 30));
  Advance(0.05);
  Touch.Leave(false);
  Advance(1);
  EXPECT_FALSE(Touch.Running());
  EXPECT_FALSE(Touch.PaintControlAttached());
  EXPECT_TRUE(Row->children().isEmpty());
}

TEST_F(TouchAnimationTest, AnImmediateLeaveFadesBackInProportionToThePress) {
  Touch.Start(Row, QPointF(30, 30));
  Advance(0.1 + 0.45);
  EXPECT_TRUE(Touch.PaintControlAttached());
  EXPECT_NEAR(Touch.CurrentTime(), 0.45, 1e-6);
  Touch.Leave(true);
  EXPECT_TRUE(Touch.Inverse);
  EXPECT_NEAR(Touch.Duration, 0.05, 1e-6);
  EXPECT_EQ(Touch.Delay, 0);
  Advance(0.04);
  EXPECT_TRUE(Touch.PaintControlAttached());
  Advance(0.02);
  EXPECT_FALSE(Touch.Running());
  EXPECT_FALSE(Touch.PaintControlAttached());
}

TEST_F(TouchAnimationTest, ALeaveThatMayWaitLetsThePressFinishFirst) {
  Touch.Start(Row, QPointF(30, 30));
  Advance(0.1 + 0.45);
  Touch.Leave(false);
  EXPECT_FALSE(Touch.Inverse);
  Advance(0.46);  // the press ends at 0.9 s and the release begins
  EXPECT_TRUE(Touch.Inverse);
  EXPECT_NEAR(Touch.Duration, 0.1, 1e-6);
  Advance(0.11);
  EXPECT_FALSE(Touch.PaintControlAttached());
}

TEST_F(TouchAnimationTest, AFreedTargetLeavesNoDanglingReference) {
  Touch.Start(Row, QPointF(30, 30));
  Advance(0.3);
  ASSERT_TRUE(Touch.PaintControlAttached());
  delete Row;
  Row = nullptr;
  EXPECT_EQ(Touch.Target(), nullptr);
  Advance(1);
  Touch.Leave(true);
  Advance(1);
  EXPECT_FALSE(Touch.Running());
  // It still works on the next row.
  QWidget other(&Parent);
  other.resize(100, 40);
  Touch.Start(&other, QPointF(1, 1));
  Advance(0.2);
  EXPECT_TRUE(Touch.PaintControlAttached());
  Touch.Cancel();
  EXPECT_FALSE(Touch.PaintControlAttached());
}

TEST_F(TouchAnimationTest, TheEffectTakesTheCornersOfARoundedRow) {
  // Whether the effect leaves a pixel short of opaque: outside a rounded corner.
  struct TCase {
    bool RoundedRow;
    uint8_t Corners;
    bool TopLeftCut, InsideTopLeftCut, BottomLeftCut;
  };
  const TCase cases[] = {
      {true, kAllCorners, true, true, true},                        // radius 12
      {true, kCornerTopLeft | kCornerTopRight, true, true, false},  // only the top rounded
      {false, kAllCorners, true, false, true},                      // any other control: radius 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Corners + 100 * c.RoundedRow);
    std::unique_ptr<QWidget> row;
    if (c.RoundedRow) {
      auto rectangle = std::make_unique<TRectangle>(&Parent);
      rectangle->XRadius = rectangle->YRadius = 12;
      rectangle->Corners = c.Corners;
      row = std::move(rectangle);
    } else {
      row = std::make_unique<QWidget>(&Parent);
    }
    row->resize(100, 40);
    Touch.Start(row.get(), QPointF(50, 20));
    Advance(0.1 + 0.9);  // pressed through
    ASSERT_TRUE(Touch.PaintControlAttached());
    QWidget* layer = nullptr;
    for (QObject* child : row->children()) {
      if (auto* paint = dynamic_cast<TPaintControl*>(child)) layer = paint;
    }
    ASSERT_NE(layer, nullptr);
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    layer->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)) < 255, c.TopLeftCut);
    EXPECT_EQ(qAlpha(image.pixel(2, 2)) < 255, c.InsideTopLeftCut);
    EXPECT_EQ(qAlpha(image.pixel(0, 39)) < 255, c.BottomLeftCut);
    EXPECT_EQ(image.pixel(50, 20), TTouchAnimation::kSelectedColor);
    Touch.Cancel();
  }
}

class BrushAnimationTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    Parent.resize(200, 100);
  }
  QWidget Parent;
};

TEST_F(BrushAnimationTest, AColorBrushTintsAndFadesBack) {
  QWidget area(&Parent);
  area.resize(40, 20);
  TColorAnimation ani(&area);
  EXPECT_EQ(ani.PressDuration, 0.1);
  EXPECT_EQ(ani.ReleaseDuration, 0.2);
  ani.Start(QPointF(5, 5), false);
  EXPECT_EQ(ani.Bitmap().size(), QSize(40, 20));
  EXPECT_EQ(ani.Bitmap().pixel(0, 0), 0xFFFFFFFFu);
  Advance(0.05);
  const uint32_t half = InterpolateColor(0xFFFFFFFF, 0xFF808080, 0.5);
  EXPECT_EQ(ani.ProcessColor(), half);
  EXPECT_EQ(ani.Bitmap().pixel(39, 19), half);
  // Released half way: it fades from the colour reached, in 0.2 s.
  ani.Start(QPointF(5, 5), true);
  EXPECT_TRUE(ani.Inverse);
  Advance(0.1);
  EXPECT_EQ(ani.ProcessColor(), InterpolateColor(0xFFFFFFFF, half, 0.5));
  Advance(0.2);
  EXPECT_FALSE(ani.Running());
  EXPECT_EQ(ani.Bitmap().pixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(BrushAnimationTest, ARippleBrushGrowsFromTheTouch) {
  QWidget area(&Parent);
  area.resize(100, 20);
  TRippleAnimation ani(&area);
  ani.SelectedColor = 0xFFEDEDED;
  ani.Start(QPointF(0, 10), false);
  Advance(0.3);
  const QImage& bitmap = ani.Bitmap();
  EXPECT_EQ(bitmap.pixel(1, 10), 0xFFEDEDEDu);
  EXPECT_EQ(bitmap.pixel(99, 10), ani.ProcessColor());
  EXPECT_NE(ani.ProcessColor(), 0xFFEDEDEDu);
}

TEST_F(BrushAnimationTest, AHolderLaysItsShapeUnderTheControlsChildrenUntilReleased) {
  QWidget control(&Parent);
  control.resize(80, 30);
  QWidget label(&control);
  TAniObject holder(new TColorAnimation);
  holder.Start(&control, QPointF(10, 10));
  ASSERT_NE(holder.Shape(), nullptr);
  EXPECT_EQ(holder.Shape()->parentWidget(), &control);
  EXPECT_EQ(control.children().first(), holder.Shape());
  EXPECT_EQ(holder.Shape()->geometry(), control.rect());
  Advance(0.2);
  EXPECT_EQ(holder.Shape()->parentWidget(), &control);  // pressed: still shown
  holder.Leave();
  Advance(0.3);
  EXPECT_EQ(holder.Shape()->parentWidget(), nullptr);
  EXPECT_EQ(control.children().size(), 1);
}

TEST_F(BrushAnimationTest, ACoverPassesThePointerToItsButton) {
  for (const bool immediately : {true, false}) {
    SCOPED_TRACE(immediately);
    QPushButton button(&Parent);
    button.resize(100, 40);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    auto* cover = new TMouseTarget(&button, new TColorAnimation, immediately);
    EXPECT_EQ(cover->geometry(), button.rect());
    EXPECT_EQ(FindBrushAnimation(&button), cover->Animation);
    QTest::mousePress(cover, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_TRUE(cover->Down());
    EXPECT_TRUE(button.isDown());
    QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_TRUE(cover->Clicked());
    EXPECT_EQ(clicks, immediately ? 1 : 0);
    Advance(0.3);  // the release has faded
    EXPECT_EQ(clicks, 1);
    // A second tap before the first release has faded loses no click.
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(50, 20));
    Advance(0.3);
    EXPECT_EQ(clicks, 3);
  }
}

TEST_F(BrushAnimationTest, ButtonsAskingForABrushGetNone) {
  QPushButton button(&Parent);
  const QList<QObject*> before = button.children();
  const QSize size = button.size();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  AddTouchAnimation(&button, TBrushAnimationKind::Ripple, 0xFF1167E7, true);
  EXPECT_EQ(button.children(), before);
  EXPECT_EQ(button.size(), size);
  EXPECT_EQ(FindBrushAnimation(&button), nullptr);
  EXPECT_EQ(FindBrushAnimation(nullptr), nullptr);
  TBrushAnimation::Start(&button, QPointF(1, 1), false);  // finds nothing, does nothing
  button.click();
  EXPECT_EQ(clicks, 1);
  // A brush animation placed on a control is found.
  auto* brush = new TRippleAnimation(&button);
  EXPECT_EQ(FindBrushAnimation(&button), brush);
  TBrushAnimation::Start(&button, QPointF(1, 1), false);
  EXPECT_TRUE(brush->Running());
}

TEST(TouchColors, InterpolationAndRipple) {
  EXPECT_EQ(InterpolateColor(0xFFFFFFFF, 0xFFEDEDED, 0), 0xFFFFFFFFu);
  EXPECT_EQ(InterpolateColor(0xFFFFFFFF, 0xFFEDEDED, 1), 0xFFEDEDEDu);
  EXPECT_EQ(InterpolateColor(0, 0xFF102030, 0.5), 0x7F102030u);
  EXPECT_EQ(InterpolateColor(0xFF102030, 0, 0.5), 0x7F102030u);
  QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  const uint32_t c = DrawRipple(painter, QRectF(0, 0, 20, 10), QPointF(0, 0), 0xFFFFFFFF, 0xFFEDEDED, 0.5);
  painter.end();
  EXPECT_EQ(c, InterpolateColor(0xFFFFFFFF, 0xFFEDEDED, 0.5));
  // Inside the circle the pressed colour, outside it the tint.
  EXPECT_EQ(image.pixel(1, 1), 0xFFEDEDEDu);
  EXPECT_EQ(image.pixel(19, 9), c);
}

}  // namespace
