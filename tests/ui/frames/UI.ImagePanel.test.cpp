/*
 * Grabs a TImagePanel at several sizes and reads its centre pixel to see which resolution of a
 * picture it drew; the picture is registered through the global ResourcesForm before any panel is
 * made.
 */
#include "UI.ImagePanel.h"

#include <gtest/gtest.h>

#include <QImage>

#include "UI.Resources.h"

namespace {

// A picture of two resolutions, each of its own colour, so that the drawing
// tells which one was taken.
class ImagePanelTest : public testing::Test {
 protected:
  ImagePanelTest() {
    ResourcesForm = &Resources;
    auto picture = std::make_unique<TImageObject>();
    picture->StyleName = "two_resolutions";
    picture->MultiResBitmap.Add(1, Filled(QSize(40, 40), Qt::red));
    QImage fine = Filled(QSize(120, 120), Qt::blue);
    // 120 pixels at ratio 3 are 40 logical units, the same size as the red image.
    fine.setDevicePixelRatio(3);
    picture->MultiResBitmap.Add(3, fine);
    Resources.CacheResources.Add(std::move(picture));
  }
  // Runs before Resources is destroyed, so the global never dangles.
  ~ImagePanelTest() override { ResourcesForm = nullptr; }
  static QImage Filled(QSize size, Qt::GlobalColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
  }
  TResourcesForm Resources;
};

TEST_F(ImagePanelTest, APanelLargerThanThePictureDrawsItFromTheResolutionItNeeds) {
  // Red's 40 pixels cover sides 24 and 40; 96 and 120 need more, so blue.
  const struct {
    int Side;
    const char* Drawn;
  } cases[] = {
      {40, "#ff0000"},
      {24, "#ff0000"},
      {96, "#0000ff"},
      {120, "#0000ff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Side);
    TImagePanel panel(nullptr, "two_resolutions");
    panel.resize(c.Side, c.Side);
    const QImage drawn = panel.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(c.Side / 2, c.Side / 2).name().toStdString(), c.Drawn);
  }
}

}  // namespace
