#pragma once
// The creation of an NFT, single (supply 1) or a collection of copies: one
// scrolling page with the data file, an optional cover and promo, title,
// description, royalty, the collection's supply and parameters, co-authors
// and the marketplace flag. Create hands every value to IAppCore.DoNftForge;
// the core answers with the fee panel (code 95), the not-enough-funds dialog
// (code 97), the forging overlay and, once the NFT is on chain, the
// congratulation, whose Continue goes back. A wait the core gives up
// (IUI.WaitCancel) hides the overlay and keeps the page. Every showing clears
// the chosen files and keeps the texts and switches. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <string>

#include "Frame.Execute.h"
#include "Frame.NftCoautors.h"
#include "Frame.NftCommissions.h"
#include "Frame.NftCreateCongratulation.h"
#include "Frame.NftGetAsset.h"
#include "Frame.NftNavigationBar.h"
#include "Frame.NftUpload.h"
#include "Frame.NftValues.h"
#include "Frame.PickerView.h"
#include "Frame.ShapeSwitch.h"
#include "Frame.StorageFileActions.h"
#include "Frame.StorageFilesList.h"
#include "UI.AccountFields.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.MessageForms.h"
#include "UI.Screens.h"
#include "UI.ValueAnimation.h"

// A section that a switch opens: its content at the top of a container whose
// height animates between 0 and the content's height (0.2 s). The content is
// hidden while the section is closed.
class TNftSection : public QWidget {
 public:
  static constexpr double kDuration = 0.2;
  // `follow`: a content that changes its height while open is followed by a
  // new animation (the lists); otherwise the height is taken at once.
  TNftSection(QWidget* content, bool follow);

  QWidget* Content;
  TValueAnimation Animation;
  bool IsOpen() const { return FOpen; }
  // Opens or closes, animated from the current height.
  void SetOpen(bool open);
  // Closed at once, without animation.
  void CloseNow();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AnimateTo(int height);
  bool FOpen = false;
  bool FFollow;
};

class TNftCreateForm : public TBaseForm, public INftCreateForm {
 public:
  // The file-choice kinds of the three files.
  static constexpr int32_t kDataKind = 100;
  static constexpr int32_t kPromoKind = 101;
  static constexpr int32_t kCoverKind = 102;
  // The largest files, in KiB.
  static constexpr int64_t kDataLimitKb = 204800;
  static constexpr int64_t kPromoLimitKb = 20480;
  static constexpr int64_t kCoverLimitKb = 5120;
  // The spacer under the page and the focused control's margins above it.
  static constexpr int kKeyboardGap = 30;
  // The folder of the program's data that holds a promo picture made from
  // the data file's preview, and the picture's name there.
  static constexpr char kPromoFolder[] = "nft";
  static constexpr char kPromoFileName[] = "promo.png";

  TNftCreateForm();

  TNftNavigationBarFrame* NavigationBar;
  TScrollBox* ScrollContent;
  QLabel* TitleLabel;
  QWidget* CostLayout;
  QLabel* CostLabel;
  QLabel* UploadFileLabel;
  TNftUploadFrame* DataUploadFrame;
  QWidget* AddCoverLayout;
  TShapeSwitchFrame* AddCoverSwitch;
  QLabel* AddCoverLabel;
  QLabel* AddCoverHintLabel;
  TNftSection* UploadCoverLayout;
  QLabel* UploadCoverLabel;
  TNftUploadFrame* CoverUploadFrame;
  QWidget* AddPromoLayout;
  TShapeSwitchFrame* AddPromoSwitch;
  QLabel* AddPromoLabel;
  QLabel* AddPromoHintLabel;
  TNftSection* UploadPromoLayout;
  QLabel* UploadPromoLabel;
  TNftUploadFrame* PromoUploadFrame;
  QLabel* NameLabel;
  QLineEdit* NameEdit;
  QLabel* DescriptionLabel;
  QLineEdit* DescriptionEdit;
  QLabel* RoyaltyLabel;
  QLineEdit* RoyaltyEdit;
  QLabel* RoyaltyPromptLabel;
  QLabel* RoyaltyPercentLabel;
  QLabel* BlockchainRoyaltyLabel;
  QLabel* SupplyLabel;
  QLineEdit* SupplyEdit;
  QWidget* AddValuesLayout;
  TShapeSwitchFrame* AddValuesSwitch;
  QLabel* AddValuesLabel;
  QLabel* AddValuesHintLabel;
  TNftSection* ValuesContentLayout;
  TNftValuesFrame* ValuesList;
  QWidget* AddCoauthorsLayout;
  TShapeSwitchFrame* AddCoautorsSwitch;
  QLabel* AddCoauthorsLabel;
  QLabel* AddCoauthorsHintLabel;
  TNftSection* CoautorsContentLayout;
  TNftCoautorsFrame* CoautorsList;
  QWidget* AvailableSaleLayout;
  QLabel* AvailableSaleLabel;
  TShapeSwitchFrame* AvailableSwitch;
  TClickRectangle* CreateButton;
  QLabel* CreateLabel;
  TKeyboardSpacer* KeyboardLayout;

