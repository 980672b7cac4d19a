#include "Frame.Slider.h"

#include <QPainter>
#include <QTest>

#include "FramesRows.h"
#include "FramesTestSupport.h"
#include "UI.KitButton.h"

namespace {

// Pages 200 wide in a 326 wide slider: page i is centred at viewport 200 i - 63.
class SliderTest : public FramesTest {
 protected:
  void Make(int pages) {
    Slider = std::make_unique<TSliderFrame>();
    for (int i = 0; i < pages; ++i) {
      Pages.push_back(new TRecordingRow(165));
      Pages.back()->resize(200, 165);
      Slider->AddControl(Pages.back());
    }
    Slider->show();
  }
  void Drag(qreal from, qreal to, int steps, double stepTime) {
    Slider->FrameMouseDown(QPointF(from, 80));
    for (int i = 1; i <= steps; ++i) {
      Clock.Advance(stepTime);
      Slider->FrameMouseMove(QPointF(from + (to - from) * i / steps, 80));
    }
    Slider->FrameMouseUp(QPointF(to, 80));
    Advance(3);
  }
  static qreal Centred(int page, int pages) {
    return std::clamp(200.0 * page - 63, 0.0, std::max(0.0, 200.0 * pages - 326));
  }

  std::unique_ptr<TSliderFrame> Slider;
  std::vector<TRecordingRow*> Pages;
};

TEST_F(SliderTest, AReleaseSettlesOnOnePage) {
  struct TCase {
    const char* Name;
    int Pages, Start;
    qreal From, To;
    int Steps;
    double StepTime;
    int Page;
  };
  const TCase cases[] = {
      // The flick counts from the page pressed, here the centred one.
      {"slow drag: the page under the centre", 5, 0, 150, 0, 30, 0.2, 1},
      {"slow small drag: stays", 5, 2, 200, 160, 20, 0.2, 2},
      {"fast flick left: one page on", 5, 0, 150, -130, 4, 0.008, 1},
      {"a long fast flick still one page", 5, 1, 250, -300, 4, 0.005, 2},
      {"fast flick right from the first page", 5, 0, 20, 300, 4, 0.008, 0},
      {"fast flick left from the last page", 5, 4, 300, 20, 4, 0.008, 4},
      {"one page keeps it", 1, 0, 150, -130, 4, 0.008, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Pages.clear();
    Make(c.Pages);
    Slider->ScrollToPage(Pages[static_cast<size_t>(c.Start)], true);
    Drag(c.From, c.To, c.Steps, c.StepTime);
    EXPECT_EQ(Slider->CurrentControl, Pages[static_cast<size_t>(c.Page)]);
    EXPECT_NEAR(Slider->AniCalculations().ViewportPosition().x(), Centred(c.Page, c.Pages), 0.5);
    for (TRecordingRow* page : Pages) EXPECT_TRUE(page->Events.empty());
  }
}

TEST_F(SliderTest, ATapCentresAHalfShownPageThenClicksItUnlessDraggedOrLocked) {
  Make(5);
  // Page 1 lies at 200..400 of a 326 wide view: half shown.
  QTest::mouseClick(Slider.get(), Qt::LeftButton, {}, QPoint(250, 80));
  EXPECT_EQ(Pages[1]->Events, (std::vector<std::string>{"click"}));
  EXPECT_NEAR(Slider->AniCalculations().ViewportPosition().x(), Centred(1, 5), 0.5);
  Advance(3);
  EXPECT_NEAR(Slider->AniCalculations().ViewportPosition().x(), Centred(1, 5), 0.5);

  Pages[1]->Events.clear();
  Drag(200, 150, 20, 0.05);
  Slider->FrameClick();
  Slider->Lock(true);
  QTest::mouseClick(Slider.get(), Qt::LeftButton, {}, QPoint(163, 80));
  for (TRecordingRow* page : Pages) EXPECT_TRUE(page->Events.empty());
}

// A page that is no button itself, such as a chip, clicks the button it shows.
TEST_F(SliderTest, ATapOnAPageThatShowsAButtonClicksThatButton) {
  Slider = std::make_unique<TSliderFrame>();
  auto* page = new QWidget;
  page->resize(200, 165);
  auto* chip = new TClickRectangle(page);
  chip->setGeometry(5, 0, 190, 165);
  int clicks = 0;
  chip->OnClick = [&] { ++clicks; };
  Slider->AddControl(page);
  Slider->show();
  QTest::mouseClick(Slider.get(), Qt::LeftButton, {}, QPoint(100, 80));
  EXPECT_EQ(clicks, 1);
}

TEST_F(SliderTest, ThreePagesDrawThreeDotsWithTheMiddleOneUnderTheCentre) {
  Make(3);
  QImage image(326, 8, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Slider->PaintDots(painter, QRectF(0, 0, 326, 8));
  painter.end();
  // Centres at 163 - 13.6, 163, 163 + 13.6; the first page is the current one.
  const QRgb active = 0xFF1167E7, inactive = 0xFFC0C0C0;
  EXPECT_EQ(image.pixel(149, 4), active);
  EXPECT_EQ(image.pixel(163, 4), inactive);
  EXPECT_EQ(image.pixel(177, 4), inactive);
  EXPECT_EQ(image.pixel(156, 4), 0xFFFFFFFFu);  // the gap
  EXPECT_EQ(image.pixel(170, 4), 0xFFFFFFFFu);
}

}  // namespace
