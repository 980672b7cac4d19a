// The arc and the slider dots as the display shows them: offscreen in every
// run, and once more on a real X server (Xvfb) through the display fixture.
#include <QScreen>
#include <QTest>
#include <functional>

#include "Frame.Arc.h"
#include "Frame.Slider.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "WindowWait.h"

namespace {

class PaintedOnDisplay : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    QPalette palette = Form.palette();
    palette.setColor(QPalette::Window, Qt::white);
    Form.setPalette(palette);
  }
  void Show() {
    Form.show();
    ASSERT_TRUE(WaitForWindowShown(&Form));
  }
  QImage Shot() { return Form.screen()->grabWindow(Form.winId()).toImage(); }
  // Painting reaches an X server asynchronously, and a frame can reach it in
  // parts: waits until one picture of the window `shows` what is expected
  // (at most the cap, which only a hung server reaches) and returns it.
  QImage WaitForShot(const std::function<bool(const QImage&)>& shows) {
    QImage shot;
    WaitForWindowEvent([&] {
      shot = Shot();
      return shows(shot);
    });
    return shot;
  }
  static bool Is(QRgb pixel, QRgb color) { return (pixel | 0xFF000000) == color; }

  TBaseForm Form;
};

TEST_F(PaintedOnDisplay, TheArcRingForItsEndAngle) {
  struct TCase {
    double EndAngle;
    bool Right, Left;  // the ring at 3 and at 9 o'clock
  };
  const TCase cases[] = {{0, false, false}, {450, true, true}, {180, true, false}};
  std::vector<TArcFrame*> arcs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto* arc = new TArcFrame(&Form);
    arc->setGeometry(20 + 80 * static_cast<int>(i), 40, 60, 60);
    arc->CircleFillColor = 0;
    arc->StrokeColor = 0xFF1167E7;
    arc->SetEndAngle(cases[i].EndAngle);
    arcs.push_back(arc);
  }
  Show();
  auto painted = [&](const QImage& shot) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const int left = 20 + 80 * static_cast<int>(i);
      if (Is(shot.pixel(left + 58, 70), 0xFF1167E7) != cases[i].Right ||
          Is(shot.pixel(left + 1, 70), 0xFF1167E7) != cases[i].Left ||
          !Is(shot.pixel(left + 30, 70), 0xFFFFFFFF))
        return false;
    }
    return true;
  };
  const QImage shot = WaitForShot(painted);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].EndAngle);
    const int left = 20 + 80 * static_cast<int>(i);
    EXPECT_EQ(Is(shot.pixel(left + 58, 70), 0xFF1167E7), cases[i].Right);
    EXPECT_EQ(Is(shot.pixel(left + 1, 70), 0xFF1167E7), cases[i].Left);
    EXPECT_TRUE(Is(shot.pixel(left + 30, 70), 0xFFFFFFFF));  // the hole
  }
}

TEST_F(PaintedOnDisplay, ThreeSliderDotsUnderTheCentre) {
  auto* slider = new TSliderFrame(&Form);
  slider->setGeometry(10, 100, 326, 173);
  for (int i = 0; i < 3; ++i) {
    auto* page = new QWidget;
    page->resize(326, 165);
    slider->AddControl(page);
  }
  Show();
  // Dot centres at 163 - 13.6, 163 and 163 + 13.6 of the frame, 8 px wide.
  const int y = 100 + 173 - 4;
  const struct {
    int X;
    QRgb Colour;
  } points[] = {{149, 0xFF1167E7}, {163, 0xFFC0C0C0}, {177, 0xFFC0C0C0},
                {156, 0xFFFFFFFF}, {170, 0xFFFFFFFF}, {142, 0xFFFFFFFF}};
  const QImage shot = WaitForShot([&](const QImage& seen) {
    for (const auto& point : points)
      if (!Is(seen.pixel(10 + point.X, y), point.Colour)) return false;
    return true;
  });
  for (const auto& point : points) EXPECT_TRUE(Is(shot.pixel(10 + point.X, y), point.Colour)) << point.X;
}

}  // namespace
