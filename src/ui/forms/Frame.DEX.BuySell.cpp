/*
 * Lays out the buy and sell buttons side by side under a one-pixel line. The frame has no layout
 * of its own: resizeEvent places the line and the button strip, and the strip's layout shares the
 * width between the buttons.
 */
#include "Frame.DEX.BuySell.h"

#include <QHBoxLayout>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"

namespace {

constexpr int kBuySellSide = 15;
constexpr int kBuySellTop = 19;
constexpr int kBuySellHeight = 44;
// At a width of 352 each button gets (352 - 3 * 15) / 2 = 153.5, below this cap; from 361 on the
// buttons stop growing.
constexpr int kBuySellWidth = 158;

// Returns the button and hands its caption back through `label`.
TClickRectangle* BuySellButton(TUIText text, uint32_t fill, QLabel*& label) {
  auto* button = new TClickRectangle;
  label = SetUpTextButton(button, UIText(text), fill, kWhite);
  SetWidgetFontSize(label, kTypeBody);
  button->setFixedHeight(kBuySellHeight);
  button->setMaximumWidth(kBuySellWidth);
  return button;
}

}  // namespace

TDEXBuySellFrame::TDEXBuySellFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  TopLine = new TRectangle(this);
  TopLine->FillColor = kStroke;
  ActionsLayout = new QWidget(this);
  auto* row = new QHBoxLayout(ActionsLayout);
  row->setContentsMargins(kBuySellSide, 0, kBuySellSide, 0);
  row->setSpacing(kBuySellSide);
  // The action's verb: the nouns of the same words name a side, not a deed.
  BuyRectangle = BuySellButton(TUIText::ButtonBuy, kDexBuy, BuyLabel);
  SellRectangle = BuySellButton(TUIText::ButtonSell, kSellAction, SellLabel);
  row->addWidget(BuyRectangle, 1);
  row->addWidget(SellRectangle, 1);
}

void TDEXBuySellFrame::resizeEvent(QResizeEvent*) {
  TopLine->setGeometry(0, 0, width(), 1);
  ActionsLayout->setGeometry(0, kBuySellTop, width(), kBuySellHeight);
}
