/*
 * Stacks a blank area, a picture, two centred lines of text and a button in one column. The texts
 * start empty and no click handler is set here, so the embedding code supplies them.
 */
#include "Frame.WalletsPopup.h"

#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"

TWalletsPopup::TWalletsPopup(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  // Widgets made without a parent become children of this panel when the column takes them in.
  Rectangle1 = new QWidget;
  column->addWidget(Rectangle1);
  imgPopup = new TImagePanel(nullptr, "image_deposit");
  imgPopup->setFixedSize(80, 80);
  column->addWidget(imgPopup, 0, Qt::AlignHCenter);
  lblDescription = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignCenter);
  lblMail = MakeLabel(nullptr, {}, kTypeBody, kAccent);
  lblMail->setAlignment(Qt::AlignCenter);
  column->addWidget(lblDescription);
  column->addWidget(lblMail);
  Rectangle5 = new TClickRectangle;
  Label2 = SetUpTextButton(Rectangle5, {}, kAccent, kWhite);
  column->addWidget(Rectangle5);
}
