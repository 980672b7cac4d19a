/*
 * Reuses the two-button question card with other texts, its delete button becoming the one that
 * gets the asset.
 */
#include "Frame.NftGetAsset.h"

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"

TNftGetAssetFrame::TNftGetAssetFrame(QWidget* parent) : TNftDeleteFrame(parent) {
  lbDeleteText->setText(QString::fromStdString(GetUIText(TUIText::DontEnoughMoney)));
  RectButtonCancel->FillColor = kAccentPale;
  // FOnGetClick is looked up at the click, so a host may set it at any time after construction.
  FOnDeleteClick = [this] {
    if (FOnGetClick) FOnGetClick();
  };
  SetAsset("");
}

void TNftGetAssetFrame::SetAsset(const std::string& symbol) {
  lbDeleteText2->setText(QString::fromStdString(FormatUIText(TUIText::TopUpWalletToContinue, {symbol})));
  lbButtonDelete->setText(QString::fromStdString(FormatUIText(TUIText::GetAsset, {symbol})));
}
