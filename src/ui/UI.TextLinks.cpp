#include "UI.TextLinks.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace {

const QString kOpenMark = QStringLiteral("<a href=\"");
const QString kAddressMark = QStringLiteral("href=\"");
const QString kTagEnd = QStringLiteral("\">");
const QString kCloseTag = QStringLiteral("</a>");

// The look of a link: its font and colour, not underlined.
QString LinkStyle(const QFont& font, uint32_t color) {
  const QColor c = QColor::fromRgba(color);
  const QString size = font.pointSizeF() > 0 ? QStringLiteral("%1pt").arg(font.pointSizeF())
                                             : QStringLiteral("%1px").arg(font.pixelSize());
  return QStringLiteral(
             "color:rgba(%1,%2,%3,%4);text-decoration:none;font-family:'%5';font-size:%6;"
             "font-weight:%7;font-style:%8")
      .arg(QString::number(c.red()), QString::number(c.green()), QString::number(c.blue()),
           QString::number(c.alpha()), font.family().toHtmlEscaped(), size, QString::number(font.weight()),
           font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
}

// What assistive tools see of a link text: a link named by its text, whose
// press action opens its first link; plain text while it has none.
class TLinkTextAccessible final : public QAccessibleWidget {
 public:
  explicit TLinkTextAccessible(TLinkText* text) : QAccessibleWidget(text) {}
  QAccessible::Role role() const override {
    return Text()->HasLinks() ? QAccessible::Link : QAccessible::StaticText;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Text()->DisplayText();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return Text()->HasLinks() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& action) override {
    if (action == pressAction() && Text()->HasLinks()) {
      // The keyboard's path: the first link, then Return.
      Text()->setFocus(Qt::TabFocusReason);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(Text(), &press);
    }
  }

 private:
  TLinkText* Text() const { return static_cast<TLinkText*>(widget()); }
};

QAccessibleInterface* LinkTextAccessible(const QString&, QObject* object) {
  auto* text = dynamic_cast<TLinkText*>(object);
  return text != nullptr ? new TLinkTextAccessible(text) : nullptr;
}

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

TLinkText::TLinkText(QWidget* parent) : QLabel(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(LinkTextAccessible);
    return true;
  }();
  (void)installed;
  setTextFormat(Qt::RichText);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setOpenExternalLinks(false);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

void TLinkText::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  if (FHasLinks && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
    QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

int TLinkText::PositionAtPoint(QPointF point) const {
  // Laid out as the label lays out its rich text: from the top of its
  // contents, at their width, without a margin of the document's own.
  const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  QTextDocument document;
  document.setDefaultFont(font());
  document.setDocumentMargin(0);
  document.setHtml(text());
  document.setTextWidth(area.width());
  return document.documentLayout()->hitTest(point - QPointF(area.topLeft()), Qt::ExactHit);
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

void TTextLinks::SetTo(TLinkText& text, const QFont& font, int maxWidth) const {
  // Outside text never becomes markup: every piece is escaped, and the
  // blanks and line ends stay as written.
  QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
  qsizetype shown = 0;
  for (const TLink& link : Links) {
    const qsizetype start = std::clamp<qsizetype>(link.StartPos, shown, DisplayText.size());
    const qsizetype end = std::clamp<qsizetype>(link.EndPos, start, DisplayText.size());
    html += DisplayText.mid(shown, start - shown).toHtmlEscaped();
    html += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>")
                .arg(link.Link.toHtmlEscaped(), LinkStyle(font, link.Color),
                     DisplayText.mid(start, end - start).toHtmlEscaped());
    shown = end;
  }
  html += DisplayText.mid(shown).toHtmlEscaped() + QStringLiteral("</span>");
  text.FDisplayText = DisplayText;
  text.FHasLinks = !Links.empty();
  // Tab reaches its links; a click opens one without taking the focus from
  // where it is (a field being typed in), as the kit's buttons do.
  text.setFocusPolicy(text.FHasLinks ? Qt::TabFocus : Qt::NoFocus);
  text.setMaximumWidth(maxWidth);
  text.setText(html);
}

QString TTextLinks::GetLinkByPosition(int position) const {
  for (const TLink& link : Links) {
    if (link.StartPos <= position && link.EndPos >= position) return link.Link;
  }
  return QString();
}

QString TTextLinks::GetLinkByPoint(const TLinkText& text, QPointF point) const {
  return GetLinkByPosition(text.PositionAtPoint(point));
}
