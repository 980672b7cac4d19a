/*
 * Exercises a frame that shows the image ResourcesForm holds under a given name, and a file
 * placeholder while there is none. Each test puts frames on one shared window, changes the cached
 * images or the download progress, then reads the frame's own widgets. The scaling counter and the
 * list of previews belong to the class, not to one frame, so counts are compared with a value read
 * during the test.
 */
#include "Frame.NftPreview.h"

#include <QApplication>
#include <memory>

#include "FeatureScreensTestSupport.h"
#include "UI.Resources.h"

namespace {

// One plain colour survives scaling, so any pixel tells which picture was used. The 2:1 shape
// differs from the square frames, so a 150x150 result shows that the picture fills the frame.
QImage NftPicture(QColor color) {
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

class NftPreviewTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    ASSERT_NE(ResourcesForm, nullptr);
    Window.resize(346, 614);
    Window.show();
  }
  void TearDown() override {
    // Storing a null image empties the name again; frames asking for it go back to the
    // placeholder.
    ResourcesForm->CacheSymbolImage("$NFT_7", QImage());
    ResourcesForm->CacheSymbolImage("$NFT_8", QImage());
    FeatureScreensTest::TearDown();
  }
  // The size is set before the image name, so a cached picture is scaled once, at its final size.
  // The caller owns the frame although Window is its parent: deleting a child widget first takes
  // it off its parent, so it is not deleted twice.
  std::unique_ptr<TNftPreviewFrame> Make(QSize size, const std::string& name) {
    auto preview = std::make_unique<TNftPreviewFrame>(&Window);
    preview->resize(size);
    preview->show();
    preview->SetFileName("holiday-photograph-2026.png");
    preview->SetImageName(name);
    return preview;
  }
  QWidget Window;
};

TEST_F(NftPreviewTest, ShowsTheFilePlaceholderUntilThePictureIsCached) {
  auto preview = Make({150, 150}, "$NFT_7");
  EXPECT_FALSE(preview->ShowsPicture());
  EXPECT_TRUE(preview->FileLayout->isVisible());
  EXPECT_EQ(preview->FileImage->StyleLookup, "imagefilelarge");
  // Shortened in the middle, the extension and the two characters before it kept.
  const QString shown = preview->FileNameLabel->text();
  EXPECT_TRUE(shown.startsWith("holiday-ph")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("...26.png")) << shown.toStdString();

  ResourcesForm->CacheSymbolImage("$NFT_7", NftPicture(Qt::red));
  preview->Update();
  EXPECT_TRUE(preview->ShowsPicture());
  EXPECT_FALSE(preview->FileLayout->isVisible());
  EXPECT_EQ(preview->PreviewImage->Bitmap.size(), QSize(150, 150));
  EXPECT_EQ(preview->PreviewImage->Bitmap.pixelColor(75, 75), QColor(Qt::red));

  ResourcesForm->CacheSymbolImage("$NFT_7", QImage());
  preview->Update();
  EXPECT_FALSE(preview->ShowsPicture());
  EXPECT_TRUE(preview->PreviewImage->Bitmap.isNull());
}

TEST_F(NftPreviewTest, ANameWithoutPointIsNeverShortened) {
  auto preview = Make({100, 100}, "$NFT_7");
  // Sixty characters are far wider than the 100 pixel frame, yet the label keeps them all.
  const std::string name(60, 'x');
  preview->SetFileName(name);
  EXPECT_EQ(preview->FileNameLabel->text().toStdString(), name);
}

