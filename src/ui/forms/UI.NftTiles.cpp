#include "UI.NftTiles.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Frame.RecyclerView.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"

void PaintNftCardOutline(QWidget* card) {
  QPainter painter(card);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ArgbColor(kNftCardStroke), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(RoundedRectPath(QRectF(card->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kNftCardRadius,
                                   kNftCardRadius, kAllCorners));
}

QLabel* SetUpNftButton(TClickRectangle* button, const QString& caption, qreal size, uint32_t fill,
                       uint32_t color, int height) {
  button->FillColor = fill;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(height);
  auto* layout = new QVBoxLayout(button);
  layout->setContentsMargins(8, 0, 8, 0);
  QLabel* label = MakeLabel(nullptr, caption, size, color);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(label);
  return label;
}

void FitNftCardHeight(QWidget* card, QLayout* column) {
  column->activate();
  const int height = column->hasHeightForWidth() ? column->heightForWidth(card->width())
                                                 : column->sizeHint().height();
  if (height == card->height()) return;
  card->setFixedHeight(height);
  // A list that holds the card places the rows below it anew.
  if (auto* list = dynamic_cast<TRecyclerViewFrame*>(card->parentWidget())) list->UpdateControls();
}