  bool FIsSingle = true;
  std::string FAccountAddress;
  int32_t FConfirmationTargetID = 0;
  int32_t FConfirmationGetAssetTargetID = 0;
  int32_t FSelectTarget = 0;
  TPickerViewFrame* FPickerView;
  TExecuteFrame* FExecuteFrame;
  // The dialog leaves the form while hidden, so the form owns it here.
  std::unique_ptr<TDialogFrame> FDialogOwner;
  TDialogFrame* FDialog;
  TStorageFilesListFrame* FStorageFilesFrame = nullptr;
  TNftCommissionsFrame* FCommissionsFrame = nullptr;
  TNftCreateCongratulationFrame* FCongratulationFrame = nullptr;
  TNftGetAssetFrame* FNftGetAssetFrame = nullptr;
  TStorageFileActionsFrame* FFileTypeFrame = nullptr;

  // INftCreateForm
  void SetSingleType() override;
  void SetMultipleType() override;
  void SetNetwork(const std::string& networkName) override;
  // Another account's address (none after a log-out) empties the entries: no
  // title, royalty or co-author of the account before is created for it.
  void SetAccountAddress(const std::string& address) override;
  // The account's balance of `symbol`, fed from the account state: the
  // commission token's is what the creation can pay.
  void SetWallet(const std::string& symbol, long double amount);
  void DoSelectFile(const std::string& fileName, int32_t targetID) override;
  void BeginDownload(int64_t fileID) override;
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override;
  void EndDownload(const Queries::TFileItem& fileItem) override;
  void UpdateSymbolImage(const std::string& symbol) override;
  void ShowForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                             long double commissionDataFile, int32_t targetID) override;
  void ShowGetAssetConfirmation(const std::string& commissionSymbol, long double commission,
                                int32_t targetID) override;
  void ShowForging() override;
  void ShowCongratulation() override;
  // The end of a wait: false hides the forging overlay, the page kept.
  void ShowWait(bool wait) override;

  void FormShow();
  void FormClose();
  void CreateButtonClick();
  // The buttons of the upload frame of `kind`.
  void RectButtonUploadNewFileClick(int32_t kind);
  void lbChooseInStorageClick(int32_t kind);
  // Where a promo picture made from the data file's preview is written.
  static std::string PromoPicturePath();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The constructor's parts, top to bottom: the title, the cost and the file
  // uploads; the entries and their sections; the pinned Create button and the
  // keyboard's room under the rows.
  void BuildHeader(QVBoxLayout* rows);
  void BuildBody(QVBoxLayout* rows);
  void BuildFooter(QVBoxLayout* column, QVBoxLayout* rows);
  // Empties the typed entries and the lists of co-authors and values.
  void ClearEntries();
  // The upload frame of a file-choice kind; nullptr for any other kind.
  TNftUploadFrame* UploadFrameOf(int32_t kind) const;
  void ApplyTypeLayout();
  // Gives the page the height its rows take now: rows that change their
  // height before the form was first laid out are otherwise not followed.
  void FitPage();
  void ChooseLocalFile(int32_t kind);
  void BackAction();
  // Writes the preview as PNG where PromoPicturePath says; returns that path.
  static std::string SavePromoPicture(const QImage& preview);

  // Feeds SetWallet from the account state.
  TAccountSubscription FBalances;
};

void RegisterNftCreateScreen();
