#include "Frame.VoteCompleted.h"

#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"

TVoteCompletedFrame::TVoteCompletedFrame(QWidget* parent) : TBaseFrame(parent) {
  QVBoxLayout* column = MakeClosedBarPage(this, UIText(TUIText::Vote), ClosedBar, [this] {
    if (FOnButtonClick) FOnButtonClick();
  });
  column->addStretch();
  auto* logo = new TImagePanel(nullptr, "logo_zentalor2");
  logo->setFixedSize(96, 96);
  column->addWidget(logo, 0, Qt::AlignHCenter);
  lbResultTextHead = MakeLabel(nullptr, UIText(TUIText::Congratulations), kTypeHeadline, kHeadline);
  lbResultText = MakeLabel(nullptr, UIText(TUIText::VotingCompleted), kTypeBody, kSecondary);
  for (QLabel* label : {lbResultTextHead, lbResultText}) {
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    column->addWidget(label);
  }
  column->addStretch();
  RectButtonOK = MakeTextButton(UIText(TUIText::ButtonContinue), kAccent, kWhite);
  RectButtonOK->OnClick = [this] {
    if (FOnButtonClick) FOnButtonClick();
  };
  AddButtonColumn(column)->addWidget(RectButtonOK);
}
