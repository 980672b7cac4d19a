#pragma once
// The creation of a platform token: icon, name, ticker, total supply and USD
// price. Every showing starts in create mode (Save issues the token through
// IAppCore.DoCrowdsale); SetICO turns it into edit mode for an existing
// token, where only the price and the icon change (IAppCore.SetIcoDetail).
// Save is busy until a new token's request ends, and the line under it says
// how; an edit closes the screen and toasts tell how it went.
// The icon is a picture of at most 49 kB uploaded unencrypted to the storage;
// while its upload runs neither a new icon nor Save is taken, and an upload
// declined, refused or failed leaves the icon and picture that were before.

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "Frame.ActionsNavigationBar.h"
#include "Queries.Tokens.Types.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.WalletImages.h"

class TZTokensTokenCreateForm : public TBaseForm, public IZTokensTokenCreateForm {
 public:
  // The file-choice kind this form answers to.
  static constexpr int32_t kIconKind = 201;
  // The largest icon in whole kB (a file of 51,200 bytes or more is refused).
  static constexpr int64_t kMaxIconKB = 49;
  // The most pixels an icon may announce: a small file can describe a huge picture.
  static constexpr int64_t kMaxIconPixels = 2048 * 2048;

  TZTokensTokenCreateForm();

  TActionsNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QWidget* ImageLayout;
  TBitmapRectangle* PreviewRectangle;
  // The placeholder while the token has no icon.
  QWidget* EmptyTokenImage;
  TImagePanel* TokenImage;
  TClickRectangle* UploadRectangle;
  QLabel* UploadText;
  QLabel* CryptoNameLabel;
  QLineEdit* CryptoNameEdit;
  QLabel* ShortNameLabel;
  QLineEdit* ShortNameEdit;
  QLabel* TotalSupplyLabel;
  QLineEdit* TotalSupplyEdit;
  QLabel* TokenPriceLabel;
  QLineEdit* TokenPriceEdit;
  TClickRectangle* SaveRectangle;
  QLabel* SaveLabel;
  // How the last token request sent went.
  QLabel* SaveStatus;
  TKeyboardSpacer* BottomLayout;

  Queries::TIco FIco;
  std::string EditSymbol;
  std::string FFileName;
  std::string FFileIdentity;
  bool FUpLoadReady = true;
  // Where the icon's upload stands: its fee asked, then accepted (sent),
  // then registered on the chain under FUploadFileID.
  enum class TIconUpload { None, Asked, Accepted, Registered };
  TIconUpload FIconUpload = TIconUpload::None;
  int32_t FUploadFileID = 0;
  QImage FUploadBitmap;
  // The icon the token gets as things stand (FIco.ImageID) as shown: its
  // picture and, for an uploaded one, its bitmap.
  QWidget* FIconPicture = nullptr;
  QImage FIconBitmap;

  // IZTokensTokenCreateForm
  void SetICO(int64_t icoID) override;
  void UpdateSymbolImage(const std::string& symbol) override;
  void DoSelectFile(const std::string& fileName, int32_t targetID) override;
  void SetFileIdentity(const std::string& fileIdentity, int64_t fileID) override;
  void EndUpload(int64_t fileID, bool success, const std::string& reason) override;
  void DoAddUploadFile(const std::string& fileIdentity) override;
  // The end of a wait (IUI.WaitCancel) while the icon's fee is asked ends
  // that upload, as one whose fee was declined or refused reports no end of
  // its own; once sent, only the upload's own end releases Save.
  void ShowWait(bool wait) override;

  void FormShow();
  void UploadRectangleClick();
  void SaveRectangleClick();

 private:
  bool IsActive() const;
  void ShowPicture(QWidget* shown);
  // The upload given up: the icon, its picture and Save as they were before it.
  void DropUpload();
  // The balances cover the icon's storage fee (and in create mode the creation fee).
  bool IconFundsSuffice(int64_t fileSize) const;
  // The supply, the price: the field gets the focus and the text NotValidValue is raised
  // when the text breaks its rule.
  int64_t ReadSupply() const;
  long double ReadPrice() const;
  std::string ReadText(QLineEdit* edit) const;
};

void RegisterZTokensTokenCreateScreen();
