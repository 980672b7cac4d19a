#pragma once
// The kit's label for a figure (an amount, a price, a balance, a percent, a
// date or a count, with its unit). A figure is never elided nor broken inside
// a number: when it is wider than its label it is drawn in a smaller font, no
// smaller than its floor; when it still does not fit it wraps between its
// words (the number, its unit), each kept whole. Its layout never makes it
// narrower than its widest word at the floor.

#include <QFont>
#include <QLabel>
#include <vector>

#include "UI.DesignTokens.h"

class TFigureLabel : public QLabel {
 public:
  // `size` and `floor` in layout pixels; the floor is at most the size.
  explicit TFigureLabel(const QString& text = {}, qreal size = kTypeBody, qreal floor = kTypeFloor,
                        QWidget* parent = nullptr);

  void SetSizes(qreal size, qreal floor);
  qreal Size() const { return FSize; }
  qreal Floor() const { return FFloor; }
  // The pixel size the text is drawn in at the label's width, and whether it
  // is drawn on more than one line.
  int ShownPixelSize() const { return Fit(ContentWidth()).PixelSize; }
  // The lines it is drawn in at the label's width: one, unless it wraps.
  QStringList ShownLines() const { return Fit(ContentWidth()).Lines; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct TFit {
    int PixelSize;
    QStringList Lines;
  };
  // The largest size from Size down to Floor at which the text fits `width`
  // on one line, else the floor, wrapped.
  TFit Fit(int width) const;
  QFont FontOf(int pixelSize) const;
  int ContentWidth() const;
  int TextHeight(int width) const;
  // The text's one-line width and line height at a pixel size.
  struct TLine {
    int Advance = -1;  // not yet measured
    int Height = 0;
  };
  const TLine& LineAt(int pixelSize) const;
  // What the text was measured at, kept while its text, font and sizes stay:
  // a layout asks for the height at the same few widths many times over, and
  // each measure shapes the whole text.
  struct TMeasures {
    bool Valid = false;
    QString Text;
    QFont Font;
    std::vector<TLine> Lines;  // from the floor up to the size
    int FitWidth = -1;
    TFit LastFit;
  };
  TMeasures& Measures() const;
  qreal FSize;
  qreal FFloor;
  mutable TMeasures FMeasures;
};
