#pragma once
// The kit's text label. Sizes are pixels of the screens' layout unit, applied
// by SetFontSize alone. A text never shows cut: a word-wrapped label wraps at
// its width (body texts, titles); a single-line one ends in "…" when its
// column is narrower than the text (names, captions), and lets its layout
// make it that narrow.

#include <QFont>
#include <QLabel>

// Sets the font's size to `size` layout pixels (the screens' unit, never points).
void SetFontSize(QFont& font, qreal size);
// The widget's own font at `size` layout pixels.
void SetWidgetFontSize(QWidget* widget, qreal size);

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
