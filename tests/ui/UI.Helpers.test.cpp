#include "UI.Helpers.h"

#include <gtest/gtest.h>

#include "UI.Graphics.h"

namespace {

TEST(Helpers, ColumnsShareTheRestAsEqualGaps) {
  struct TCase {
    std::vector<qreal> Fractions;
    qreal Width;
    std::vector<std::pair<qreal, qreal>> Expected;  // x, width
  };
  const TCase cases[] = {
      {{0.25, 0.25, 0.25}, 400, {{0, 100}, {150, 100}, {300, 100}}},
      {{0.5}, 400, {{0, 200}}},
      {{0.5, 0.5}, 300, {{0, 150}, {150, 150}}},
      {{}, 400, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnLayout(0, c.Width, c.Fractions), c.Expected);
  EXPECT_EQ(ColumnLayout(10, 400, {0.25, 0.25, 0.25})[1].first, 160);
}

TEST(Helpers, ArrangeColumnsMovesOnlyHorizontally) {
  QWidget parent;
  parent.resize(400, 50);
  QWidget a(&parent), c(&parent);
  a.setGeometry(5, 7, 10, 20);
  c.setGeometry(5, 9, 10, 30);
  ArrangeColumns({&a, nullptr, &c}, {0.25, 0.25, 0.25}, &parent);
  EXPECT_EQ(a.geometry(), QRect(0, 7, 100, 20));
  EXPECT_EQ(c.geometry(), QRect(300, 9, 100, 30));
}

TEST(Helpers, RoundRectPathData) {
  EXPECT_EQ(
      RoundRectPathData(QRect(0, 0, 100, 60), 20),
      "M0,20 a20 20 0 0 1 20-20 h60 a20 20 0 0 1 20 20 v20 a20 20 0 0 1 -20 20 h-60 a20 20 0 0 1 -20 -20 z");
  QWidget shape;
  shape.resize(101, 61);
  EXPECT_EQ(GetControlRoundRectPath(&shape, 1), RoundRectPathData(QRect(0, 0, 100, 60), 20));
}

TEST(Helpers, EllipsisTextCutsTheMiddleToFit) {
  // Every character is 10 wide.
  const TTextMeasurer measure = [](const QString& s) { return 10.0 * s.size(); };
  const QString address = "Z1234567890abcdefghijklmnopqrstu";  // 32 characters
  struct TCase {
    QString Text;
    qreal Width;
    int Head, Tail;
    QString Expected;
  };
  const TCase cases[] = {
      {"short.txt", 200, 12, 6, "short.txt"},
      {"a_long_file_name_of_a_document.pdf", 250, 12, 6, "a_long_file_na...ment.pdf"},
      {"a_long_file_name_of_a_document.pdf", 200, 12, 6,
       "a_long_file_...nt.pdf"},  // even the first is too wide
      // The tail grows with the head, also from 0.
      {"My very long wallet caption", 150, 10, 0, "My very lon...n"},
      {address, 100, 2, 1, "Z123...stu"},
      {address, 50, 2, 1, "Z1...u"},
      // No middle left to cut: unchanged.
      {"abcdef", 30, 4, 3, "abcdef"},
  };
  for (const auto& c : cases) {
    const QString result = EllipsisText(c.Text, c.Width, measure, c.Head, c.Tail);
    EXPECT_EQ(result.toStdString(), c.Expected.toStdString()) << c.Text.toStdString() << " in " << c.Width;
  }
}

TEST(Helpers, FadeBitmapAlphaFadesTheLowerPart) {
  QImage image(4, 10, QImage::Format_ARGB32);
  image.fill(QColor(10, 20, 30, 255));
  FadeBitmapAlpha(image, 0.4);
  EXPECT_EQ(qAlpha(image.pixel(0, 3)), 255);
  EXPECT_EQ(qAlpha(image.pixel(0, 4)), 255);
  EXPECT_LT(qAlpha(image.pixel(0, 7)), 255);
  EXPECT_EQ(qAlpha(image.pixel(0, 9)), 0);
  EXPECT_EQ(LerpByte(5, 5, 9, 200, 0), 200);
  EXPECT_EQ(LerpByte(7, 5, 9, 200, 0), 100);
}

TEST(Helpers, TryLoadBitmapRefusesWhatIsNoPicture) {
  QImage bitmap(3, 3, QImage::Format_ARGB32);
  EXPECT_FALSE(TryLoadBitmap("/nonexistent/file.png", bitmap));
  EXPECT_EQ(bitmap.size(), QSize(3, 3));
}

TEST(Helpers, TextWeightMediumKeepsTheRestOfTheFont) {
  QWidget label;
  QFont font = label.font();
  font.setItalic(true);
  label.setFont(font);
  SetTextWeightMediumAll({&label});
  EXPECT_EQ(label.font().weight(), QFont::Medium);
  EXPECT_TRUE(label.font().italic());
}

}  // namespace
