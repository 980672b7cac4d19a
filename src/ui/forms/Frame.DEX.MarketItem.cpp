/*
 * Lays out one market pair as three columns and fills them from a TDexPair. SetPair stores the
 * pair and writes the texts and the pill's colour; a tap then passes that stored pair to
 * UI().ShowDEXTrades, so the row opens what it last displayed. The widgets inside let the mouse
 * through, which leaves the row itself as the one target for a tap.
 */
#include "Frame.DEX.MarketItem.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Lib.Format.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"
#include "UI.MakeFigure.h"
#include "UI.PairSlash.h"

namespace {

constexpr int kMarketPillHeight = 28;

// Without the attribute the label would take part in mouse handling and could stand between a tap
// and the row.
QLabel* MarketLabel(const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// The same for numbers, which are built by MakeFigure instead of MakeLabel.
QLabel* MarketFigure(TTypeStep size, uint32_t color) {
  QLabel* label = MakeFigure(nullptr, {}, size, color);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

TDEXMarketItem::TDEXMarketItem(QWidget* parent) : TClickRectangle(parent) {
  FillColor = 0;
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 12, 0, 0);
  row->setSpacing(6);
  auto* pairColumn = new QVBoxLayout;
  pairColumn->setSpacing(2);
  auto* symbols = new QHBoxLayout;
  symbols->setSpacing(0);
  BaseSymbolLabel = MarketLabel({}, kTypeSmall, kHeadline);
  SlashLabel = new TPairSlash(kTypeSmall, kInactiveText);
  SlashLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  CounterSymbolLabel = MarketLabel({}, kTypeSmall, kInactiveText);
  symbols->addWidget(BaseSymbolLabel);
  symbols->addWidget(SlashLabel);
  symbols->addWidget(CounterSymbolLabel);
  symbols->addStretch();
  pairColumn->addLayout(symbols);
  AmountPairLabel = MarketFigure(kTypeFloor, kSecondary);
  pairColumn->addWidget(AmountPairLabel);
  pairColumn->addStretch();
  // The columns share the width 13 : 11 : 10 as far as their contents allow. With 340 left after
  // the two gaps of 6 that is 130, 110 and 100, the same split in rows of equal width, so the
  // columns line up down the list.
  row->addLayout(pairColumn, 13);
  PricePairLabel = MarketFigure(kTypeSmall, kHeadline);
  PricePairLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  row->addWidget(PricePairLabel, 11);
  auto* pillColumn = new QVBoxLayout;
  ChangeRatePercentRectangle = new TRectangle;
  // Half the height as the radius, 28 / 2.0 = 14, gives the pill fully round ends.
  ChangeRatePercentRectangle->XRadius = ChangeRatePercentRectangle->YRadius = kMarketPillHeight / 2.0;
  ChangeRatePercentRectangle->setFixedHeight(kMarketPillHeight);
  ChangeRatePercentRectangle->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* pill = new QHBoxLayout(ChangeRatePercentRectangle);
  pill->setContentsMargins(10, 0, 10, 0);
  ChangeRatePercentLabel = MarketFigure(kTypeCaption, kWhite);
  ChangeRatePercentLabel->setAlignment(Qt::AlignCenter);
  pill->addWidget(ChangeRatePercentLabel);
  pillColumn->addWidget(ChangeRatePercentRectangle, 0, Qt::AlignRight);
  pillColumn->addStretch();
  row->addLayout(pillColumn, 10);
  // The line is a direct child outside the layout, so resizeEvent has to place it. It starts
  // hidden, and being a public member it can be shown by the row's owner.
  Line = new TRectangle(this);
  Line->FillColor = kLightChip;
  Line->hide();
  OnClick = [this] { GuardedCall([this] { FrameClick(); }); };
}

// Keeps its own copy of the pair, since FrameClick needs it long after this call. Calling it again
// for another pair replaces every text and the colour, so a row can be reused.
void TDEXMarketItem::SetPair(const TDexPair& pair) {
  FDexPair = pair;
  BaseSymbolLabel->setText(QString::fromStdString(pair.SymbolBase));
  CounterSymbolLabel->setText(QString::fromStdString(pair.SymbolCounter));
  AmountPairLabel->setText(QString::fromStdString(FormatAmount(pair.Volume, 10)));
  PricePairLabel->setText(QString::fromStdString(FormatAmount(pair.Ratio, 10)));
  ChangeRatePercentLabel->setText(QString::fromStdString(FormatPercent(pair.Percent)));
  // The sign is taken from the number, not from the formatted text: -0.5 gives kDexSell, while 0
  // and 0.5 give kDexBuy.
  ChangeRatePercentRectangle->FillColor = pair.Percent < 0 ? kDexSell : kDexBuy;
  ChangeRatePercentRectangle->update();
}

void TDEXMarketItem::FrameClick() { UI().ShowDEXTrades(FDexPair, true); }

void TDEXMarketItem::resizeEvent(QResizeEvent* event) {
  TClickRectangle::resizeEvent(event);
  // One pixel along the bottom edge: in a row 70 high it lies at y = 69.
  Line->setGeometry(0, height() - 1, width(), 1);
}
