#include "UI.KitLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <cmath>

void SetFontSize(QFont& font, qreal size) {
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
}

void SetWidgetFontSize(QWidget* widget, qreal size) {
  QFont font = widget->font();
  SetFontSize(font, size);
  widget->setFont(font);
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
