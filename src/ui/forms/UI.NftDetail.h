#pragma once
// What the two NFT detail screens (a created NFT, an owned item) share: the
// picture with its open bar, name and description, the two main buttons,
// the author's and the network's royalties and the resale notice; and the
// "Open" and "Share" downloads. Open and share each wait for one file of the
// shown NFT; showing another NFT drops both, cancelling a pending open's
// download. A fetched file is copied into the program's own folder
// (UI.NftFiles) and handed to the system viewer. Main thread only.

#include <QLabel>
#include <QVBoxLayout>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Frame.ClosedBar.h"
#include "Frame.NftItemOpenBar.h"
#include "Frame.NftNavigationBar.h"
#include "Frame.NftPreview.h"
#include "Lib.SerialWorker.h"
#include "Lib.UIText.h"
#include "Nft.Types.h"
#include "Queries.Storage.Types.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TKeyboardSpacer;
class TNftItemBarFrame;

// What the detail shows of either record.
struct TNftDetailView {
  int64_t NftID = 0;
  std::string Name;
  std::string Description;
  std::string DataFileName;
  // The storage file of its picture; 0 when it has none.
  int64_t ImageFileID = 0;
  long double AuthorRoyalty = 0;
  int64_t AuthorID = 0;
  uint64_t TotalSupply = 0;
  // The copies badge's text, shown when TotalSupply > 1.
  std::string CopiesText;
  int64_t OpenFileID = 0;
  std::string OpenFileName;
  int64_t ShareFileID = 0;
  std::string ShareFileName;
  bool CanOpen = false;
  bool CanShare = false;
};

template <class TRecord>
TNftDetailView NftDetailView(const TRecord& nft, std::string copiesText) {
  TNftDetailView view;
  view.NftID = nft.NftID;
  view.Name = nft.Name;
  view.Description = nft.Description;
  view.DataFileName = nft.DataFileName;
  view.ImageFileID = nft.ImageFileID;
  view.AuthorRoyalty = nft.AuthorRoyalty;
  view.AuthorID = nft.AuthorID;
  view.TotalSupply = nft.TotalSupply;
  view.CopiesText = std::move(copiesText);
  view.OpenFileID = nft.OpenFileID;
  view.OpenFileName = nft.OpenFileName;
  view.ShareFileID = nft.ShareFileID;
  view.ShareFileName = nft.ShareFileName;
  view.CanOpen = nft.CanOpen;
  view.CanShare = nft.CanShare;
  return view;
}

// The picture's name of an NFT: "$NFT_" and its ID.
std::string NftSymbolName(int64_t nftID);
// The copies badge: text `textNumber`, a blank, `number`, "/", `total`.
std::string NftCopiesText(TUIText textNumber, uint64_t number, uint64_t total);
// The text RoyaltiesPercent with the royalty in its shortest decimal form, or the text NoRoyalties for 0.
std::string NftRoyaltyText(long double royalty);

// A square of `side` holding a new picture (in `preview`) with `bar`, when
// given, over its lower edge.
QWidget* MakeNftPicture(TNftPreviewFrame*& preview, QWidget* bar, int side);

// The base of the panels a detail screen slides in (send, copies,
// congratulation): a title bar, a scroll box of rows and, at their end, room
// for the virtual keyboard, which keeps the focused field in view.
class TNftPanelFrame : public TBaseFrame {
 public:
  // The keyboard's room when it is hidden.
  static constexpr int kKeyboardRest = 10;
  explicit TNftPanelFrame(QWidget* parent = nullptr);

  TClosedBarFrame* ClosedBar;
  TScrollBox* VertScrollBox;
  TKeyboardSpacer* KeyboardLayout;

  // The keyboard shown with `height`, or hidden.
  void DoVirtualKeyboard(bool shown, int height);
  void ShowKeyboardAnimationFinish();

 protected:
  // The column of the scroll box; EndRows puts the keyboard's room after
  // what the panel added.
  QVBoxLayout* FRows;
  void EndRows();
};

class TNftDetailForm : public TBaseForm {
 public:
  TNftDetailForm();

  TNftNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QWidget* PreviewLayout;
  TNftPreviewFrame* PreviewFrame;
  TNftItemOpenBarFrame* OpenBarFrame;
  QLabel* NameLabel;
  QLabel* lbDescription;
  QWidget* RectButtons;
  TClickRectangle* RectButtonSendNft;
  QLabel* lbButtonSendNft;
  TClickRectangle* RectButtonShare;
  QLabel* lbButtonShare;
  TRectangle* RectTokenOwner;
  QWidget* LayAuthor;
  TImagePanel* imgWallet;
  QLabel* lbAuthorText;
  QLabel* lbAuthor;
  QLabel* lbAuthorRoyalty;
  QWidget* LayBlockchain;
  TImagePanel* imgBlockchain;
  QLabel* lbBlockchainText;
  QLabel* lbBlockchain;
  QLabel* lbBlockchainRoyalty;
  TRectangle* RectPriceForMegabyte;
  QLabel* lbPriceForMegabyteText;

  // The files waited for; 0 when none.
  int64_t FOpenFileID = 0;
  int64_t FShareFileID = 0;
  std::string FSymbolName;
  // The copies of opened and shared files; ShowDetail starts a new run, and
  // the copies of an earlier one are not shown. The copier ends with the form,
  // before the form's object does.
  uint64_t FCopyRun = 0;
  std::unique_ptr<TSerialWorker> FCopier;

  void OpenButtonClick();
  void RectButtonShareClick();

 protected:
  // The column of the scroll box, for the controls a screen adds.
  QVBoxLayout* FRows;
  // Drops the waits, then shows what both screens show of `view`.
  void ShowDetail(const TNftDetailView& view);
  // The controls keep their order after some were hidden or shown.
  void Restack();
  void DetailSymbolImage(const std::string& name);
  void DetailBeginDownload(int64_t fileID);
  void DetailProcessDownload(int64_t fileID, int64_t total, int64_t done);
  // The downloaded file is copied on a worker, the open bar's wait shown
  // meanwhile; the copy is shown unless another NFT was shown since.
  void DetailEndDownload(const Queries::TFileItem& item);

 private:
  TNftDetailView FView;
};
