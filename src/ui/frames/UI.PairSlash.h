#pragma once
// The slash between a pair's two names ("ZBTC / USDT"): a drawn divider,
// not a text of its own, sized by the names' font. A pair screen hides it
// while no pair is shown, so that no lone "/" stands for a title.

#include <QWidget>
#include <cstdint>

class TPairSlash : public QWidget {
 public:
  TPairSlash(qreal size, uint32_t color, QWidget* parent = nullptr);
  void SetColor(uint32_t color);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t FColor;
};
