#include "UI.NftDetail.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.FormatString.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FormHost.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.NftFiles.h"

namespace {

// Copies of opened and shared files that may wait for the copier.
constexpr size_t kWaitingCopies = 4;

constexpr int kPreviewSide = TBaseForm::kWidth - 2 * kScreenMargin;
constexpr int kLogoSide = 32;
// The badge bar's height over a picture: its row and margins.
constexpr int kBarRoom = 48;
constexpr qreal kPairButtonFont = 16;
// The network's share of every resale, as the screens show it.
constexpr char kNetworkRoyalty[] = "1";

// One block of the owner card: the logo, the role, the name and the royalty.
QWidget* MakeOwnerBlock(const char* logo, TUIText roleText, TImagePanel*& image, QLabel*& role, QLabel*& name,
                        QLabel*& royalty) {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  image = new TImagePanel(nullptr, logo);
  image->setFixedSize(kLogoSide, kLogoSide);
  column->addWidget(image);
  role = AddTextLabel(column, roleText, kTypeCaption, kSecondary);
  name = MakeLabel(nullptr, {}, kTypeSmall, kHeadline);
  name->setWordWrap(true);
  column->addWidget(name);
  royalty = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  royalty->setWordWrap(true);
  column->addWidget(royalty);
  column->addStretch(1);
  return block;
}

}  // namespace

std::string NftSymbolName(int64_t nftID) { return "$NFT_" + std::to_string(nftID); }

std::string NftCopiesText(TUIText textNumber, uint64_t number, uint64_t total) {
  return GetUIText(textNumber) + " " + std::to_string(number) + "/" + std::to_string(total);
}

std::string NftRoyaltyText(long double royalty) {
  if (royalty == 0) return GetUIText(TUIText::NoRoyalties);
  std::string text = FloatToStrGeneral(royalty);
  for (char& c : text) {
    if (c == '.') c = LocaleDecimalSeparator();
  }
  return FormatUIText(TUIText::RoyaltiesPercent, {text});
}

QWidget* MakeNftPicture(TNftPreviewFrame*& preview, QWidget* bar, int side) {
  auto* square = new QWidget;
  square->setFixedHeight(side);
  auto* stack = new QGridLayout(square);
  stack->setContentsMargins(0, 0, 0, 0);
  preview = new TNftPreviewFrame;
  stack->addWidget(preview, 0, 0);
  if (bar == nullptr) return square;
  // The file's name stays clear of the bar.
  preview->SetFileBottomMargin(kBarRoom);
  stack->addWidget(bar, 0, 0, Qt::AlignBottom);
  return square;
}

TNftPanelFrame::TNftPanelFrame(QWidget* parent) : TBaseFrame(parent) {
  setAutoFillBackground(true);
  SetWindowColor(this, kWhite);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  ClosedBar = new TClosedBarFrame;
  column->addWidget(ClosedBar);
  VertScrollBox =
      AddControlledScrollBox(this, column, FRows, TPageScroll::Clear, {kScreenMargin, 10, kScreenMargin, 0});
  KeyboardLayout = new TKeyboardSpacer(kKeyboardRest);
  KeyboardLayout->Animation.OnFinish = [this] { ShowKeyboardAnimationFinish(); };
}

void TNftPanelFrame::EndRows() {
  FRows->addWidget(KeyboardLayout);
  FRows->addStretch(1);
}

void TNftPanelFrame::DoVirtualKeyboard(bool shown, int height) {
  KeyboardLayout->AnimateTo(shown ? height : kKeyboardRest);
}

void TNftPanelFrame::ShowKeyboardAnimationFinish() {
  if (dynamic_cast<TForm*>(FormOf(this)) == nullptr) return;
  ScrollIntoView(FormOf(this)->focusWidget(), VertScrollBox,
                 QMarginsF(0, 40, 0, KeyboardLayout->height() + 40), true);
}

