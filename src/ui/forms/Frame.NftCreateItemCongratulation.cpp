/*
 * Builds the page that confirms new copies and fills it from the list of items made. SetNfts
 * writes each item's texts over the one before, then draws the picture once at the end. The
 * FSymbolName it leaves behind is what UpdateSymbolImage compares with, so news of other pictures
 * causes no redraw here.
 */
#include "Frame.NftCreateItemCongratulation.h"

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"

namespace {

constexpr int kCongratulationPictureSide = 240;

}  // namespace

TNftCreateItemCongratulationFrame::TNftCreateItemCongratulationFrame(QWidget* parent)
    : TNftPanelFrame(parent) {
  ClosedBar->ActionNameLabel->setText(UIText(TUIText::CreateNFT));
  BarFrame = new TNftItemBarFrame;
  FRows->addWidget(MakeNftPicture(PreviewFrame, BarFrame, kCongratulationPictureSide));
  CongratulationsLabel = AddTextLabel(FRows, TUIText::Congratulations, kTypeHeadline, kHeadline);
  SetTextWeightMedium(CongratulationsLabel);
  CreatedLabel = AddTextLabel(FRows, TUIText::TokenCreated, kTypeBody, kSecondary);
  for (QLabel* label : {CongratulationsLabel, CreatedLabel}) label->setAlignment(Qt::AlignHCenter);
  ContinueButton = new TClickRectangle;
  ContinueLabel = SetUpTextButton(ContinueButton, UIText(TUIText::ButtonContinue), kAccent, kWhite);
  SetWidgetFontSize(ContinueLabel, kTypeTitle);
  FRows->addWidget(ContinueButton);
  EndRows();
}

void TNftCreateItemCongratulationFrame::SetNfts(const TNftItems& items) {
  for (const TNftItem& item : items) {
    FSymbolName = NftSymbolName(item.NftID);
    // The badge shows for a supply of 2 or more; for a single item its text is still set, but
    // stays hidden.
    BarFrame->CopiesRectangle->setVisible(item.TotalSupply > 1);
    BarFrame->CopiesLabel->setText(
        QString::fromStdString(NftCopiesText(TUIText::CopyNoun, item.ItemNumber, item.TotalSupply)));
    ClosedBar->ActionNameLabel->setText(QString::fromStdString(item.Name));
    // Item number 3 goes into the sentence as "#3".
    CreatedLabel->setText(
        QString::fromStdString(FormatUIText(TUIText::CopyCreated, {"#" + std::to_string(item.ItemNumber)})));
    PreviewFrame->SetFileName(item.DataFileName);
  }
  // This stands outside the loop: an empty list arrives with FSymbolName unchanged, so the former
  // picture's name is set again.
  PreviewFrame->SetImageName(FSymbolName);
  PreviewFrame->Update();
}

void TNftCreateItemCongratulationFrame::UpdateSymbolImage(const std::string& name) {
  if (name == FSymbolName) PreviewFrame->Update();
}
