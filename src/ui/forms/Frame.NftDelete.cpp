#include "Frame.NftDelete.h"

#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"

TNftDeleteFrame::TNftDeleteFrame(QWidget* parent) : TRectangle(parent) {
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
  lbDeleteText = AddTextLabel(rows, 759, 18, kHeadline);
  lbDeleteText2 = AddTextLabel(rows, 760, 14, kSecondary);
  for (QLabel* label : {lbDeleteText, lbDeleteText2}) label->setAlignment(Qt::AlignHCenter);
  RectButtonDelete = new TClickRectangle;
  lbButtonDelete = SetUpTextButton(RectButtonDelete, QString::fromStdString(GetUIText(761)), kAccent, kWhite);
  RectButtonDelete->OnClick = [this] { RectButtonDeleteClick(); };
  rows->addWidget(RectButtonDelete);
  RectButtonCancel = new TClickRectangle;
  lbButtonCancel = SetUpTextButton(RectButtonCancel, QString::fromStdString(GetUIText(282)), kLightPanel, kAccent);
  RectButtonCancel->OnClick = [this] { RectButtonCancelClick(); };
  rows->addWidget(RectButtonCancel);
}

void TNftDeleteFrame::RectButtonDeleteClick() {
  if (FOnDeleteClick) FOnDeleteClick();
}

void TNftDeleteFrame::RectButtonCancelClick() {
  if (FOnCancelClick) FOnCancelClick();
}
