/*
 * Lays out the card shown in place of an empty list: a title, an explanation and a button that
 * leads to the market address the core gives. The button's width and the card's height both depend
 * on the width the card receives, so they are worked out at each resize and not in the
 * constructor.
 */
#include "Frame.NftDontHave.h"

#include <QHBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.NftTiles.h"
#include "UI.PlatformServices.h"

TNftDontHaveFrame::TNftDontHaveFrame(QWidget* parent) : QWidget(parent) {
  FColumn = new QVBoxLayout(this);
  FColumn->setContentsMargins(20, 20, 20, 20);
  FColumn->setSpacing(10);
  lbNftName = MakeLabel(nullptr, UIText(TUIText::YouDontHaveNFT), kTypeTitle, kHeadline);
  lbNftName->setWordWrap(true);
  SetTextWeightMedium(lbNftName);
  FColumn->addWidget(lbNftName);
  Label1 = MakeLabel(nullptr, UIText(TUIText::ManageNftProNetwork), kTypeSmall, kSecondaryDark);
  Label1->setWordWrap(true);
  FColumn->addWidget(Label1);
  Layout1 = new QWidget;
  auto* line = new QHBoxLayout(Layout1);
  // The 6 on top adds to the column's spacing of 10, so the button stands 16 below the text.
  line->setContentsMargins(0, 6, 0, 0);
  RectButtonGetCoins = new TClickRectangle;
  lbGetCoins = SetUpNftButton(RectButtonGetCoins, UIText(TUIText::GoToMarketplace), kTypeButton, kAccentTint,
                              kAccent, 50);
  // The market site, or a word that no address is configured for it.
  RectButtonGetCoins->OnClick = [] { GuardedCall([] { OpenLinkOrSay(AppCore().GetNftMarketAddress()); }); };
  line->addWidget(RectButtonGetCoins);
  line->addStretch(1);
  FColumn->addWidget(Layout1);
}

void TNftDontHaveFrame::paintEvent(QPaintEvent*) { PaintNftCardOutline(this); }

void TNftDontHaveFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // As wide as its caption and 60 more, never wider than its row.
  const int room = width() - FColumn->contentsMargins().left() - FColumn->contentsMargins().right();
  // A caption 120 wide gives a button of 180, or of 150 where the row has only 150. A card
  // narrower than its own margins makes the room negative, which counts as 0.
  RectButtonGetCoins->setFixedWidth(std::min(lbGetCoins->sizeHint().width() + 60, std::max(room, 0)));
  FitNftCardHeight(this, FColumn);
}
