#pragma once
// Hyperlinks written as HTML anchors inside plain message texts. Four marks
// are recognised exactly and case-sensitively: `<a href="` opens an anchor,
// `href="` starts its address, `">` ends the tag and `</a>` closes it.
// ParseLinks turns a source into the displayed text and its links; TTextLinks
// shows them as the links of a TLinkText, Qt's rich-text label, where the
// mouse and the keyboard (Tab to a link, Return) open them, and maps a point
// of the label back to the link under it.
// Positions count UTF-16 code units of the displayed text, from 0.

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

struct TLink {
  int32_t StartPos = 0;
  int32_t EndPos = 0;  // StartPos plus the length of Text
  QString Text;
  QString Link;
  uint32_t Color = 0;

  // Text and Link of one anchor element (opening mark to closing tag).
  static TLink Create(const QString& anchor);
};
using TLinks = std::vector<TLink>;

// The links of `source` in order; `displayText` receives the source with
// every anchor replaced by its text. An anchor without a closing tag is left
// as written. Never raises.
TLinks ParseLinks(const QString& source, QString& displayText);

// A text control drawn from a Qt text layout, with per-range formats.
class TText : public QWidget {
 public:
  explicit TText(QWidget* parent = nullptr);

  QString Text() const { return FText; }
  void SetText(const QString& text);
  // The layout's maximum size: the text wraps at the width.
  void SetMaxSize(QSizeF size);
  void AddAttribute(int start, int length, const QFont& font, uint32_t color);
  void ClearAttributes();
  const QList<QTextLayout::FormatRange>& Attributes() const { return FFormats; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Relayout() const;

  QString FText;
  QSizeF FMaxSize{1000, 1000};
  QList<QTextLayout::FormatRange> FFormats;
  mutable QTextLayout FLayout;
  mutable bool FLayoutValid = false;
  mutable qreal FLayoutHeight = 0;
};

void AddTextAttribute(TText& text, int start, int length, const QFont& font, uint32_t color);
void ClearTextAttributes(TText& text);

// Called with the clicked link's address.
using TLinkProc = std::function<void(const QString& link)>;

// A word-wrapping label, drawn from its top, whose links open by a click or
// from the keyboard (linkActivated) and never by themselves; Tab reaches it
// only while it has a link, and assistive tools see it as a link then.
class TLinkText : public QLabel {
 public:
  explicit TLinkText(QWidget* parent = nullptr);
  // The text as shown, without markup.
  QString DisplayText() const { return FDisplayText; }
  bool HasLinks() const { return FHasLinks; }
  // The position in the displayed text nearest a point in local coordinates
  // (not snapped to a word), over the text as the label lays it out; -1 when
  // no text lies under the point.
  int PositionAtPoint(QPointF point) const;

 protected:
  // Tab lands on the first link, Backtab on the last, so that Return opens it.
  void focusInEvent(QFocusEvent* event) override;

 private:
  friend struct TTextLinks;
  QString FDisplayText;
  bool FHasLinks = false;
};

struct TTextLinks {
  QString DisplayText;
  TLinks Links;

  // Parses `source`; every link gets `color`.
  static TTextLinks Create(const QString& source, uint32_t color);
  // Shows the text in `text`, at most `maxWidth` wide and wrapped at its
  // width, with the links in `font` and their colour. Everything but the
  // links is shown as written.
  void SetTo(TLinkText& text, const QFont& font, int maxWidth) const;
  // The first link whose StartPos <= position <= EndPos, or "".
  QString GetLinkByPosition(int position) const;
  // The address of the link under a point of `text` (local coordinates) that
  // shows these links, or "".
  QString GetLinkByPoint(const TLinkText& text, QPointF point) const;
};
