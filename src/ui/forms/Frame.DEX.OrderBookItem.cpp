/*
 * Draws one level of the order book as two figures over a bar and passes the level on when tapped.
 * SetPairAndLine sets the texts and colours, and SetAmountProgress sets the bar's width
 * separately, so the two can be updated in either order. PlaceBar runs on a new progress and on
 * each resize, because the bar hangs from the right edge outside the layout.
 */
#include "Frame.DEX.OrderBookItem.h"

#include <QHBoxLayout>
#include <algorithm>
#include <cmath>

#include "Lib.Format.h"
#include "UI.Application.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"
#include "UI.MakeFigure.h"

namespace {

constexpr uint32_t kBarAlpha = kDepthBarAlpha;
// The room between the row's figures and its ends.
constexpr int kSide = 4;

}  // namespace

TDEXOrderBookItem::TDEXOrderBookItem(QWidget* parent) : TClickRectangle(parent) {
  FillColor = 0;
  setFixedHeight(kHeight);
  // Created before the labels, so it is stacked beneath them and the figures stay readable on top.
  VolumeRectangle = new TRectangle(this);
  VolumeRectangle->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kSide, 0, kSide, 0);
  PriceLabel = MakeFigure(nullptr, {}, kTypeCaption, kDexBuy);
  AmountLabel = MakeFigure(nullptr, {}, kTypeCaption, kDexHeadline);
  AmountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* label : {PriceLabel, AmountLabel}) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
  }
  OnClick = [this] { GuardedCall([this] { FrameClick(); }); };
}

void TDEXOrderBookItem::LeaveIndicatorRoom() { layout()->setContentsMargins(kSide, 0, kEndRoom, 0); }

void TDEXOrderBookItem::SetPairAndLine(const TDexPair& pair, const TDexPairConfig& config,
                                       const TDexLineBook& line, uint8_t tradeType) {
  FDexPair = pair;
  FDexLineBook = line;
  FTradeType = tradeType;
  const uint32_t color = tradeType != 0 ? kDexSell : kDexBuy;
  VolumeRectangle->FillColor = WithAlpha(color, kBarAlpha);
  VolumeRectangle->update();
  SetLabelColor(PriceLabel, color);
  // The price is cut to the step of the counter currency and the amount to that of the base; the
  // stored line keeps the full values for the tap.
  PriceLabel->setText(
      QString::fromStdString(DEXStepRounded(FormatAmount(line.Price, 10), config.MinCounter)));
  AmountLabel->setText(QString::fromStdString(DEXStepRounded(FormatAmount(line.Amount, 10), config.MinBase)));
}

void TDEXOrderBookItem::SetAmountProgress(long double value) {
  // Stored as given and bounded only when drawn, so a row that grows later can show more of it.
  FAmountProgress = value;
  PlaceBar();
}

void TDEXOrderBookItem::PlaceBar() {
  // A value that is not finite counts as 0, since a NaN would pass through the clamp. In a row 200
  // wide, 49.6 rounds to a bar of 50 at x = 150, 250 is cut to 200 at x = 0, and -5 gives an empty
  // bar.
  const long double bounded =
      std::clamp<long double>(std::isfinite(FAmountProgress) ? FAmountProgress : 0, 0, width());
  const int bar = static_cast<int>(std::lround(bounded));
  VolumeRectangle->setGeometry(width() - bar, 0, bar, height());
}

void TDEXOrderBookItem::FrameClick() { UI().SetDEXOrderData(FDexPair, FDexLineBook); }

void TDEXOrderBookItem::resizeEvent(QResizeEvent* event) {
  TClickRectangle::resizeEvent(event);
  PlaceBar();
}