TEST_F(NftPreviewTest, PreviewsOfOnePictureAtOneSizeShareOneScaling) {
  ResourcesForm->CacheSymbolImage("$NFT_7", NftPicture(Qt::red));
  ResourcesForm->CacheSymbolImage("$NFT_8", NftPicture(Qt::blue));
  const int64_t before = TNftPreviewFrame::Scalings();
  auto first = Make({150, 150}, "$NFT_7");
  EXPECT_EQ(TNftPreviewFrame::Scalings(), before + 1);
  auto second = Make({150, 150}, "$NFT_7");
  EXPECT_EQ(TNftPreviewFrame::Scalings(), before + 1);
  // Equal cache keys mean both bitmaps share the same pixel data, not merely equal colours.
  EXPECT_EQ(second->PreviewImage->Bitmap.cacheKey(), first->PreviewImage->Bitmap.cacheKey());
  // Another size or another picture scales its own.
  auto detail = Make({300, 300}, "$NFT_7");
  auto other = Make({150, 150}, "$NFT_8");
  // One scaling for the first two frames, one for 300x300 and one for the blue picture: 1 + 1 + 1
  // = 3.
  EXPECT_EQ(TNftPreviewFrame::Scalings(), before + 3);
  EXPECT_EQ(other->PreviewImage->Bitmap.pixelColor(10, 10), QColor(Qt::blue));

  // A picture given directly is scaled each time and handed to nobody.
  const QImage given = NftPicture(Qt::green);
  auto direct = std::make_unique<TNftPreviewFrame>(&Window);
  direct->resize(150, 150);
  direct->SetBitmap(&given);
  direct->Update();
  direct->Update();
  // Each of the two Update calls scales again, so 3 + 2 = 5, while SetBitmap alone adds nothing.
  EXPECT_EQ(TNftPreviewFrame::Scalings(), before + 5);
  EXPECT_EQ(first->PreviewImage->Bitmap.pixelColor(10, 10), QColor(Qt::red));
  direct->SetBitmap(nullptr);
}

TEST_F(NftPreviewTest, ADestroyedPreviewLeavesTheListAndIsNeverCopied) {
  ResourcesForm->CacheSymbolImage("$NFT_7", NftPicture(Qt::red));
  auto first = Make({150, 150}, "$NFT_7");
  // Kept only as an address to search for; it must not be dereferenced after the reset.
  TNftPreviewFrame* gone = first.get();
  const auto& list = TNftPreviewFrame::Previews();
  ASSERT_NE(std::find(list.begin(), list.end(), gone), list.end());
  first.reset();
  EXPECT_EQ(std::find(list.begin(), list.end(), gone), list.end());
  const int64_t before = TNftPreviewFrame::Scalings();
  auto later = Make({150, 150}, "$NFT_7");
  // The shared scaling went with its last user, so the same name and size is scaled afresh.
  EXPECT_EQ(TNftPreviewFrame::Scalings(), before + 1);
}

TEST_F(NftPreviewTest, TheArcNeverSweepsLessThanTenDegrees) {
  auto preview = Make({150, 150}, "$NFT_7");
  EXPECT_FALSE(preview->Circle->isVisible());
  // The sweep is 360 * Done / Total with a floor of 10: 1 of 100 would be 3.6 and becomes 10, 50
  // of 100 gives 180. A Total of 0 gives the floor whatever Done is.
  const struct {
    int64_t Total, Done;
    double Sweep;
  } cases[] = {{100, 1, 10}, {0, 0, 10}, {0, 5, 10}, {100, 50, 180}, {100, 100, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Done << "/" << c.Total);
    // Hides the arc again so that each case starts without a begun download.
    preview->EndDownload();
    EXPECT_FALSE(preview->Circle->isVisible());
    // A progress without a begin shows the arc first.
    preview->DoProcessDownloadFile(c.Total, c.Done);
    EXPECT_TRUE(preview->Circle->isVisible());
    EXPECT_TRUE(preview->Circle->Rotating());
    Advance(0.5);
    EXPECT_DOUBLE_EQ(preview->Circle->EndAngle(), c.Sweep);
  }
  preview->EndDownload();
  EXPECT_FALSE(preview->Circle->Rotating());
  preview->BeginDownload();
  EXPECT_TRUE(preview->Circle->isVisible());
  // The last case left a full 360, so a new download has to start over from the least sweep.
  EXPECT_DOUBLE_EQ(preview->Circle->EndAngle(), TNftPreviewFrame::kLeastSweep);
  EXPECT_DOUBLE_EQ(preview->Circle->StartAngle(), -90);
}

}  // namespace
