#include "Frame.NftGetAsset.h"

#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"

namespace {

constexpr int kTextNoMoney = 816;
constexpr int kTextTopUp = 817;
constexpr int kTextGet = 818;
constexpr int kTextCancel = 282;

}  // namespace

TNftGetAssetFrame::TNftGetAssetFrame(QWidget* parent) : TRectangle(parent) {
  FillColor = kWhite;
  XRadius = YRadius = 12;
  auto* rows = new QVBoxLayout(this);
  // The card ends 20 below its Cancel button, whatever its texts' heights.
  rows->setContentsMargins(20, 20, 20, 20);
  rows->setSpacing(12);
  rows->setSizeConstraint(QLayout::SetMinimumSize);
  Panel1 = new TImagePanel(nullptr, "emblem_nft");
  Panel1->setFixedSize(85, 85);
  rows->addWidget(Panel1, 0, Qt::AlignHCenter);
  lbDeleteText = AddTextLabel(rows, kTextNoMoney, 18, kHeadline);
  lbDeleteText2 = AddTextLabel(rows, kTextTopUp, 14, kSecondary);
  for (QLabel* label : {lbDeleteText, lbDeleteText2}) label->setAlignment(Qt::AlignHCenter);
  RectButtonDelete = new TClickRectangle;
  lbButtonDelete = SetUpTextButton(RectButtonDelete, QString(), kAccent, kWhite);
  RectButtonDelete->OnClick = [this] { RectButtonDeleteClick(); };
  rows->addWidget(RectButtonDelete);
  RectButtonCancel = new TClickRectangle;
  lbButtonCancel =
      SetUpTextButton(RectButtonCancel, QString::fromStdString(GetUIText(kTextCancel)), kLightPanel, kAccent);
  RectButtonCancel->OnClick = [this] { RectButtonCancelClick(); };
  rows->addWidget(RectButtonCancel);
  SetAsset("");
}

void TNftGetAssetFrame::SetAsset(const std::string& symbol) {
  lbDeleteText2->setText(QString::fromStdString(FormatUIText(kTextTopUp, {symbol})));
  lbButtonDelete->setText(QString::fromStdString(FormatUIText(kTextGet, {symbol})));
}

void TNftGetAssetFrame::RectButtonDeleteClick() {
  if (FOnGetClick) FOnGetClick();
}

void TNftGetAssetFrame::RectButtonCancelClick() {
  if (FOnCancelClick) FOnCancelClick();
}
