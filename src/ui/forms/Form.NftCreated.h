#pragma once
// One NFT the account created: its picture, name, description, author and
// royalties and the copies made so far, with "Create copy", "Share" and
// "Open". The copies panel and the congratulation for new copies slide in
// over it. Never recorded in the back history. Main thread only.

#include "Frame.NftCreateItem.h"
#include "Frame.NftCreateItemCongratulation.h"
#include "Frame.PickerView.h"
#include "UI.NftDetail.h"
#include "UI.Screens.h"

class TNftCreatedForm : public TNftDetailForm, public INftCreatedForm {
 public:
  TNftCreatedForm();

  TPickerViewFrame* FPickerView;
  // Made on first use; their owner is the panel.
  TNftCreateItemFrame* FCreateItemFrame = nullptr;
  TNftCreateItemCongratulationFrame* FCongratulationFrame = nullptr;
  TNftCreated FNft;

  // INftCreatedForm
  void SetNft(const TNftCreated& nft) override;
  void Update(const TNftCreated& nft) override;
  void ShowCreateItem(const TNftCreated& nft) override;
  void ShowCongratulation(const TNftItems& nfts) override;
  void UpdateSymbolImage(const std::string& symbol) override;
  void BeginDownload(int64_t fileID) override { DetailBeginDownload(fileID); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    DetailProcessDownload(fileID, size, position);
  }
  void EndDownload(const Queries::TFileItem& fileItem) override { DetailEndDownload(fileItem); }

  void RectButtonSendNftClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

void RegisterNftCreatedScreen();
