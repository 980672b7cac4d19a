#include "UI.KitLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

void SetFontSize(QFont& font, qreal size) {
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
}

void SetWidgetFontSize(QWidget* widget, qreal size) {
  QFont font = widget->font();
  SetFontSize(font, size);
  widget->setFont(font);
}

TUnbreakable WidestUnbreakable(const QString& text, const QFontMetrics& metrics) {
  TUnbreakable widest;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = breaks.toNextBoundary();
    if (end < 0) end = text.size();
    const QString piece = text.mid(start, end - start).trimmed();
    const int width = metrics.horizontalAdvance(piece);
    if (width > widest.Width) widest = {piece, width};
    start = end;
  }
  return widest;
}

TKitLabel::TKitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool TKitLabel::Elidable() const {
  if (wordWrap() || text().isEmpty() || text().contains(QLatin1Char('\n'))) return false;
  return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

bool TKitLabel::Elided() const {
  if (!Elidable()) return false;
  return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin();
}

QSize TKitLabel::minimumSizeHint() const {
  QSize size = QLabel::minimumSizeHint();
  if (!Elidable()) return size;
  // As narrow as the ellipsis: the layout shares the width, the text elides.
  const QMargins m = contentsMargins();
  const int narrowest =
      fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 2 * margin();
  size.setWidth(std::min(size.width(), narrowest));
  return size;
}

void TKitLabel::paintEvent(QPaintEvent* event) {
  if (!Elided()) return QLabel::paintEvent(event);
  QPainter painter(this);
  const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
  style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), shown, foregroundRole());
}

namespace {

// Lays `text` out in lines `width` wide, breaking inside a word only where it
// does not fit; returns the height taken.
qreal LayOutBreaking(QTextLayout& layout, const QString& text, Qt::Alignment alignment, int width) {
  QString shown = text;
  shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
  layout.setText(shown);
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1, width));
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return height;
}

}  // namespace

TBreakingLabel::TBreakingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
}

int TBreakingLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  QTextLayout layout(QString(), font());
  return static_cast<int>(
             std::ceil(LayOutBreaking(layout, text(), alignment(), width - m.left() - m.right()))) +
         m.top() + m.bottom();
}

QSize TBreakingLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  const int width = fontMetrics().horizontalAdvance(text()) + m.left() + m.right();
  return {width, heightForWidth(width)};
}

QSize TBreakingLabel::minimumSizeHint() const {
  // Any width: a word too long breaks.
  return {0, fontMetrics().height()};
}

void TBreakingLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  const QRect area = contentsRect();
  QTextLayout layout(QString(), font());
  LayOutBreaking(layout, text(), alignment(), area.width());
  layout.draw(&painter, area.topLeft());
}
