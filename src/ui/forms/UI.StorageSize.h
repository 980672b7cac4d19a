#pragma once
// What the storage screens share: the share of a used size in a whole one
// (arc sweep, whole percent, "U / S" text) and the size row of the create
// and change screens, which reads whole MiB and shows the entered size's
// share of the space the disk can hold, in Mb as the field takes it, with
// the sizes the core accepts. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <cstdint>

#include "Frame.Arc.h"

// The smallest storage, and the disk space that must stay free beside it.
inline constexpr int64_t kMinStorageKb = 102400;
inline constexpr int64_t kReservedDiskKb = 102400;

// `part` of `whole` in degrees of a turn; 0 when `whole` is not above 0.
double ShareSweep(int64_t part, int64_t whole);
// `part` of `whole` in whole percent (halves to even) and "%"; "0%" when
// `whole` is not above 0.
QString SharePercent(int64_t part, int64_t whole);
// FormatFileSize of both sizes joined by " / ".
QString SizeOfText(int64_t part, int64_t whole);
// The count a transfer's progress arc is drawn at: `position` of `size`,
// but at least a tenth of it.
int64_t ShownProgress(int64_t size, int64_t position);
// The typed whole MiB in KiB, clamped to 0..totalKb; a text that is not a
// whole number counts as 0.
int64_t TypedSizeKb(const QString& text, int64_t totalKb);
// Outside the sizes the core accepts for a total of `totalKb`.
bool SizeOutOfBounds(int64_t sizeKb, int64_t totalKb);
// A size in Mb whatever its magnitude (at most one decimal), the unit the
// size field takes: "100 Mb", "50381.5 Mb".
QString MbText(int64_t sizeKb);
// What the bounds line of the size row says for a total of `totalKb`: the
// sizes the core accepts ("From 100 Mb to 924 Mb"), or, when the disk cannot
// hold the smallest storage, how much free space it needs.
QString SizeBoundsText(int64_t totalKb);

// The storage screens' ring: a `side` square arc on a light disc, empty,
// with the label of its share (`percentSize` pixels) in its middle.
TArcFrame* MakeShareRing(int side, qreal percentSize, QLabel*& percent);

// The size field (at most 10 characters, digits), the ring beside it with
// the entered size's share of the total in its middle, the "entered of
// total" label and the bounds line under it. The ring and the bounds line
// turn red while the size is out of bounds; a disk that cannot hold a
// storage shows only the bounds line.
class TStorageSizeRow : public QWidget {
 public:
  explicit TStorageSizeRow(QWidget* parent = nullptr);

  QLineEdit* Edit3;
  TArcFrame* Circle;
  QLabel* PercentLabel;
  QLabel* HowMuchIsFreeLabel;
  QLabel* BoundsLabel;
  // The arc's normal colour, read from it at creation.
  uint32_t FArcColor;
  int64_t UseKb = 0;
  int64_t TotalKb = 0;

  // UseKb from the field for the total `totalKb`, then the arc and label.
  void Recompute(int64_t totalKb);
};
