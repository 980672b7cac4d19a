#include "Frame.NftMarketApproved.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.Localization.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

// A caption at the left, kept whole, its value at the right; the row widget
// in `row`. A figure (the price) shows whole, smaller when long; a name or a
// period wraps.
QLabel* NftApprovedLine(QWidget*& row, QLabel*& caption, TUIText text, TImagePanel* mark = nullptr,
                        bool figure = false) {
  row = new QWidget;
  // A figure stands under its caption, the row's whole width, so that its
  // number and its unit stay on one line.
  QBoxLayout* line = figure ? static_cast<QBoxLayout*>(new QVBoxLayout(row)) : new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(figure ? 2 : 6);
  caption = MakeLabel(nullptr, UIText(text), kTypeSmall, kSecondary);
  caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  line->addWidget(caption);
  if (mark != nullptr) line->addWidget(mark);
  QLabel* value = nullptr;
  if (figure) {
    value = new TFigureLabel({}, kTypeSmall, kTypeFloor);
    SetLabelColor(value, kHeadline);
  } else {
    value = MakeLabel(nullptr, {}, kTypeSmall, kHeadline);
    value->setWordWrap(true);
  }
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(value, 1);
  return value;
}

}  // namespace

TNftMarketApprovedFrame::TNftMarketApprovedFrame(QWidget* parent) : TNftMarketStateFrame(parent, kHeadline) {
  Panel1 = new TImagePanel(nullptr, "marketplace_default");
  Panel1->setFixedSize(20, 20);
  QWidget* dealer = nullptr;
  QWidget* price = nullptr;
  QWidget* period = nullptr;
  Label4 = NftApprovedLine(dealer, Label2, TUIText::Marketplace, Panel1);
  Label6 = NftApprovedLine(price, Label5, TUIText::StartPrice, nullptr, true);
  Label8 = NftApprovedLine(period, Label7, TUIText::Auction);
  for (QWidget* row : {dealer, price, period}) AddPart(row);
  lbButtonShare->setText(UIText(TUIText::CancelSale));
}

void TNftMarketApprovedFrame::SetData(const TNftMarket& nft) {
  TNftMarketStateFrame::SetData(nft);
  const bool auction = IsAuction(nft);
  Label4->setText(QString::fromStdString(nft.DealerName));
  Label6->setText(QString::fromStdString(AppCore().FormatAmount(nft.Symbol, nft.MinPrice, true)));
  Label8->setText(QString::fromStdString(FormatIsoDuration(nft.AuctionPeriod)));
  Label7->parentWidget()->setVisible(auction);
  Label5->setText(UIText(auction ? TUIText::StartPrice : TUIText::Price));
  lbButtonShare->setText(UIText(auction ? TUIText::CancelAuction : TUIText::CancelSale));
  Layout3->setVisible(nft.IsApproved);
  if (nft.IsApproved) Label1->setText(UIText(TUIText::RightsTransferred));
  if (nft.IsSale) Label1->setText(UIText(auction ? TUIText::InAuction : TUIText::Sale));
}

void TNftMarketApprovedFrame::RectButtonShareClick() {
  SendFrom(RectButtonShare, [this] { AppCore().NftReject(FNft.ItemID); });
}
