/*
 * Shows one NFT item the account holds, with sending, burning, putting up for sale and a
 * marketplace link. SetNft keeps the record in FNft, and its flags decide which actions show or
 * are enabled; the click handlers act on that stored record. Sending goes through the UI layer to
 * a panel in FPickerView. Burning makes a round trip: the core is asked first,
 * ShowBurnConfirmation then opens the dialog, and its answer goes back under the target ID kept in
 * FBurnConfirmationTargetID.
 */
#include "Form.NftItem.h"

#include <QBoxLayout>
#include <QCloseEvent>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.PinnedAction.h"
#include "UI.PlatformServices.h"
#include "UI.SendingButton.h"

namespace {

constexpr char kNftItemLogTag[] = "nft";

}  // namespace

TNftItemForm::TNftItemForm() {
  // The default way to open a link; RectButtonMarketplaceClick calls whatever handler is set here
  // at that time.
  OnOpenURL = [](const std::string& url) { OpenLinkOrSay(url); };
  lbButtonSendNft->setText(UIText(TUIText::ButtonSend));
  RectButtonSendNft->OnClick = [this] { GuardedCall([this] { RectButtonSendNftClick(); }); };
  PropertiesLabel = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  PropertiesLabel->setWordWrap(true);
  FRows->insertWidget(FRows->indexOf(lbDescription) + 1, PropertiesLabel);
  // Taken after PropertiesLabel went in, because an insert above RectButtons moves its index. The
  // loop below counts on from here: with RectButtons at 7, the marketplace button lands at 8 and
  // the delete button at 9.
  int at = FRows->indexOf(RectButtons) + 1;
  Rectangle1 = new TClickRectangle;
  Label1 = SetUpTextButton(Rectangle1, UIText(TUIText::SetAvailableForSale), kAccent, kWhite);
  Rectangle1->OnClick = [this] { GuardedCall([this] { Rectangle1Click(); }); };
  RectButtonMarketplace = new TClickRectangle;
  lbButtonMarketplace =
      SetUpTextButton(RectButtonMarketplace, UIText(TUIText::GoToMarketplace), kAccent, kWhite);
  RectButtonMarketplace->OnClick = [this] { GuardedCall([this] { RectButtonMarketplaceClick(); }); };
  RectButtonDeleteNft = new TClickRectangle;
  lbButtonDeleteNft =
      SetUpTextButton(RectButtonDeleteNft, UIText(TUIText::ButtonDelete), kLightPanel, kAccent);
  RectButtonDeleteNft->OnClick = [this] { GuardedCall([this] { RectButtonDeleteNftClick(); }); };
  for (QWidget* button :
       {static_cast<QWidget*>(RectButtonMarketplace), static_cast<QWidget*>(RectButtonDeleteNft)})
    FRows->insertWidget(at++, button);
  // Putting the item up for sale is the screen's main action: pinned under
  // the scrolling details, shown only while the item can be put up.
  // The line under it tells that the change went and how it ended.
  SaleStatus = MakeSendingStatus();
  // The cast is unchecked, so the form's own layout must stay a QBoxLayout.
  SaleBar = PinActions(static_cast<QBoxLayout*>(layout()), Rectangle1, SaleStatus, true);
  // Each action shows once the item's record allows it (SetNft): before
  // one came, none but Send and Share.
  for (QWidget* action : {static_cast<QWidget*>(SaleBar), static_cast<QWidget*>(RectButtonMarketplace),
                          static_cast<QWidget*>(RectButtonDeleteNft)})
    action->hide();

  FPickerView = new TPickerViewFrame(this);
  FPickerView->hide();
  // Made here and not on first use, so the methods below use the send panel without a null check.
  FSendFrame = new TNftSendFrame(FPickerView);
  FSendFrame->hide();
  FSendFrame->FOnSendClick = [this] {
    // A send closes the panel and also leaves the form, while FOnCloseClick only closes the panel
    // and keeps the item on show.
    FPickerView->Close();
    UI().Backward();
  };
  FSendFrame->FOnCloseClick = [this] { FPickerView->Close(); };
  FDialogOwner = std::make_unique<TDialogFrame>(this);
  FDialog = FDialogOwner.get();
  FDialog->hide();
  FDeleteFrame = new TNftDeleteFrame(FDialog);
  FDeleteFrame->hide();
  FDeleteFrame->FOnDeleteClick = [this] {
    GuardedCall([this] {
      FDialog->Hide();
      // The form goes back as the burn goes: the toasts tell how it went.
      SendAnnounced([this] { AppCore().ConfirmResult(true, FBurnConfirmationTargetID); });
      UI().Backward();
    });
  };
  FDeleteFrame->FOnCancelClick = [this] {
    GuardedCall([this] {
      FDialog->Hide();
      // A refusal is answered too, with the same target ID as a consent, so the core hears of
      // either choice; the form stays open.
      AppCore().ConfirmResult(false, FBurnConfirmationTargetID);
    });
  };
  OnVirtualKeyboard(this, [this](bool shown, int height) {
    if (FPickerView->IsShowFrame(FSendFrame)) FSendFrame->DoVirtualKeyboard(shown, height);
  });
}

