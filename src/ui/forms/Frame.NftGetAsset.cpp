#include "Frame.NftGetAsset.h"

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"

namespace {

constexpr int kTextNoMoney = 816;
constexpr int kTextTopUp = 817;
constexpr int kTextGet = 818;

}  // namespace

TNftGetAssetFrame::TNftGetAssetFrame(QWidget* parent) : TNftDeleteFrame(parent) {
  lbDeleteText->setText(QString::fromStdString(GetUIText(kTextNoMoney)));
  RectButtonCancel->FillColor = kAccentPale;
  FOnDeleteClick = [this] {
    if (FOnGetClick) FOnGetClick();
  };
  SetAsset("");
}

void TNftGetAssetFrame::SetAsset(const std::string& symbol) {
  lbDeleteText2->setText(QString::fromStdString(FormatUIText(kTextTopUp, {symbol})));
  lbButtonDelete->setText(QString::fromStdString(FormatUIText(kTextGet, {symbol})));
}
