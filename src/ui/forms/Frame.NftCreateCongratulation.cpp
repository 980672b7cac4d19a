/*
 * Lays out the closing page of an NFT creation: a bar on top, the result in a scroll box and a
 * button column below it. The close button and Continue both end in RectButtonOKClick, which
 * passes the click to the owner's FOnButtonClick.
 */
#include "Frame.NftCreateCongratulation.h"

#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"

namespace {

constexpr int kEmblemSide = 120;

}  // namespace

TNftCreateCongratulationFrame::TNftCreateCongratulationFrame(QWidget* parent) : TBaseFrame(parent) {
  QVBoxLayout* column =
      MakeClosedBarPage(this, UIText(TUIText::CreateNFT), ClosedBar, [this] { RectButtonOKClick(); });

  QVBoxLayout* rows = nullptr;
  VertScrollBox =
      AddControlledScrollBox(this, column, rows, TPageScroll::Clear, {kScreenMargin, 0, kScreenMargin, 0});
  // This stretch and the one after Layout1 share the spare height, which centres the result when
  // the page is taller than its content.
  rows->addStretch();
  // Its height follows the result texts, 20 below the last (OnContentResize).
  Layout1 = new QWidget;
  auto* result = new QVBoxLayout(Layout1);
  result->setContentsMargins(0, 0, 0, 20);
  result->setSpacing(12);
  Panel1 = new TImagePanel(nullptr, "emblem_nft");
  Panel1->setFixedSize(kEmblemSide, kEmblemSide);
  result->addWidget(Panel1, 0, Qt::AlignHCenter);
  lbResultTextHead = MakeLabel(nullptr, UIText(TUIText::Congratulations), kTypeHeadline, kHeadline);
  SetTextWeightMedium(lbResultTextHead);
  lbResultText = MakeLabel(nullptr, UIText(TUIText::TokenCreated), kTypeBody, kSecondary);
  for (QLabel* label : {lbResultTextHead, lbResultText}) {
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    result->addWidget(label);
  }
  rows->addWidget(Layout1);
  rows->addStretch();

  RectButtonOK = new TClickRectangle;
  lbButtonOK = SetUpTextButton(RectButtonOK, UIText(TUIText::ButtonContinue), kAccent, kWhite);
  RectButtonOK->OnClick = [this] { RectButtonOKClick(); };
  // The button goes into the page's column and not into the scrolled rows, so it stays in place
  // while long texts scroll.
  AddButtonColumn(column)->addWidget(RectButtonOK);
  resize(kWidth, kHeight);
}

// The handler is looked up at the click, so the owner may set it after construction; without one
// the click does nothing.
void TNftCreateCongratulationFrame::RectButtonOKClick() {
  if (FOnButtonClick) GuardedCall(FOnButtonClick);
}
