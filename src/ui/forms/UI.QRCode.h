#pragma once
// The QR code of a receive address as the wallet screens paint it: the module
// matrix with a quiet zone, and its picture at a fixed pixel size.

#include <QImage>
#include <string>
#include <vector>

// Rows × Columns modules, the quiet zone included; true is black.
struct TQRModules {
  int Rows = 0;
  int Columns = 0;
  std::vector<bool> Black;
  // An index outside the matrix reads as white, like the quiet zone.
  bool IsBlack(int row, int column) const;
};

// `text` exactly, with the encoder's automatic character set and a quiet zone
// of `quietZone` white modules on every side. Raises when the text does not
// fit any QR version.
TQRModules EncodeQRModules(const std::string& text, int quietZone);

// Paints `modules` into a `size` × `size` picture: pixel (x, y) takes the
// module at Round(y / (size − 2) × (Rows − 1)), Round(x / (size − 2) ×
// (Columns − 1)), rounded half to even; opaque black or white.
QImage PaintQRModules(const TQRModules& modules, int size);
// As PaintQRModules, but over (size − 1): the last pixel row and column fall
// exactly on the last module, so no white line is left at the far edges.
QImage PaintQRModulesToEdges(const TQRModules& modules, int size);
