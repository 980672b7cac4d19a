#include "UI.FigureLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "UI.KitLabel.h"
#include "UI.KitMarkers.h"

namespace {

int PixelsOf(qreal size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The text with the spaces that group a number's digits made unbreakable, so
// that a wrap falls only between the figure's words.
QString Unbreakable(QString text) {
  for (qsizetype i = 1; i + 1 < text.size(); ++i)
    if (text[i] == QLatin1Char(' ') && text[i - 1].isDigit() && text[i + 1].isDigit())
      text[i] = QChar(0x00A0);
  return text;
}

int WidestWord(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& word : Unbreakable(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    widest = std::max(widest, metrics.horizontalAdvance(word));
  return widest;
}

// The lines of `text` broken between words only, each at most `width` wide
// unless a single word is wider.
QStringList WordLines(const QString& text, const QFont& font, int width) {
  const QString unbreakable = Unbreakable(text);
  QTextLayout layout(unbreakable, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

}  // namespace

TFigureLabel::TFigureLabel(const QString& text, qreal size, qreal floor, QWidget* parent)
    : QLabel(text, parent), FSize(size), FFloor(std::min(floor, size)) {
  setTextFormat(Qt::PlainText);
  MarkKitPiece(this, TKitPiece::Figure);
  SetWidgetFontSize(this, size);
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TFigureLabel::SetSizes(qreal size, qreal floor) {
  FSize = size;
  FFloor = std::min(floor, size);
  FMeasures.Valid = false;
  SetWidgetFontSize(this, size);
  updateGeometry();
  update();
}

QFont TFigureLabel::FontOf(int pixelSize) const {
  QFont shown = font();
  shown.setPixelSize(pixelSize);
  return shown;
}

int TFigureLabel::ContentWidth() const { return contentsRect().width() - 2 * margin(); }

TFigureLabel::TMeasures& TFigureLabel::Measures() const {
  if (!FMeasures.Valid || FMeasures.Text != text() || FMeasures.Font != font()) {
    FMeasures.Valid = true;
    FMeasures.Text = text();
    FMeasures.Font = font();
    FMeasures.Lines.assign(size_t(PixelsOf(FSize) - PixelsOf(FFloor) + 1), TLine{});
    FMeasures.FitWidth = -1;
  }
  return FMeasures;
}

const TFigureLabel::TLine& TFigureLabel::LineAt(int pixelSize) const {
  TLine& line = Measures().Lines[size_t(pixelSize - PixelsOf(FFloor))];
  if (line.Advance < 0) {
    const QFontMetrics metrics(FontOf(pixelSize));
    line = {metrics.horizontalAdvance(text()), metrics.height()};
  }
  return line;
}

TFigureLabel::TFit TFigureLabel::Fit(int width) const {
  TMeasures& measures = Measures();
  if (measures.FitWidth == width) return measures.LastFit;
  const int floor = PixelsOf(FFloor);
  TFit fit{floor, {}};
  int size = PixelsOf(FSize);
  while (size >= floor && LineAt(size).Advance > width) --size;
  if (size >= floor)
    fit = {size, {text()}};
  else
    fit.Lines = WordLines(text(), FontOf(floor), width);
  measures.FitWidth = width;
  measures.LastFit = fit;
  return fit;
}

int TFigureLabel::TextHeight(int width) const {
  const TFit fit = Fit(width);
  return LineAt(fit.PixelSize).Height * std::max<int>(1, fit.Lines.size());
}

QSize TFigureLabel::sizeHint() const {
  const QFontMetrics metrics(FontOf(PixelsOf(FSize)));
  const QMargins m = contentsMargins();
  return {metrics.horizontalAdvance(text()) + m.left() + m.right() + 2 * margin(),
          metrics.height() + m.top() + m.bottom() + 2 * margin()};
}

QSize TFigureLabel::minimumSizeHint() const {
  const QFontMetrics metrics(FontOf(PixelsOf(FFloor)));
  const QMargins m = contentsMargins();
  return {WidestWord(metrics, text()) + m.left() + m.right() + 2 * margin(),
          metrics.height() + m.top() + m.bottom() + 2 * margin()};
}

int TFigureLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  const int inner = width - m.left() - m.right() - 2 * margin();
  return TextHeight(inner) + m.top() + m.bottom() + 2 * margin();
}

void TFigureLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const TFit fit = Fit(area.width());
  const QFont shown = FontOf(fit.PixelSize);
  painter.setFont(shown);
  const int lineHeight = QFontMetrics(shown).height();
  // The lines as one block, placed in the label as its alignment says.
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  const int block = lineHeight * static_cast<int>(fit.Lines.size());
  int top = area.top();
  if (align & Qt::AlignBottom)
    top = area.bottom() + 1 - block;
  else if (align & Qt::AlignVCenter)
    top = area.top() + (area.height() - block) / 2;
  for (const QString& line : fit.Lines) {
    const QRect lineArea(area.left(), top, area.width(), lineHeight);
    style()->drawItemText(&painter, lineArea, (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                          palette(), isEnabled(), line, foregroundRole());
    top += lineHeight;
  }
}
