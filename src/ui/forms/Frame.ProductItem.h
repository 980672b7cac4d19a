#pragma once
// One feature of the products catalogue as a row: its emblem, title and
// description over a separator line. The row is as tall as its texts at its
// width. A kit button: taps reach it routed by its list, Tab reaches it and
// Enter or Space clicks it; the owner decides what a press, a release and a
// click (OnClick) do.

#include <QLabel>
#include <functional>
#include <string>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"

class TProductItemFrame : public TKitButton {
 public:
  explicit TProductItemFrame(QWidget* parent = nullptr);

  TRectangle* Background;
  QWidget* Layout1;
  QWidget* Layout2;
  TImagePanel* imgSymbol;
  QWidget* Layout3;
  QLabel* lblTitleAsset;
  QLabel* Label1;
  TRectangle* Line;
  // 0: always listed; 1: listed only in the "All" view.
  int32_t Tag = 0;

  std::function<void(TProductItemFrame* row, QPointF point)> OnMouseDown;
  std::function<void(TProductItemFrame* row)> OnMouseUp;

  void SetContent(const QString& title, const QString& description);
  // The row's search text: title, a blank and description, lower-cased.
  QString GetContentText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
