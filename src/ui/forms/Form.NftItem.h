#pragma once
// One NFT item (a copy) the account owns or has on the marketplace: picture,
// name, description, properties, author and royalties and the copy's
// number, with "Send", "Share", "Open", "Delete", "Set available for sale"
// and "Go to marketplace" as the item's permissions allow. The send panel
// slides in over it and the delete question comes up dimmed; the core's
// burn question is answered with the code it gave. "Go to marketplace"
// opens only http and https links. Never recorded in the back history.
// Main thread only.

#include <QLabel>
#include <functional>
#include <memory>

#include "Frame.NftDelete.h"
#include "Frame.NftSend.h"
#include "Frame.PickerView.h"
#include "UI.MessageForms.h"
#include "UI.NftDetail.h"
#include "UI.Screens.h"

class TNftItemForm : public TNftDetailForm, public INftItemForm {
 public:
  TNftItemForm();

  QLabel* PropertiesLabel;
  TClickRectangle* Rectangle1;
  // The pinned bar that holds Rectangle1 and, under it, the line that says
  // how its change went.
  TRectangle* SaleBar;
  QLabel* SaleStatus;
  QLabel* Label1;
  TClickRectangle* RectButtonMarketplace;
  QLabel* lbButtonMarketplace;
  TClickRectangle* RectButtonDeleteNft;
  QLabel* lbButtonDeleteNft;
  TPickerViewFrame* FPickerView;
  // The dialog leaves the form while hidden, so the form owns it here.
  std::unique_ptr<TDialogFrame> FDialogOwner;
  TDialogFrame* FDialog;
  TNftSendFrame* FSendFrame;
  TNftDeleteFrame* FDeleteFrame;
  TNftItem FNft;
  int32_t FBurnConfirmationTargetID = 0;
  // Hands a link to the desktop (OpenURL); tests record it instead.
  std::function<void(const std::string& url)> OnOpenURL;

  // INftItemForm
  void SetNft(const TNftItem& nft) override;
  void Update(const TNftItem& nft) override;
  void ShowNftSend(const TNftItem& nft) override;
  void ShowNftBurn(const TNftItem& nft) override;
  void ShowBurnConfirmation(const std::string& name, int32_t targetID) override;
  void UpdateSymbolImage(const std::string& symbol) override;
  void BeginDownload(int64_t fileID) override { DetailBeginDownload(fileID); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    DetailProcessDownload(fileID, size, position);
  }
  void EndDownload(const Queries::TFileItem& fileItem) override { DetailEndDownload(fileItem); }

  void RectButtonSendNftClick();
  void RectButtonDeleteNftClick();
  void Rectangle1Click();
  void RectButtonMarketplaceClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

void RegisterNftItemScreen();
