#include "UI.QRCode.h"
#include "UI.DesignTokens.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cmath>

namespace {

// Half to even, as the default rounding mode of the floating-point unit does.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Pixel (x, y) takes the module at Round(y / span × (Rows − 1)), Round(x /
// span × (Columns − 1)).
QImage PaintOverSpan(const TQRModules& modules, int size, double span) {
  QImage bitmap(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    const int row = RoundHalfEven(y / span * (modules.Rows - 1));
    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < size; ++x) {
      const int column = RoundHalfEven(x / span * (modules.Columns - 1));
      line[x] = modules.IsBlack(row, column) ? kBlack : kWhite;
    }
  }
  return bitmap;
}

}  // namespace

bool TQRModules::IsBlack(int row, int column) const {
  if (row < 0 || column < 0 || row >= Rows || column >= Columns) return false;
  return Black[static_cast<size_t>(row) * static_cast<size_t>(Columns) + static_cast<size_t>(column)];
}

TQRModules EncodeQRModules(const std::string& text, int quietZone) {
  // Width and height 0: one pixel per module, the quiet zone around.
  const ZXing::BitMatrix matrix =
      ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(quietZone).encode(text, 0, 0);
  TQRModules modules;
  modules.Rows = matrix.height();
  modules.Columns = matrix.width();
  modules.Black.reserve(static_cast<size_t>(modules.Rows) * static_cast<size_t>(modules.Columns));
  for (int row = 0; row < modules.Rows; ++row) {
    for (int column = 0; column < modules.Columns; ++column) modules.Black.push_back(matrix.get(column, row));
  }
  return modules;
}

QImage PaintQRModules(const TQRModules& modules, int size) { return PaintOverSpan(modules, size, size - 2); }

QImage PaintQRModulesToEdges(const TQRModules& modules, int size) {
  return PaintOverSpan(modules, size, size - 1);
}
