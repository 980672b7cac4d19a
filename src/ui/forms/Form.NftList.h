#pragma once
// The home screen of the NFT feature: the account's NFTs on three tabs —
// created, owned, and on the marketplace with their sale states — each a
// virtualised list of tiles recycled through a pool per tab. Above the tabs
// "Create NFT" and the account address with a copy button; the marketplace
// tab's header holds "Confirm All", which approves every waiting sale. Each
// picture file is asked of the core once in the form's life. A tab waits with
// the loading state for its first list; an empty created or marketplace list
// says so.

#include <QLabel>
#include <QTabWidget>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Frame.NftCreatedItem.h"
#include "Frame.NftDontHave.h"
#include "Frame.NftMarketItem.h"
#include "Frame.NftNavigationBar.h"
#include "Frame.NftOwnedItem.h"
#include "Frame.PageState.h"
#include "Frame.ScrollRecyclerView.h"
#include "Frame.ToolButton.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TNftListForm : public TBaseForm, public INftListForm {
 public:
  // The fixed rows above a tab's tiles: none or one.
  using TStaticList = std::vector<QWidget*>;
  template <class TTile>
  using TNftList = std::vector<TTile*>;

  TNftListForm();

  TNftNavigationBarFrame* NavigationBar;
  QWidget* ActionsLayout;
  TClickRectangle* CreateButton;
  QLabel* CreateLabel;
  TRectangle* AddressLayout;
  QLabel* AddressLabel;
  TToolButton* CopyButton;
  QTabWidget* TabControl;
  QWidget* CreatedTab;
  QWidget* OwnedTab;
  QWidget* MarketTab;
  QLabel* CreatedLabel;
  QLabel* OwnedLabel;
  QLabel* MarketLabel;
  TClickRectangle* ConfirmAllButton;
  QLabel* ConfirmAllLabel;
  TScrollRecyclerViewFrame* CreatedView;
  TScrollRecyclerViewFrame* OwnedView;
  TScrollRecyclerViewFrame* MarketView;
  TListStatesFrame* CreatedStates;
  TListStatesFrame* OwnedStates;
  TListStatesFrame* MarketStates;
  TNftDontHaveFrame* FDontHaveFrame;

  // INftListForm
  void SetAccountAddress(const std::string& address) override;
  void NftOwnedUpdate(const TNftItems& nfts) override;
  void NftCreatedUpdate(const TNftsCreated& nfts) override;
  void NftMarketUpdate(const TNftsMarket& nfts) override;
  void NftUpdated() override {}
  void CreatedItemUpdate(const TNftCreated& nft) override;
  void NftUploaded(int64_t nftID) override;
  void UpdateSymbolImage(const std::string& symbol) override;
  void BeginDownload(int64_t fileID) override;
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override;
  void EndDownload(const Queries::TFileItem& fileItem) override;

  void CreateButtonClick();
  void CopyButtonClick();
  void ConfirmAllButtonClick();
  void TabControlChange();

  // What the tabs hold, for the screen's tests.
  const std::vector<int64_t>& ConfirmationsAll() const { return FConfirmationsAll; }
  const TNftsCreated& CreatedNfts() const { return FCreatedNfts; }
  const TNftItems& OwnedNfts() const { return FOwnedNfts; }
  const TNftsMarket& MarketNfts() const { return FMarketNfts; }
  const TNftList<TNftCreatedItemFrame>& CreatedFrames() const { return FCreatedFrames; }
  const TNftList<TNftOwnedItemFrame>& OwnedFrames() const { return FOwnedFrames; }
  const TNftList<TNftMarketItemFrame>& MarketFrames() const { return FMarketFrames; }
  const std::map<std::string, int64_t>& Files() const { return FFiles; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The tiles of the three pools that are in a list now.
  std::vector<TNftItemFrame*> VisibleTiles() const;
  // The row supply of a tab: its static rows, then its records in tiles.
  template <class TTile, class TRecord>
  void SupplyRow(TNftList<TTile>& pool, const TStaticList& statics, const std::vector<TRecord>& records,
                 int32_t index, TRecyclerViewFrame& view, TRecyclerViewFrame::TRecyclerControl& item,
                 std::function<void(TNftItemFrame*)> open);
  void RequestPicture(TNftItemFrame* tile);
  void ShortenAddress();
  void ActionsLayoutResize();
  void PlaceConfirmAll();
  void FitTabCaptions();

  std::vector<int64_t> FConfirmationsAll;
  TStaticList FCreatedStatic;
  TStaticList FOwnedStatic;
  TStaticList FMarketStatic;
  TNftList<TNftCreatedItemFrame> FCreatedFrames;
  TNftList<TNftOwnedItemFrame> FOwnedFrames;
  TNftList<TNftMarketItemFrame> FMarketFrames;
  // Image name to file ID of every picture asked for, and the file IDs.
  std::map<std::string, int64_t> FFiles;
  std::set<int64_t> FRequestedFiles;
  TNftsCreated FCreatedNfts;
  TNftItems FOwnedNfts;
  TNftsMarket FMarketNfts;
  std::string FAddress;
  qreal FTabCaptionSize = 0;
  // The address's type size before it shrinks to fit.
  int FAddressSize = 0;
};

void RegisterNftListScreen();
