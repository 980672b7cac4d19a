#include "Frame.DEX.OrderBookPrice.h"

#include <QHBoxLayout>

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.MakeFigure.h"

TDEXOrderBookPrice::TDEXOrderBookPrice(QWidget* parent) : TClickRectangle(parent) {
  FillColor = 0;
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  TokenPriceLabel = MakeFigure(nullptr, {}, kTypeSmall, kDexHeadline);
  TokenPriceLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(TokenPriceLabel);
  row->addWidget(TokenPriceLabel);
  OnClick = [this] { GuardedCall([this] { FrameClick(); }); };
}

void TDEXOrderBookPrice::SetPrice(long double price, const std::string& token) {
  FPrice = price;
  TokenPriceLabel->setText(QString::fromStdString(AppCore().FormatAmount(token, price, false)));
}

void TDEXOrderBookPrice::FrameClick() { UI().SetDEXOrderPrice(FPrice); }