TNftDetailForm::TNftDetailForm() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);
  NavigationBar = new TNftNavigationBarFrame;
  NavigationBar->setFixedHeight(TNavigationBarFrame::kHeight);
  column->addWidget(NavigationBar);
  VertScrollBox = AddControlledScrollBox(this, column, FRows, TPageScroll::Clear,
                                         {kScreenMargin, 0, kScreenMargin, kScreenMargin});
  // Scrolled by touch and wheel as on a phone; the picture's bar keeps the
  // whole width.
  VertScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // What stands at the pinned action is read whole or scrolled to.
  VertScrollBox->SetEndOnWholeRow(true);

  OpenBarFrame = new TNftItemOpenBarFrame;
  PreviewLayout = MakeNftPicture(PreviewFrame, OpenBarFrame, kPreviewSide);
  OpenBarFrame->FOnOpenClick = [this] { GuardedCall([this] { OpenButtonClick(); }); };
  FRows->addWidget(PreviewLayout);

  NameLabel = MakeLabel(nullptr, {}, kTypeHeadline, kHeadline);
  NameLabel->setWordWrap(true);
  SetTextWeightMedium(NameLabel);
  FRows->addWidget(NameLabel);
  lbDescription = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  lbDescription->setWordWrap(true);
  FRows->addWidget(lbDescription);

  RectButtons = new QWidget;
  auto* pair = new QHBoxLayout(RectButtons);
  pair->setContentsMargins(0, 0, 0, 0);
  pair->setSpacing(10);
  RectButtonSendNft = new TClickRectangle;
  lbButtonSendNft = SetUpTextButton(RectButtonSendNft, {}, kAccent, kWhite);
  RectButtonShare = new TClickRectangle;
  lbButtonShare = SetUpTextButton(RectButtonShare, UIText(TUIText::ButtonShare), kStroke, kHeadline);
  // The row is shared equally between the two.
  for (auto [button, label] :
       {std::pair{RectButtonSendNft, lbButtonSendNft}, {RectButtonShare, lbButtonShare}}) {
    SetWidgetFontSize(label, kPairButtonFont);
    pair->addWidget(button, 1);
  }
  RectButtonShare->OnClick = [this] { GuardedCall([this] { RectButtonShareClick(); }); };
  FRows->addWidget(RectButtons);

  RectTokenOwner = new TRectangle;
  RectTokenOwner->FillColor = kWhite;
  RectTokenOwner->XRadius = RectTokenOwner->YRadius = kCardRadius;
  auto* owners = new QHBoxLayout(RectTokenOwner);
  owners->setContentsMargins(16, 16, 16, 16);
  owners->setSpacing(16);
  LayAuthor =
      MakeOwnerBlock("logo_author", TUIText::Author, imgWallet, lbAuthorText, lbAuthor, lbAuthorRoyalty);
  LayBlockchain = MakeOwnerBlock("logo_zentalor2", TUIText::Blockchain, imgBlockchain, lbBlockchainText,
                                 lbBlockchain, lbBlockchainRoyalty);
  lbBlockchain->setText("Zentalor Pro");
  owners->addWidget(LayAuthor, 1);
  owners->addWidget(LayBlockchain, 1);
  FRows->addWidget(RectTokenOwner);

  RectPriceForMegabyte = new TRectangle;
  RectPriceForMegabyte->FillColor = kCostPanel;
  RectPriceForMegabyte->XRadius = RectPriceForMegabyte->YRadius = kCardRadius;
  auto* notice = new QVBoxLayout(RectPriceForMegabyte);
  // The notice ends 15 below its text.
  notice->setContentsMargins(15, 15, 15, 15);
  lbPriceForMegabyteText = AddTextLabel(notice, TUIText::AuthorRemunerationNotice, kTypeCaption, kCostText);
  FRows->addWidget(RectPriceForMegabyte);
  FRows->addStretch(1);

  // Until an NFT is shown there is no author to name and nothing to open,
  // share, send or copy.
  NameLabel->setText(kNoValue);
  lbAuthor->setText(kNoValue);
  OpenBarFrame->OpenButton->setEnabled(false);
  OpenBarFrame->CopiesRectangle->hide();
  for (TClickRectangle* action : {RectButtonSendNft, RectButtonShare}) action->setEnabled(false);

  OnShow = [this] { ClearFormFocus(this); };
}

