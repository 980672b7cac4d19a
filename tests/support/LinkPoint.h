#pragma once
// Where a link of a rich-text label lies: the label's text laid out as the
// label lays it out (from its top, at its width), searched for the anchor.

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextDocument>

// A point of `label` over the link to `href` (any link when empty), or
// (-1, -1) when none shows.
inline QPoint LinkPoint(const QLabel* label, const QString& href = {}) {
  QTextDocument document;
  document.setDefaultFont(label->font());
  document.setDocumentMargin(0);
  document.setHtml(label->text());
  document.setTextWidth(label->contentsRect().width());
  for (int y = 1; y < label->height(); y += 2) {
    for (int x = 1; x < label->width(); x += 2) {
      const QString anchor = document.documentLayout()->anchorAt(QPointF(x, y));
      if (!anchor.isEmpty() && (href.isEmpty() || anchor == href)) return QPoint(x + 1, y);
    }
  }
  return QPoint(-1, -1);
}
