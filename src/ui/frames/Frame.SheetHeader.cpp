#include "Frame.SheetHeader.h"

#include <QGridLayout>
#include <QLabel>

#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"

TSheetHeaderFrame::TSheetHeaderFrame(const QString& title, QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(kSpaceScreen, kSpaceLarge, kSpaceMedium, kSpaceSmall);
  grid->setHorizontalSpacing(kSpaceSmall);
  grid->setVerticalSpacing(0);
  Title = MakeLabel(nullptr, title, kTypeTitle, kTextPrimary);
  Title->setWordWrap(true);
  SetTextWeight(Title, QFont::DemiBold);
  MarkKitPiece(Title, TKitPiece::SheetTitle);
  grid->addWidget(Title, 0, 0, Qt::AlignVCenter);
  grid->setColumnStretch(0, 1);
  // Six pixels of the icon's box are air, so that the cross looks as large
  // as the title's capitals.
  CloseButton = MakeIconButton("close", kTextSecondary, kCloseSide, 6);
  MarkKitPiece(CloseButton, TKitPiece::SheetClose);
  grid->addWidget(CloseButton, 0, 1, Qt::AlignTop | Qt::AlignRight);
  grid->setColumnMinimumWidth(1, kCloseSide);
  CloseButton->OnClick = [this] {
    if (OnClose) OnClose();
  };
}

void TSheetHeaderFrame::SetTitle(const QString& title) { Title->setText(title); }