void TNftDetailForm::ShowDetail(const TNftDetailView& view) {
  // A pending open, and copies on their way, belong to the NFT shown before.
  ++FCopyRun;
  OpenBarFrame->ShowOpenWait(false);
  const int64_t pendingOpen = FOpenFileID;
  FOpenFileID = 0;
  FShareFileID = 0;
  if (pendingOpen != 0) AppCore().CancelDownloadCache(pendingOpen);
  FView = view;
  FSymbolName = NftSymbolName(view.NftID);
  OpenBarFrame->CopiesRectangle->setVisible(view.TotalSupply > 1);
  OpenBarFrame->CopiesLabel->setText(QString::fromStdString(view.CopiesText));
  NameLabel->setText(QString::fromStdString(view.Name));
  lbDescription->setText(QString::fromStdString(view.Description));
  lbDescription->setVisible(!view.Description.empty());
  lbAuthor->setText(QString::fromStdString("ID=" + std::to_string(view.AuthorID)));
  lbBlockchainRoyalty->setText(
      QString::fromStdString(FormatUIText(TUIText::RoyaltiesPercent, {std::string(kNetworkRoyalty)})));
  lbAuthorRoyalty->setText(QString::fromStdString(NftRoyaltyText(view.AuthorRoyalty)));
  PreviewFrame->SetImageName(FSymbolName);
  PreviewFrame->SetFileName(view.DataFileName);
  PreviewFrame->Update();
  // A screen opened without the list before it (from a notice, after a
  // restart) fetches the picture itself; it shows once it is cached.
  if (!PreviewFrame->ShowsPicture() && view.ImageFileID != 0)
    AppCore().LoadSymbolImage(FSymbolName, view.ImageFileID);
  OpenBarFrame->OpenButton->setEnabled(view.CanOpen);
  RectButtonShare->setEnabled(true);
}

void TNftDetailForm::Restack() { RealignControl(VertScrollBox->widget()); }

void TNftDetailForm::OpenButtonClick() {
  if (!FView.CanOpen) return UI().ShowException(GetUIText(TUIText::NoPermissionToOpenSource));
  FOpenFileID = FView.OpenFileID;
  AppCore().DownloadCacheFile(FOpenFileID, "");
}

void TNftDetailForm::RectButtonShareClick() {
  if (!FView.CanShare) return UI().ShowException(GetUIText(TUIText::NoDataToShare));
  FShareFileID = FView.ShareFileID;
  AppCore().DownloadCacheFile(FShareFileID, "");
}

void TNftDetailForm::DetailSymbolImage(const std::string& name) {
  if (name == FSymbolName) PreviewFrame->Update();
}

void TNftDetailForm::DetailBeginDownload(int64_t fileID) {
  if (fileID != 0 && fileID == FOpenFileID) OpenBarFrame->ShowOpenWait(true);
}

void TNftDetailForm::DetailProcessDownload(int64_t fileID, int64_t total, int64_t done) {
  if (fileID != 0 && fileID == FOpenFileID) OpenBarFrame->DoProcess(total, done);
}

void TNftDetailForm::DetailEndDownload(const Queries::TFileItem& item) {
  if (item.FileID == 0) return;
  // One file may be both the shared and the opened one.
  const bool share = item.FileID == FShareFileID;
  const bool open = item.FileID == FOpenFileID;
  if (share) FShareFileID = 0;
  if (open) {
    FOpenFileID = 0;
    OpenBarFrame->ShowOpenWait(false);
  }
  // Without a path the file's hash did not match: nothing to show.
  if (item.LocalFilePath.empty() || (!share && !open)) return;
  std::vector<std::string> names;
  if (share) names.push_back(FView.ShareFileName);
  if (open) names.push_back(FView.OpenFileName);
  // A large file takes a while to copy: the screen goes on meanwhile.
  OpenBarFrame->ShowOpenWait(true);
  if (!FCopier) FCopier = std::make_unique<TSerialWorker>(kWaitingCopies);
  FCopier->Post([this, run = FCopyRun, source = item.LocalFilePath, names] {
    std::vector<std::string> copies;
    std::exception_ptr failure;
    for (const std::string& name : names) {
      try {
        copies.push_back(CopyNftFile(source, name));
      } catch (...) {
        failure = std::current_exception();
      }
    }
    QMetaObject::invokeMethod(
        this,
        [this, run, copies, failure] {
          if (run != FCopyRun) return;
          OpenBarFrame->ShowOpenWait(FOpenFileID != 0);
          for (const std::string& copy : copies) UI().ShowPreviewFile(copy);
          // A copy that fails is reported; the others are shown.
          if (failure) GuardedCall([&] { std::rethrow_exception(failure); });
        },
        Qt::QueuedConnection);
  });
}
