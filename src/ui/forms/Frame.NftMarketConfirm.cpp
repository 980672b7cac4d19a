#include "Frame.NftMarketConfirm.h"

#include <QTextLayout>
#include <cmath>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.NftTiles.h"

namespace {

constexpr TUIText kNftOfferTemplate = TUIText::ForPriceOnMarketplace;
// The frame is this much taller than its content.
constexpr int kNftConfirmExtraHeight = 30;

}  // namespace

int TNftMarketConfirmFrame::TOfferText::heightForWidth(int width) const {
  QTextLayout layout(Text(), font());
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height += line.height();
  }
  layout.endLayout();
  return static_cast<int>(std::ceil(height));
}

void TNftMarketConfirmFrame::TOfferText::resizeEvent(QResizeEvent* event) {
  TText::resizeEvent(event);
  SetMaxSize(QSizeF(width(), 1000));
}

TNftMarketConfirmFrame::TNftMarketConfirmFrame(QWidget* parent) : TNftMarketStateFrame(parent, kHeadline) {
  Label1->setText(UIText(TUIText::ConfirmationOfSale));
  Label2 = new TOfferText;
  SetWidgetFontSize(Label2, kTypeBody);
  QPalette palette = Label2->palette();
  palette.setColor(QPalette::WindowText, ArgbColor(kSecondaryDark));
  Label2->setPalette(palette);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  Label2->setSizePolicy(policy);
  AddPart(Label2);
  lbButtonShare->setText(UIText(TUIText::ButtonCancel));
  RectButtonSendNft = new TClickRectangle;
  lbButtonSendNft =
      SetUpNftButton(RectButtonSendNft, UIText(TUIText::ButtonConfirm), kTypeBody, kAccent, kWhite, 44);
  RectButtonSendNft->OnClick = [this] { RectButtonSendNftClick(); };
  AddButton(RectButtonSendNft);
  FColumn->setContentsMargins(0, 0, 0, kNftConfirmExtraHeight);
}

void TNftMarketConfirmFrame::SetData(const TNftMarket& nft) {
  TNftMarketStateFrame::SetData(nft);
  const QString price = QString::fromStdString(AppCore().FormatAmount(nft.Symbol, nft.MinPrice, true));
  TextRange.Start = static_cast<int32_t>(UIText(kNftOfferTemplate).indexOf("%s"));
  TextRange.Length = static_cast<int32_t>(price.size());
  Label2->SetText(
      QString::fromStdString(FormatUIText(kNftOfferTemplate, {price.toStdString(), nft.DealerName})));
  Label2->updateGeometry();
  Label1->setText(UIText(IsAuction(nft) ? TUIText::ConfirmationOfAuction : TUIText::ConfirmationOfSale));
  Label2ApplyStyleLookup();
}

void TNftMarketConfirmFrame::Label2ApplyStyleLookup() {
  ClearTextAttributes(*Label2);
  if (TextRange.Start < 0) return;
  AddTextAttribute(*Label2, TextRange.Start, TextRange.Length, Label2->font(), kHeadline);
}

void TNftMarketConfirmFrame::RectButtonSendNftClick() {
  SendFrom(RectButtonSendNft, [this] { AppCore().NftApprove(FNft.ItemID); });
}

void TNftMarketConfirmFrame::RectButtonShareClick() {
  SendFrom(RectButtonShare, [this] { AppCore().NftReject(FNft.ItemID); });
}
