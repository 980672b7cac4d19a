#pragma once
// Hyperlinks written as HTML anchors inside plain message texts. Four marks
// are recognised exactly and case-sensitively: `<a href="` opens an anchor,
// `href="` starts its address, `">` ends the tag and `</a>` closes it.
// ParseLinks turns a source into the displayed text and its links; TTextLinks
// shows them in a TText and maps a point back to the link under it.
// Positions count UTF-16 code units of the displayed text, from 0.

#include <QFont>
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
  // The character position at a point in local coordinates, not snapped to a
  // word; -1 when the layout has no line.
  int PositionAtPoint(QPointF point) const;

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

struct TTextLinks {
  QString DisplayText;
  TLinks Links;

  // Parses `source`; every link gets `color`.
  static TTextLinks Create(const QString& source, uint32_t color);
  // Shows the text at most `maxWidth` wide with the links in `font` and their
  // colour; the attributes are added to those already there.
  void SetTo(TText& text, const QFont& font, qreal maxWidth) const;
  // The first link whose StartPos <= position <= EndPos, or "".
  QString GetLinkByPosition(int position) const;
  QString GetLinkByPoint(const TText& text, QPointF point) const;
};
