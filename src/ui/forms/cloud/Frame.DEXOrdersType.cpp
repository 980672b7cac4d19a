#include "Frame.DEXOrdersType.h"

#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {
constexpr int kOrdersTypeUnderline = 2;
}  // namespace

TDEXOrdersTypeFrame::TDEXOrdersTypeFrame(QWidget* parent) : QWidget(parent) {
  const TUIText texts[3] = {TUIText::AllOrders, TUIText::OrdersToBuy, TUIText::SellOrders};
  for (int tag = 0; tag < 3; ++tag) {
    auto* rect = new TClickRectangle(this);
    rect->FillColor = 0;
    Texts[tag] = MakeLabel(rect, UIText(texts[tag]), kBodyTextSize, kSecondary);
    Underlines[tag] = new TRectangle(rect);
    Underlines[tag]->FillColor = kAccent;
    rect->OnClick = [this, tag] {
      if (OnChoice) OnChoice(tag);
    };
    Rects[tag] = rect;
  }
  AllOrdersRect = Rects[0];
  BuyOrdersRect = Rects[1];
  SellOrdersRect = Rects[2];
  // Each choice as wide as its text and 10 higher than the first text; the
  // frame 40 wider than the widest and 65 higher than the three texts.
  const int rectHeight = Texts[0]->sizeHint().height() + 10;
  int widest = 0;
  int textsHeight = 0;
  for (QLabel* text : Texts) {
    widest = std::max(widest, text->sizeHint().width());
    textsHeight += text->sizeHint().height();
  }
  const int frameHeight = textsHeight + 65;
  const int gap = (frameHeight - 3 * rectHeight) / 4;
  for (int tag = 0; tag < 3; ++tag) {
    const QSize text = Texts[tag]->sizeHint();
    Rects[tag]->setGeometry(20, gap + tag * (rectHeight + gap), text.width(), rectHeight);
    Texts[tag]->setGeometry(0, 0, text.width(), rectHeight - kOrdersTypeUnderline);
    Underlines[tag]->setGeometry(0, rectHeight - kOrdersTypeUnderline, text.width(), kOrdersTypeUnderline);
  }
  setFixedSize(widest + 40, frameHeight);
  Select(0);
}

void TDEXOrdersTypeFrame::Select(int32_t tag) {
  for (int i = 0; i < 3; ++i) {
    SetLabelColor(Texts[i], i == tag ? kAccent : kSecondary);
    Underlines[i]->setVisible(i == tag);
  }
}
