#include "Frame.NftDelete.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.KitButton.h"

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
  lbDeleteText = AddTextLabel(rows, TUIText::WantDeleteNFT, kTypeButton, kHeadline);
  lbDeleteText2 = AddTextLabel(rows, TUIText::NftDeleteCannotUndo, kTypeSmall, kSecondary);
  for (QLabel* label : {lbDeleteText, lbDeleteText2}) label->setAlignment(Qt::AlignHCenter);
  RectButtonDelete = new TClickRectangle;
  // Deleting destroys the item: the danger colour, never the accent of an
  // ordinary action; Cancel is the plain second button.
  lbButtonDelete = StyleTextButton(RectButtonDelete, UIText(TUIText::YesDeleteNFT), TButtonRole::Danger);
  RectButtonDelete->OnClick = [this] { RectButtonDeleteClick(); };
  rows->addWidget(RectButtonDelete);
  RectButtonCancel = new TClickRectangle;
  lbButtonCancel = StyleTextButton(RectButtonCancel, UIText(TUIText::ButtonCancel), TButtonRole::Secondary);
  RectButtonCancel->OnClick = [this] { RectButtonCancelClick(); };
  rows->addWidget(RectButtonCancel);
}

void TNftDeleteFrame::showEvent(QShowEvent* event) {
  TRectangle::showEvent(event);
  FitTexts();
}

void TNftDeleteFrame::resizeEvent(QResizeEvent* event) {
  TRectangle::resizeEvent(event);
  FitTexts();
}

void TNftDeleteFrame::FitTexts() {
  // The layout's minimum does not follow the width; at a narrow one the
  // wrapped texts need more lines. Qt sizes a widget by its height for its
  // width only in a layout or as a window, so the card grows itself, once
  // shown at the width it is given.
  if (!isVisible()) return;
  const int height = layout()->totalHeightForWidth(width());
  if (height > this->height()) resize(width(), height);
}

void TNftDeleteFrame::RectButtonDeleteClick() {
  if (FOnDeleteClick) FOnDeleteClick();
}

void TNftDeleteFrame::RectButtonCancelClick() {
  if (FOnCancelClick) FOnCancelClick();
}
