#include "UI.CloudBottomBar.h"

#include <QVBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {
constexpr qreal kCloudBarTextSize = 12;
}  // namespace

TCloudBottomBar::TCloudBottomBar(TItem current, QWidget* parent) : TRectangle(parent) {
  FillColor = kWhite;
  setFixedHeight(kHeight);
  const int texts[3] = {333, 317, 286};
  for (int i = 0; i < 3; ++i) {
    Items[i] = new TClickRectangle(this);
    Items[i]->FillColor = 0;
    Items[i]->XRadius = Items[i]->YRadius = kButtonRadius;
    auto* column = new QVBoxLayout(Items[i]);
    column->setContentsMargins(0, 0, 0, 0);
    Texts[i] = MakeLabel(nullptr, UIText(texts[i]), kCloudBarTextSize, i == current ? kAccent : kSecondary);
    Texts[i]->setAlignment(Qt::AlignCenter);
    column->addWidget(Texts[i]);
  }
  SetTextWeightMediumAll({Texts[0], Texts[1], Texts[2]});
}

void TCloudBottomBar::resizeEvent(QResizeEvent*) {
  ArrangeColumns({nullptr, Items[0], Items[1], Items[2], nullptr}, {0.1, 0.19, 0.19, 0.19, 0.1}, this);
  for (TClickRectangle* item : Items) item->setGeometry(item->x(), 0, item->width(), height());
}
