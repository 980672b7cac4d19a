#pragma once
// Graphics helpers: bitmap loading, cropping, thumbnails, alpha fade, middle
// ellipsis of texts and rounded-rectangle path data. Stateless.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

// Loads the file only when its image size can be read and is positive;
// otherwise returns false and leaves `bitmap` unchanged.
bool TryLoadBitmap(const QString& fileName, QImage& bitmap);
// The centred part of the picture file with the aspect ratio of `size`,
// decoded straight at `size`: false, `bitmap` unchanged, when the size cannot
// be read, is not positive, has more than `maxPixels` pixels, or the file
// does not decode.
bool TryLoadPreview(const QString& fileName, QSize size, int64_t maxPixels, QImage& bitmap);
// The most pixels a picture from outside may announce before it is decoded.
inline constexpr int64_t kPicturePixelCap = 4096 * 4096;
// The whole picture (bytes or a file), decoded straight at the largest size
// that fits in `bounds` with its proportions kept (never enlarged): false,
// `bitmap` unchanged, when its size cannot be read, is not positive, has more
// than `maxPixels` pixels, or it does not decode. Any thread.
bool TryDecodePicture(const QByteArray& bytes, QSize bounds, int64_t maxPixels, QImage& bitmap);
bool TryLoadPicture(const QString& fileName, QSize bounds, int64_t maxPixels, QImage& bitmap);
// `destination` becomes the centred part of `source` with the aspect ratio of
// `target` (copied, not scaled).
void CropBitmapToRect(const QImage& source, QImage& destination, QRectF target);
// `destination` becomes the part `rect` of `source`; parts of `rect` outside
// the source stay transparent around the copied pixels.
void CopyBitmapRect(const QImage& source, QImage& destination, QRectF rect);
// A scaled centre crop of `source` at most maxWidth x maxHeight.
QImage MakeThumbnail(const QImage& source, int maxWidth, int maxHeight);
// The centred part of `source` with the aspect ratio of `size`, scaled to
// `size` (up or down); a transparent picture of `size` for a null source.
QImage ScaleCentredCrop(const QImage& source, QSize size);
uint8_t LerpByte(int position, int startPosition, int endPosition, uint8_t startValue, uint8_t endValue);
// Fades the rows from `startFraction` of the height down to transparent.
void FadeBitmapAlpha(QImage& bitmap, double startFraction);

// The width of a text as drawn.
using TTextMeasurer = std::function<qreal(const QString&)>;
// `text` shortened in the middle with "..." to fit `maxWidth`, keeping at
// least `head` characters before and `tail` after; unchanged when it fits or
// when there is no middle left to cut (head >= length - tail). When even the
// first candidate is too wide, that candidate.
QString EllipsisText(const QString& text, qreal maxWidth, const TTextMeasurer& measure, int head, int tail);
QString EllipsisText(const QString& text, qreal maxWidth, const QFont& font, int head, int tail);

// SVG path data of a rounded rectangle: four quarter arcs clockwise from the
// left edge below the top-left corner, joined by straight edges, closed.
std::string RoundRectPathData(QRect rect, int radius);
// The path data over a control (radius 20), its right and bottom edges moved
// in by `strokeThickness`.
std::string GetControlRoundRectPath(const QWidget* shape, qreal strokeThickness);
