#include "UI.NftTiles.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include "Frame.RecyclerView.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.Rectangle.h"

void PaintNftCardOutline(QWidget* card) {
  QPainter painter(card);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ArgbColor(kNftCardStroke), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(RoundedRectPath(QRectF(card->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kNftCardRadius,
                                   kNftCardRadius, kAllCorners));
}

QLabel* SetUpNftButton(TClickRectangle* button, const QString& caption, TTypeStep size, uint32_t fill,
                       uint32_t color, int height) {
  QLabel* label = SetUpTextButton(button, caption, fill, color);
  button->setFixedHeight(height);
  // Small buttons keep their whole height for the caption.
  button->layout()->setContentsMargins(8, 0, 8, 0);
  SetWidgetFontSize(label, size);
  return label;
}

void FitNftCardHeight(QWidget* card, QLayout* column) {
  column->activate();
  const int height =
      column->hasHeightForWidth() ? column->heightForWidth(card->width()) : column->sizeHint().height();
  if (height == card->height()) return;
  card->setFixedHeight(height);
  // A list that holds the card places the rows below it anew.
  if (auto* list = dynamic_cast<TRecyclerViewFrame*>(card->parentWidget())) list->UpdateControls();
}