void TNftItemForm::SetNft(const TNftItem& nft) {
  // What was sent for the item shown before is not this one's.
  if (nft.ItemID != FNft.ItemID) ReleaseSending(Rectangle1, SaleStatus);
  // Replaced only after the comparison above, which needs the old ID. A new record of the same
  // item keeps the sale button's sending state; going from item 5 to item 6 releases it.
  FNft = nft;
  ShowDetail(NftDetailView(nft, NftCopiesText(TUIText::CopyNoun, nft.ItemNumber, nft.TotalSupply)));
  PropertiesLabel->setText(QString::fromStdString(nft.Properties));
  PropertiesLabel->setVisible(!nft.Properties.empty());
  RectButtonSendNft->setEnabled(nft.CanSend);
  RectButtonDeleteNft->setVisible(nft.CanDelete);
  Rectangle1->setVisible(nft.CanAvailable);
  // The bar is hidden along with its button, so an item that can't be put up leaves no empty strip
  // under the details.
  SaleBar->setVisible(nft.CanAvailable);
  RectButtonMarketplace->setVisible(nft.CanGoToMarketplace);
  // An item may be allowed on the marketplace while its link is still empty: the button then shows
  // but can't be pressed.
  RectButtonMarketplace->setEnabled(!nft.MarketRef.empty());
  Restack();
}

void TNftItemForm::Update(const TNftItem& nft) {
  // Only the item on show is refreshed; a record of another item would otherwise replace it under
  // the user's hands.
  if (nft.ItemID == FNft.ItemID) SetNft(nft);
}

void TNftItemForm::ShowNftSend(const TNftItem& nft) {
  FSendFrame->SetNft(nft);
  FPickerView->ShowFrame(this, FSendFrame, true);
}

// Asks the core and shows nothing yet; the dialog opens in ShowBurnConfirmation.
void TNftItemForm::ShowNftBurn(const TNftItem& nft) { AppCore().DoNftBurn(nft.ItemID); }

void TNftItemForm::ShowBurnConfirmation(const std::string& name, int32_t targetID) {
  // Stored before the dialog opens, since both of its buttons answer with this ID. Only the latest
  // one is kept.
  FBurnConfirmationTargetID = targetID;
  FDialog->ShowFrame(FDeleteFrame, this);
}

void TNftItemForm::UpdateSymbolImage(const std::string& symbol) {
  DetailSymbolImage(symbol);
  FSendFrame->UpdateSymbolImage(symbol);
}

void TNftItemForm::RectButtonSendNftClick() { UI().ShowNftSend(FNft); }

void TNftItemForm::RectButtonDeleteNftClick() { UI().ShowNftBurn(FNft); }

void TNftItemForm::Rectangle1Click() {
  // The item ID is read from FNft when the lambda runs, not copied at the click.
  SendFromButton(Rectangle1, SaleStatus, [this] { AppCore().NftSetAvailable(FNft.ItemID, true); });
}

void TNftItemForm::RectButtonMarketplaceClick() {
  // A link from the chain opens only as a web page; any other says so.
  if (!IsWebLink(FNft.MarketRef)) {
    // The log says that a link was refused but leaves out the link itself.
    WriteLog(kNftItemLogTag, "marketplace link ignored: not http or https");
    return SayLinkHasNoAddress();
  }
  if (OnOpenURL) OnOpenURL(FNft.MarketRef);
}

void TNftItemForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  // Takes a send panel left open down with the form, so it isn't still up at the next showing.
  FPickerView->Close();
  TNftDetailForm::closeEvent(event);
}

void RegisterNftItemScreen() {
  RegisterScreen(TScreenSlot::NftItem, [] { return new TNftItemForm; });
}
