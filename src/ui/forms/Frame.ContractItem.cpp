#include "Frame.ContractItem.h"

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

TContractItemFrame::TContractItemFrame(QWidget* parent) : TProductItemFrame(parent) {
  Background->FillColor = 0;
  SetLabelColor(lblTitleAsset, kHeadline);
  Line->FillColor = kStakingStroke;
  imgSymbol->StyleLookup = "acc_logo_0";
}

void TContractItemFrame::SetContract(const Queries::TContract& contract) {
  Contract = contract;
  // A URI has no blank to wrap at; a long one makes the row taller.
  SetContent(QString::fromStdString(contract.Name), BreakAnywhere(contract.URI));
}

void TContractItemFrame::SetCorners(uint8_t corners) {
  Background->Corners = corners;
  Background->update();
}
