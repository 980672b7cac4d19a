/*
 * Checks how a text becomes a matrix of QR modules and how the matrix is painted into a square
 * picture. The first test goes the whole way, encoding an address, painting it and reading it back
 * with ZXing. The painting tests use simple matrices from Modules instead, so that a single pixel
 * shows which module it was taken from.
 */
#include "UI.QRCode.h"

// Results carry UTF-8 text.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include "UI.DesignTokens.h"

namespace {

// Fills the matrix row by row, so the module at row r and column c is entry r × size + c of Black.
TQRModules Modules(int size, bool (*black)(int row, int column)) {
  TQRModules modules{size, size, {}};
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) modules.Black.push_back(black(row, column));
  }
  return modules;
}

TEST(QRCode, TheMatrixHasAQuietZoneOfFourWhiteModulesAndDecodesToTheText) {
  const std::string address = "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE";
  const TQRModules modules = EncodeQRModules(address, 4);
  ASSERT_EQ(modules.Rows, modules.Columns);
  // Versions have 21, 25, 29, ... modules.
  EXPECT_EQ((modules.Rows - 8 - 21) % 4, 0);
  for (int i = 0; i < modules.Rows; ++i) {
    for (int q = 0; q < 4; ++q) {
      EXPECT_FALSE(modules.IsBlack(q, i) || modules.IsBlack(i, q) ||
                   modules.IsBlack(modules.Rows - 1 - q, i) || modules.IsBlack(i, modules.Columns - 1 - q));
    }
  }
  EXPECT_TRUE(modules.IsBlack(4, 4));  // the finder pattern's corner
  // A position outside the matrix reads as white instead of failing.
  EXPECT_FALSE(modules.IsBlack(-1, 4));
  EXPECT_FALSE(modules.IsBlack(4, modules.Columns));

  const QImage bitmap = PaintQRModules(modules, 160).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_EQ(bitmap.size(), QSize(160, 160));
  // The view refers to the bitmap's bytes without copying them, so the bitmap has to outlive it.
  // Grayscale8 has one byte per pixel, as Lum expects.
  const ZXing::ImageView view(bitmap.constBits(), bitmap.width(), bitmap.height(), ZXing::ImageFormat::Lum,
                              static_cast<int>(bitmap.bytesPerLine()));
  EXPECT_EQ(ZXing::ReadBarcode(view).text(), address);
}

TEST(QRCode, PixelsTakeTheModuleRoundedHalfToEven) {
  // 80 modules: pixel row y maps to y / 2 exactly, so odd rows fall on ties.
  const QImage bitmap = PaintQRModules(Modules(80, [](int row, int) { return row % 2 == 1; }), 160);
  struct TCase {
    int Y;
    QRgb Color;  // module y / 2, rounded half to even
  };
  // Odd modules are black. Row 1 gives 0.5, rounded to module 0, white, and row 5 gives 2.5,
  // rounded to 2, white; rounding halves up would make both black.
  const TCase cases[] = {{0, kWhite}, {1, kWhite}, {2, kBlack}, {3, kWhite}, {5, kWhite},
                         {6, kBlack}, {7, kWhite}, {9, kWhite}, {10, kBlack}};
  for (const TCase& c : cases) EXPECT_EQ(bitmap.pixel(40, c.Y), c.Color) << c.Y;
}

TEST(QRCode, APixelPastTheLastModuleIsWhite) {
  // 100 black modules: the last pixels map beyond module 99.
  const QImage bitmap = PaintQRModules(Modules(100, [](int, int) { return true; }), 160);
  EXPECT_EQ(bitmap.pixel(158, 158), kBlack);
  EXPECT_EQ(bitmap.pixel(159, 10), kWhite);
  EXPECT_EQ(bitmap.pixel(10, 159), kWhite);
  EXPECT_EQ(bitmap.pixel(0, 0), kBlack);
}

TEST(QRCode, EachMappingPutsTheLastModuleWhereItSays) {
  // Only the last row of 100 modules is black.
  const TQRModules modules = Modules(100, [](int row, int) { return row == 99; });
  const QImage inner = PaintQRModules(modules, 160);
  const QImage edges = PaintQRModulesToEdges(modules, 160);
  struct TCase {
    const QImage* Bitmap;
    int Y;
    QRgb Color;
  };
  // On the edges' side pixel 157 gives 157 / 159 × 99 ≈ 97.8, module 98, still white; only the
  // very last pixel reaches module 99.
  const TCase cases[] = {
      {&inner, 157, kWhite}, {&inner, 158, kBlack}, {&inner, 159, kWhite},  // 159 / 158 lies past it
      {&edges, 157, kWhite}, {&edges, 158, kWhite}, {&edges, 159, kBlack},  // 158 / 159 × 99 ≈ 98.4
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Bitmap->pixel(40, c.Y), c.Color) << (c.Bitmap == &inner ? "inner " : "edges ") << c.Y;
  }
}

TEST(QRCode, ATextTooLongForAnyVersionRaises) {
  EXPECT_THROW(EncodeQRModules(std::string(8000, 'a'), 4), std::exception);
}

}  // namespace
