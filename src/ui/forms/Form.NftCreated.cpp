/*
 * Shows one created NFT and lets the user make further copies of it. SetNft stores the record in
 * FNft and fills the inherited detail view; Update passes through it only for the NFT on show. The
 * button opens no panel itself: it hands FNft to the UI layer, and the copies panel slides in when
 * ShowCreateItem is called. That panel and the congratulation share one picker, FPickerView.
 */
#include "Form.NftCreated.h"

#include <QCloseEvent>

#include "Lib.MainLoop.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TNftCreatedForm::TNftCreatedForm() {
  lbButtonSendNft->setText(UIText(TUIText::CreateCopy));
  RectButtonSendNft->OnClick = [this] { GuardedCall([this] { RectButtonSendNftClick(); }); };
  FPickerView = new TPickerViewFrame(this);
  FPickerView->hide();
  OnVirtualKeyboard(this, [this](bool shown, int height) {
    // The keyboard can appear before the copies panel was ever made, hence the null check; its
    // height matters to the panel only while the picker shows it.
    if (FCreateItemFrame != nullptr && FPickerView->IsShowFrame(FCreateItemFrame))
      FCreateItemFrame->DoVirtualKeyboard(shown, height);
  });
}

void TNftCreatedForm::SetNft(const TNftCreated& nft) {
  FNft = nft;
  ShowDetail(NftDetailView(nft, NftCopiesText(TUIText::Copies, nft.CurrentNumber, nft.TotalSupply)));
  RectButtonSendNft->setEnabled(nft.CanCreateItem);
  Restack();
}

void TNftCreatedForm::Update(const TNftCreated& nft) {
  // A record for another NFT is dropped: with NFT 7 on show, an update for 8 changes nothing.
  if (nft.NftID == FNft.NftID) SetNft(nft);
}

void TNftCreatedForm::ShowCreateItem(const TNftCreated& nft) {
  if (FCreateItemFrame == nullptr) {
    FCreateItemFrame = new TNftCreateItemFrame(FPickerView);
    FCreateItemFrame->hide();
    FCreateItemFrame->FOnCreateItem = [this] { FPickerView->Close(); };
    FCreateItemFrame->CancelButton->OnClick = [this] { FPickerView->Close(); };
    FCreateItemFrame->ClosedBar->BackButton->OnClick = [this] { FPickerView->Close(); };
  }
  FCreateItemFrame->SetNft(nft);
  FPickerView->ShowFrame(this, FCreateItemFrame, true);
}

void TNftCreatedForm::ShowCongratulation(const TNftItems& nfts) {
  if (FCongratulationFrame == nullptr) {
    FCongratulationFrame = new TNftCreateItemCongratulationFrame(FPickerView);
    FCongratulationFrame->hide();
    FCongratulationFrame->ContinueButton->OnClick = [this] { FPickerView->Close(); };
    FCongratulationFrame->ClosedBar->BackButton->OnClick = [this] { FPickerView->Close(); };
  }
  FCongratulationFrame->SetNfts(nfts);
  // After the event that brought the copies has been handled.
  QPointer<TNftCreatedForm> self(this);
  // The form may be destroyed before the queued call runs; the QPointer is then null and the call
  // does nothing.
  ForceQueue([self] {
    if (self) self->FPickerView->ShowFrame(self, self->FCongratulationFrame, true);
  });
}

void TNftCreatedForm::UpdateSymbolImage(const std::string& symbol) {
  DetailSymbolImage(symbol);
  // Until ShowCreateItem has run once there is no panel to pass the picture to.
  if (FCreateItemFrame != nullptr) FCreateItemFrame->UpdateSymbolImage(symbol);
}

void TNftCreatedForm::RectButtonSendNftClick() { UI().ShowNftForgeItem(FNft); }

void TNftCreatedForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  TNftDetailForm::closeEvent(event);
}

void RegisterNftCreatedScreen() {
  RegisterScreen(TScreenSlot::NftCreated, [] { return new TNftCreatedForm; });
}
