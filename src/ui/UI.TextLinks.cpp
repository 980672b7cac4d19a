#include "UI.TextLinks.h"

#include <QPainter>
#include <QTextLine>
#include <cmath>

namespace {

const QString kOpenMark = QStringLiteral("<a href=\"");
const QString kAddressMark = QStringLiteral("href=\"");
const QString kTagEnd = QStringLiteral("\">");
const QString kCloseTag = QStringLiteral("</a>");

// QString::mid of a negative length is the rest; the marks never need that.
QString Between(const QString& s, qsizetype from, qsizetype to) {
  if (from < 0 || to < from) return QString();
  return s.mid(from, to - from);
}

}  // namespace

TLink TLink::Create(const QString& anchor) {
  TLink link;
  const qsizetype address = anchor.indexOf(kAddressMark);
  const qsizetype addressStart = address < 0 ? 0 : address + kAddressMark.size();
  const qsizetype tagEnd = anchor.indexOf(kTagEnd, addressStart);
  link.Link = Between(anchor, addressStart, tagEnd < 0 ? anchor.size() : tagEnd);
  const qsizetype textStart = tagEnd < 0 ? anchor.size() : tagEnd + kTagEnd.size();
  const qsizetype close = anchor.indexOf(kCloseTag, textStart);
  link.Text = Between(anchor, textStart, close < 0 ? anchor.size() : close);
  return link;
}

TLinks ParseLinks(const QString& source, QString& displayText) {
  TLinks links;
  QString output;
  qsizetype pos = 0;
  while (pos < source.size()) {
    const qsizetype start = source.indexOf(kOpenMark, pos);
    if (start < 0) {
      output += source.mid(pos);
      break;
    }
    output += source.mid(pos, start - pos);
    const qsizetype close = source.indexOf(kCloseTag, start);
    if (close < 0) {
      output += source.mid(start);
      break;
    }
    const qsizetype end = close + kCloseTag.size();
    TLink link = TLink::Create(source.mid(start, end - start));
    link.StartPos = static_cast<int32_t>(output.size());
    link.EndPos = link.StartPos + static_cast<int32_t>(link.Text.size());
    output += link.Text;
    links.push_back(std::move(link));
    pos = end;
  }
  displayText = output;
  return links;
}

TText::TText(QWidget* parent) : QWidget(parent) {}

void TText::SetText(const QString& text) {
  FText = text;
  FLayoutValid = false;
  updateGeometry();
  update();
}

void TText::SetMaxSize(QSizeF size) {
  FMaxSize = size;
  FLayoutValid = false;
  updateGeometry();
  update();
}

void TText::AddAttribute(int start, int length, const QFont& font, uint32_t color) {
  QTextLayout::FormatRange range;
  range.start = start;
  range.length = length;
  range.format.setFont(font);
  range.format.setForeground(QColor::fromRgba(color));
  FFormats.push_back(range);
  FLayoutValid = false;
  update();
}

void TText::ClearAttributes() {
  FFormats.clear();
  FLayoutValid = false;
  update();
}

void TText::Relayout() const {
  if (FLayoutValid) return;
  FLayout.clearLayout();
  // A text layout breaks lines only at the line separator: each '\n' of the
  // text (a log's line end) is one, at the same place.
  FLayout.setText(QString(FText).replace(QLatin1Char('\n'), QChar::LineSeparator));
  FLayout.setFont(font());
  FLayout.setFormats(FFormats);
  FLayout.beginLayout();
  qreal y = 0;
  while (true) {
    QTextLine line = FLayout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(FMaxSize.width());
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  FLayout.endLayout();
  FLayoutHeight = y;
  FLayoutValid = true;
}

int TText::PositionAtPoint(QPointF point) const {
  Relayout();
  for (int i = 0; i < FLayout.lineCount(); ++i) {
    const QTextLine line = FLayout.lineAt(i);
    if (point.y() < line.y() + line.height() || i == FLayout.lineCount() - 1) {
      return line.xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
    }
  }
  return -1;
}

QSize TText::sizeHint() const {
  Relayout();
  return QSize(static_cast<int>(std::ceil(FLayout.boundingRect().width())),
               static_cast<int>(std::ceil(FLayoutHeight)));
}

void TText::paintEvent(QPaintEvent*) {
  Relayout();
  QPainter painter(this);
  FLayout.draw(&painter, QPointF(0, 0));
}

void AddTextAttribute(TText& text, int start, int length, const QFont& font, uint32_t color) {
  text.AddAttribute(start, length, font, color);
}

void ClearTextAttributes(TText& text) { text.ClearAttributes(); }

TTextLinks TTextLinks::Create(const QString& source, uint32_t color) {
  TTextLinks result;
  result.Links = ParseLinks(source, result.DisplayText);
  for (TLink& link : result.Links) link.Color = color;
  return result;
}

void TTextLinks::SetTo(TText& text, const QFont& font, qreal maxWidth) const {
  text.SetMaxSize(QSizeF(maxWidth, 1000));
  text.SetText(DisplayText);
  for (const TLink& link : Links) {
    AddTextAttribute(text, link.StartPos, link.EndPos - link.StartPos, font, link.Color);
  }
}

QString TTextLinks::GetLinkByPosition(int position) const {
  for (const TLink& link : Links) {
    if (link.StartPos <= position && link.EndPos >= position) return link.Link;
  }
  return QString();
}

QString TTextLinks::GetLinkByPoint(const TText& text, QPointF point) const {
  return GetLinkByPosition(text.PositionAtPoint(point));
}
