#include "Frame.DEX.TokenItem.h"

#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kStarSide = 20;
constexpr int kChipGap = 5;

}  // namespace

TDEXTokenItem::TDEXTokenItem(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  TokenRectangle = new TClickRectangle(this);
  TokenRectangle->XRadius = TokenRectangle->YRadius = kHeight / 2.0;
  TokenLabel = MakeLabel(TokenRectangle, {}, kTypeSmall, kInactiveText);
  TokenLabel->setAlignment(Qt::AlignCenter);
  TokenLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(TokenLabel);
  StarIcon = new TPath(TokenRectangle);
  StarIcon->Data = KitIcon("star");
  StarIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  TokenRectangle->OnClick = [this] {
    GuardedCall([this] {
      if (FSymbol.empty()) {
        StarToolButtonClick();
      } else {
        TokenRectangleClick();
      }
    });
  };
  SetToken({}, false);
}

void TDEXTokenItem::SetToken(const std::string& symbol, bool active) {
  FSymbol = symbol;
  FActive = active;
  const bool star = symbol.empty();
  StarIcon->setVisible(star);
  TokenLabel->setVisible(!star);
  if (star) {
    TokenRectangle->FillColor = 0;
    StarIcon->SetFillColor(active ? kAccent : kInactiveText);
    setFixedWidth(kStarSide + 10 + 2 * kChipGap);
  } else {
    TokenRectangle->FillColor = kLightChip;
    TokenLabel->setText(QString::fromStdString(symbol));
    SetLabelActive(active);
    setFixedWidth(std::max(10 * static_cast<int>(QString::fromStdString(symbol).size()) + 30,
                           TokenLabel->sizeHint().width() + 20) +
                  2 * kChipGap);
  }
  TokenRectangle->update();
}

void TDEXTokenItem::SetLabelActive(bool active) {
  SetLabelColor(TokenLabel, active ? kDexHeadline : kInactiveText);
}

void TDEXTokenItem::TokenRectangleClick() {
  FActive = true;
  SetLabelActive(true);
  UI().SetDEXMarketToken(FSymbol);
}

void TDEXTokenItem::StarToolButtonClick() {
  FActive = true;
  StarIcon->SetFillColor(kAccent);
  UI().SetDEXMarketToken("");
}

void TDEXTokenItem::resizeEvent(QResizeEvent*) {
  TokenRectangle->setGeometry(kChipGap, 0, width() - 2 * kChipGap, height());
  TokenLabel->setGeometry(TokenRectangle->rect());
  StarIcon->setGeometry((TokenRectangle->width() - kStarSide) / 2, (height() - kStarSide) / 2, kStarSide,
                        kStarSide);
}
