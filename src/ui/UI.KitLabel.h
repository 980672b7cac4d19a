#pragma once
// The kit's text label. Sizes are pixels of the screens' layout unit, applied
// by SetFontSize alone. A text never shows cut: a word-wrapped label wraps at
// its width (body texts, titles); a single-line one ends in "…" when its
// column is narrower than the text (names, captions), and lets its layout
// make it that narrow.

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

// Sets the font's size to `size` layout pixels (the screens' unit, never points).
void SetFontSize(QFont& font, qreal size);
// The widget's own font at `size` layout pixels.
void SetWidgetFontSize(QWidget* widget, qreal size);

// The widest piece of `text` that a wrapped line cannot break (a long word,
// an address) and its width in `metrics`.
struct TUnbreakable {
  QString Piece;
  int Width = 0;
};
TUnbreakable WidestUnbreakable(const QString& text, const QFontMetrics& metrics);

class TKitLabel : public QLabel {
 public:
  explicit TKitLabel(const QString& text = {}, QWidget* parent = nullptr);

  // Whether the text as shown is shorter than the text (it ends in "…").
  bool Elided() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Plain single-line text, the only kind that is elided.
  bool Elidable() const;
};

// A word-wrapped plain text that breaks a word wider than its width (an
// address, a hash) where it must, keeping the other words whole; its text
// stays the text given.
class TBreakingLabel : public QLabel {
 public:
  explicit TBreakingLabel(const QString& text = {}, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
