#pragma once
// One feature of the products catalogue as a row: its emblem, title and
// description over a separator line. The row is as tall as its texts at its
// width. Taps reach it routed by its list (Click); the owner decides what a
// press, a release and a click do. Tab reaches it and Enter opens it, as a
// button.

#include <QLabel>
#include <functional>
#include <string>

#include "UI.FrameHelpers.h"
#include "UI.ImagePanel.h"
#include "UI.Rectangle.h"

class TProductItemFrame : public QWidget, public IClickable {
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
  std::function<void(TProductItemFrame* row)> OnClick;

  void SetContent(const QString& title, const QString& description);
  // The row's search text: title, a blank and description, lower-cased.
  QString GetContentText() const;
  void Click() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
