#include "Form.NftCreate.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <charconv>
#include <filesystem>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.Format.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.NftRows.h"
#include "UI.PinnedAction.h"

namespace {

constexpr char kCantCancel[] = "can't cancel";

QLabel* AddLabel(QBoxLayout* rows, TUIText textNumber, TTypeStep size, uint32_t color) {
  return AddWrappedLabel(rows, UIText(textNumber), size, color);
}

// A switch row: the caption and its hint at the left, the switch at the right.
QWidget* MakeSwitchRow(TUIText caption, TUIText hint, TShapeSwitchFrame*& toggle, QLabel*& captionLabel,
                       QLabel*& hintLabel) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 8, 0, 8);
  line->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  captionLabel = AddLabel(texts, caption, kTypeBody, kHeadline);
  hintLabel = hint != TUIText::Empty ? AddLabel(texts, hint, kTypeCaption, kSecondary) : nullptr;
  line->addLayout(texts, 1);
  toggle = new TShapeSwitchFrame;
  toggle->setFixedSize(56, 32);
  NameAfter(toggle, captionLabel);
  line->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

QLineEdit* MakeFieldEdit(TUIText prompt, int maxLength) {
  QLineEdit* edit = MakeNftRowEdit(UIText(prompt), maxLength);
  // Return leaves the field.
  QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] { edit->clearFocus(); });
  return edit;
}

// The upload frame inside a section, its caption over it; the block keeps the
// height of the two, as the frame's height follows its state.
QWidget* MakeUploadBlock(TUIText caption, QLabel*& captionLabel, TNftUploadFrame* frame) {
  auto* block = new QWidget;
  auto* rows = new QVBoxLayout(block);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  captionLabel = AddLabel(rows, caption, kTypeSmall, kSecondary);
  rows->addWidget(frame);
  return block;
}

// Keeps a block's fixed height at its content's whenever a child resizes.
class TFitBlock : public QObject {
 public:
  explicit TFitBlock(QWidget* block) : QObject(block), FBlock(block) {
    block->installEventFilter(this);
    FitToContent(FBlock, FBlock->layout());
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) FitToContent(FBlock, FBlock->layout());
    return false;
  }

 private:
  QWidget* FBlock;
};

uint64_t ReadSupply(const QString& text) {
  const std::string digits = text.trimmed().toStdString();
  uint64_t supply = 0;
  const char* end = digits.data() + digits.size();
  const auto [next, error] = std::from_chars(digits.data(), end, supply);
  return error == std::errc() && next == end ? supply : 0;
}

}  // namespace

// The section.

TNftSection::TNftSection(QWidget* content, bool follow) : Content(content), FFollow(follow) {
  Content->setParent(this);
  Content->hide();
  setFixedHeight(0);
  Animation.Duration = kDuration;
  Animation.StartFromCurrent = true;
  Animation.Getter = [this] { return height(); };
  Animation.Setter = [this](double value) { setFixedHeight(static_cast<int>(std::lround(value))); };
  Animation.OnFinish = [this] {
    if (!FOpen) Content->hide();
  };
  Content->installEventFilter(this);
}

void TNftSection::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Content->setGeometry(0, 0, width(), Content->height());
}

bool TNftSection::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Content && event->type() == QEvent::Resize && FOpen) {
    const int contentHeight = static_cast<QResizeEvent*>(event)->size().height();
    if (FFollow) {
      if (!Animation.Running() || Animation.StopValue != contentHeight) AnimateTo(contentHeight);
    } else if (!Animation.Running()) {
      setFixedHeight(contentHeight);
    }
  }
  return false;
}

void TNftSection::AnimateTo(int height) {
  Animation.StopValue = height;
  Animation.Start();
}

void TNftSection::SetOpen(bool open) {
  FOpen = open;
  if (open) {
    // A block that changed while closed (and hidden) is measured anew.
    if (!FFollow && Content->layout() != nullptr) FitToContent(Content, Content->layout());
    Content->setGeometry(0, 0, width(), Content->height());
    Content->show();
  }
  AnimateTo(open ? Content->height() : 0);
}

void TNftSection::CloseNow() {
  FOpen = false;
  Animation.StopAtCurrent();
  setFixedHeight(0);
  Content->hide();
}

// The form.

TNftCreateForm::TNftCreateForm() {
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = new TNftNavigationBarFrame;
  NavigationBar->setFixedHeight(TNavigationBarFrame::kHeight);
  // Leaving the screen closes its panel first.
  NavigationBar->FOnBack = [this] { FPickerView->Close(); };
  column->addWidget(NavigationBar);

  QVBoxLayout* rows = nullptr;
  ScrollContent =
      AddControlledScrollBox(this, column, rows, TPageScroll::Clear, {kScreenMargin, 10, kScreenMargin, 0});
  rows->setSpacing(8);
  // Above the pinned Create button the sections' switches show whole or not
  // at all.
  ScrollContent->SetEndOnWholeRow(true);

  BuildHeader(rows);
  BuildBody(rows);
  BuildFooter(column, rows);

  const struct {
    TNftUploadFrame* Frame;
    const char* Prefix;
    int64_t LimitKb;
    int32_t Kind;
  } files[] = {{DataUploadFrame, "$NFT_DATA_", kDataLimitKb, kDataKind},
               {PromoUploadFrame, "$NFT_PROMO_", kPromoLimitKb, kPromoKind},
               {CoverUploadFrame, "$NFT_COVER_", kCoverLimitKb, kCoverKind}};
  for (const auto& file : files) {
    file.Frame->SetImageName(file.Prefix);
    file.Frame->SetLimitFileSize(file.LimitKb);
    const int32_t kind = file.Kind;
    file.Frame->RectButtonUploadNewFile->OnClick = [this, kind] {
      GuardedCall([this, kind] { RectButtonUploadNewFileClick(kind); });
    };
    file.Frame->RectButtonChooseInStorage->OnClick = [this, kind] {
      GuardedCall([this, kind] { lbChooseInStorageClick(kind); });
    };
  }
  const std::pair<TShapeSwitchFrame*, TNftSection*> sections[] = {{AddCoverSwitch, UploadCoverLayout},
                                                                  {AddPromoSwitch, UploadPromoLayout},
                                                                  {AddValuesSwitch, ValuesContentLayout},
                                                                  {AddCoautorsSwitch, CoautorsContentLayout}};
  for (const auto& [toggle, section] : sections) {
    toggle->FOnChange = [toggle, section] { section->SetOpen(toggle->IsChecked()); };
    section->CloseNow();
  }

  FPickerView = new TPickerViewFrame(this);
  FPickerView->hide();
  FExecuteFrame = new TExecuteFrame(this);
  FExecuteFrame->hide();
  FExecuteFrame->Circle->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  FExecuteFrame->Circle->SetCancelVisible(true);
  FExecuteFrame->Circle->FOnCancel = [] { GuardedCall([] { UI().ShowToastMessage(kCantCancel); }); };
  FDialogOwner = std::make_unique<TDialogFrame>(this);
  FDialog = FDialogOwner.get();
  FDialog->hide();
  SetTextWeightMediumAll({CreateLabel});
  OnShow = [this] { FormShow(); };
  FBalances = AccountState().FollowBalances([this](const std::string& symbol, const TWalletBalance& balance) {
    SetWallet(symbol, balance.Amount);
  });
  ApplyTypeLayout();
}

void TNftCreateForm::BuildHeader(QVBoxLayout* rows) {
  TitleLabel = AddLabel(rows, TUIText::CreateSingleToken, kTypeHeadline, kHeadline);
  SetTextWeightMedium(TitleLabel);
  CostLayout = new QWidget;
  auto* cost = new QVBoxLayout(CostLayout);
  cost->setContentsMargins(0, 0, 0, 8);
  CostLabel = AddLabel(cost, TUIText::NftUploadCostPerMb, kTypeSmall, kSecondary);
  rows->addWidget(CostLayout);

  UploadFileLabel = AddLabel(rows, TUIText::UploadFile, kTypeBody, kHeadline);
  DataUploadFrame = new TNftUploadFrame;
  rows->addWidget(DataUploadFrame);

  CoverUploadFrame = new TNftUploadFrame;
  PromoUploadFrame = new TNftUploadFrame;
  AddCoverLayout = MakeSwitchRow(TUIText::AddCover, TUIText::AddCoverIfNecessary, AddCoverSwitch,
                                 AddCoverLabel, AddCoverHintLabel);
  rows->addWidget(AddCoverLayout);
  QWidget* coverBlock = MakeUploadBlock(TUIText::UploadCoverFile, UploadCoverLabel, CoverUploadFrame);
  new TFitBlock(coverBlock);
  UploadCoverLayout = new TNftSection(coverBlock, false);
  rows->addWidget(UploadCoverLayout);
  AddPromoLayout = MakeSwitchRow(TUIText::AddPromo, TUIText::AddTrailerOrPromo, AddPromoSwitch, AddPromoLabel,
                                 AddPromoHintLabel);
  rows->addWidget(AddPromoLayout);
  QWidget* promoBlock = MakeUploadBlock(TUIText::UploadPromofile, UploadPromoLabel, PromoUploadFrame);
  new TFitBlock(promoBlock);
  UploadPromoLayout = new TNftSection(promoBlock, false);
  rows->addWidget(UploadPromoLayout);
}

void TNftCreateForm::BuildBody(QVBoxLayout* rows) {
  NameLabel = AddLabel(rows, TUIText::Title, kTypeBody, kHeadline);
  NameEdit = MakeFieldEdit(TUIText::EnterTokenTitle, 32);
  rows->addWidget(NameEdit);
  DescriptionLabel = AddLabel(rows, TUIText::Description, kTypeBody, kHeadline);
  DescriptionEdit = MakeFieldEdit(TUIText::EnterNftDescriptionOptional, 60);
  rows->addWidget(DescriptionEdit);

  RoyaltyLabel = AddLabel(rows, TUIText::ChooseRoyalties, kTypeBody, kHeadline);
  RoyaltyEdit = MakeFieldEdit(TUIText::Empty, 10);
  RoyaltyEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,]*"), RoyaltyEdit));
  RoyaltyEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // The prompt lies inside the field, left of the "%" mark.
  auto* royaltyInside = new QHBoxLayout(RoyaltyEdit);
  royaltyInside->setContentsMargins(12, 0, 12, 0);
  RoyaltyPromptLabel = MakeLabel(nullptr, UIText(TUIText::RoyaltyExamples), kTypeCaption, kSecondary);
  RoyaltyPromptLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Hidden once a figure is typed, the prompt keeps its room: the "%" stays at the end.
  QSizePolicy promptPolicy = RoyaltyPromptLabel->sizePolicy();
  promptPolicy.setRetainSizeWhenHidden(true);
  RoyaltyPromptLabel->setSizePolicy(promptPolicy);
  royaltyInside->addWidget(RoyaltyPromptLabel, 1);
  RoyaltyPercentLabel = MakeLabel(nullptr, "%", kTypeButton, kSecondary);
  RoyaltyPercentLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  royaltyInside->addWidget(RoyaltyPercentLabel);
  QObject::connect(RoyaltyEdit, &QLineEdit::textChanged, RoyaltyPromptLabel,
                   [this](const QString& text) { RoyaltyPromptLabel->setVisible(text.isEmpty()); });
  rows->addWidget(RoyaltyEdit);
  BlockchainRoyaltyLabel = AddLabel(rows, TUIText::NetworkRoyaltyOnePercent, kTypeCaption, kSecondary);

  SupplyLabel = AddLabel(rows, TUIText::SupplyOfToken, kTypeBody, kHeadline);
  SupplyEdit = MakeFieldEdit(TUIText::EnterNumberOfCopies, 18);
  SupplyEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), SupplyEdit));
  SupplyEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  rows->addWidget(SupplyEdit);

  AddValuesLayout = MakeSwitchRow(TUIText::AddParameters, TUIText::CreateParametersForInstances,
                                  AddValuesSwitch, AddValuesLabel, AddValuesHintLabel);
  rows->addWidget(AddValuesLayout);
  ValuesList = new TNftValuesFrame;
  ValuesList->SetCanChange(true);
  ValuesContentLayout = new TNftSection(ValuesList, true);
  rows->addWidget(ValuesContentLayout);

  AddCoauthorsLayout = MakeSwitchRow(TUIText::EnableCoauthors, TUIText::AddAgentsAndRoyalty,
                                     AddCoautorsSwitch, AddCoauthorsLabel, AddCoauthorsHintLabel);
  rows->addWidget(AddCoauthorsLayout);
  CoautorsList = new TNftCoautorsFrame;
  CoautorsContentLayout = new TNftSection(CoautorsList, true);
  rows->addWidget(CoautorsContentLayout);
  // Shown once the network is known.
  AddCoauthorsLayout->hide();
  CoautorsContentLayout->hide();

  QLabel* noHint = nullptr;
  AvailableSaleLayout = MakeSwitchRow(TUIText::SetAvailableForSale, TUIText::Empty, AvailableSwitch,
                                      AvailableSaleLabel, noHint);
  rows->addWidget(AvailableSaleLayout);
}

void TNftCreateForm::BuildFooter(QVBoxLayout* column, QVBoxLayout* rows) {
  CreateButton = new TClickRectangle;
  CreateLabel = SetUpTextButton(CreateButton, UIText(TUIText::CreateNFT), kAccent, kWhite);
  CreateButton->OnClick = [this] { GuardedCall([this] { CreateButtonClick(); }); };
  PinActions(column, CreateButton);
  KeyboardLayout = new TKeyboardSpacer(kKeyboardGap);
  KeyboardLayout->Animation.OnFinish = [this] {
    ScrollIntoView(focusWidget(), ScrollContent, QMarginsF(0, 40, 0, KeyboardLayout->height()), true);
  };
  rows->addWidget(KeyboardLayout);
  rows->addStretch(1);
  SetDisableDisappearRecursive(ScrollContent);
  ScrollContent->widget()->installEventFilter(this);
  OnVirtualKeyboard(this, [this](bool shown, int height) {
    KeyboardLayout->AnimateTo(shown ? height + kKeyboardGap : kKeyboardGap);
  });
}

TNftUploadFrame* TNftCreateForm::UploadFrameOf(int32_t kind) const {
  switch (kind) {
    case kPromoKind: return PromoUploadFrame;
    case kCoverKind: return CoverUploadFrame;
    case kDataKind: return DataUploadFrame;
    default: return nullptr;
  }
}

void TNftCreateForm::ApplyTypeLayout() {
  for (QWidget* control : {static_cast<QWidget*>(SupplyLabel), static_cast<QWidget*>(SupplyEdit),
                           AddValuesLayout, static_cast<QWidget*>(ValuesContentLayout)})
    control->setVisible(!FIsSingle);
}

void TNftCreateForm::SetSingleType() {
  FIsSingle = true;
  TitleLabel->setText(UIText(TUIText::CreateSingleToken));
  ApplyTypeLayout();
}

void TNftCreateForm::SetMultipleType() {
  FIsSingle = false;
  TitleLabel->setText(UIText(TUIText::CreateMultipleTokens));
  ApplyTypeLayout();
}

void TNftCreateForm::SetNetwork(const std::string&) {
  AddCoauthorsLayout->show();
  CoautorsContentLayout->show();
  ApplyTypeLayout();
}

void TNftCreateForm::SetWallet(const std::string& symbol, long double amount) {
  if (FCommissionsFrame != nullptr) FCommissionsFrame->SetBalance(symbol, amount);
}

void TNftCreateForm::SetAccountAddress(const std::string& address) {
  if (address != FAccountAddress) ClearEntries();
  FAccountAddress = address;
}

void TNftCreateForm::ClearEntries() {
  for (QLineEdit* edit : {NameEdit, DescriptionEdit, RoyaltyEdit, SupplyEdit}) edit->clear();
  CoautorsList->Reset();
  ValuesList->Reset();
}

void TNftCreateForm::DoSelectFile(const std::string& fileName, int32_t targetID) {
  TNftUploadFrame* frame = UploadFrameOf(targetID);
  if (frame == nullptr) return;
  // A file that cannot be read is reported here and leaves the frame as it was.
  GuardedCall([frame, &fileName] { frame->SetLocalFile(fileName); });
}

void TNftCreateForm::BeginDownload(int64_t fileID) {
  for (TNftUploadFrame* frame : {PromoUploadFrame, CoverUploadFrame, DataUploadFrame})
    frame->BeginDownload(fileID);
}

void TNftCreateForm::DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) {
  for (TNftUploadFrame* frame : {PromoUploadFrame, CoverUploadFrame, DataUploadFrame})
    frame->DoProcessDownloadFile(fileID, size, position);
}

void TNftCreateForm::EndDownload(const Queries::TFileItem& fileItem) {
  for (TNftUploadFrame* frame : {PromoUploadFrame, CoverUploadFrame, DataUploadFrame})
    frame->EndDownload(fileItem);
}

void TNftCreateForm::UpdateSymbolImage(const std::string& symbol) {
  for (TNftUploadFrame* frame : {PromoUploadFrame, CoverUploadFrame, DataUploadFrame})
    frame->UpdateSymbolImage(symbol);
}

void TNftCreateForm::ChooseLocalFile(int32_t kind) {
  FPickerView->Close();
  UI().ShowOpenFile("*/*", kind);
}

void TNftCreateForm::RectButtonUploadNewFileClick(int32_t kind) {
  FSelectTarget = kind;
  if (!UI().IsMobile()) return ChooseLocalFile(kind);
  if (FFileTypeFrame == nullptr) {
    FFileTypeFrame = new TStorageFileActionsFrame(FPickerView);
    FFileTypeFrame->hide();
    FFileTypeFrame->resize(kWidth, FFileTypeFrame->MenuHeight());
    FFileTypeFrame->CopyAddressRectangle->OnClick = [this] {
      GuardedCall([this] {
        FPickerView->Close();
        UI().ShowOpenPhoto(FSelectTarget);
      });
    };
    FFileTypeFrame->Rectangle1->OnClick = [this] { GuardedCall([this] { ChooseLocalFile(FSelectTarget); }); };
    FFileTypeFrame->ClosedBarFrame1->BackButton->OnClick = [this] { FPickerView->Close(); };
  }
  FPickerView->ShowFrame(this, FFileTypeFrame, false);
}

void TNftCreateForm::lbChooseInStorageClick(int32_t kind) {
  FSelectTarget = kind;
  if (FStorageFilesFrame == nullptr) {
    FStorageFilesFrame = new TStorageFilesListFrame(FPickerView);
    FStorageFilesFrame->hide();
    FStorageFilesFrame->FOnItemClick = [this](TStorageFilesListFrame* sender) {
      GuardedCall([this, sender] {
        // The promo, then the cover, then the data file.
        for (int32_t target : {kPromoKind, kCoverKind, kDataKind}) {
          if (FSelectTarget != target) continue;
          UploadFrameOf(target)->SetStorageFile(sender->GetSelectedFile());
          break;
        }
        FPickerView->Close();
      });
    };
    FStorageFilesFrame->ClosedBar->BackButton->OnClick = [this] { FPickerView->Close(); };
  }
  FStorageFilesFrame->SetFiles(AppCore().GetStorageFiles());
  FPickerView->ShowFrame(this, FStorageFilesFrame, true);
}

std::string TNftCreateForm::PromoPicturePath() {
  const std::string folder = TFolder::Combine(TFolder::GetDataPath(""), kPromoFolder);
  return TFolder::Combine(folder, kPromoFileName);
}

std::string TNftCreateForm::SavePromoPicture(const QImage& preview) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  Require(preview.save(&buffer, "PNG"), "promo picture not written");
  const std::string path = PromoPicturePath();
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  ForcePrivateDirectories(folder.string());
  // The folder and the picture are the user's alone.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  ReplaceFile(
      path, [&png](TStream& stream) { stream.WriteBuffer(png.constData(), static_cast<size_t>(png.size())); },
      true);
  return path;
}

void TNftCreateForm::CreateButtonClick() {
  std::string dataName = DataUploadFrame->FDataFileName;
  const int64_t dataID = DataUploadFrame->FDataFileID;
  std::string coverName = CoverUploadFrame->FDataFileName;
  int64_t coverID = CoverUploadFrame->FDataFileID;
  std::string promoName = PromoUploadFrame->FDataFileName;
  int64_t promoID = PromoUploadFrame->FDataFileID;

  bool hasImage = DataUploadFrame->HasPreview();
  if (AddCoverSwitch->IsChecked()) {
    Require(CoverUploadFrame->HasPreview(), GetUIText(TUIText::CoverMustBeImage));
    hasImage = true;
  } else {
    coverName.clear();
    coverID = 0;
  }
  if (AddPromoSwitch->IsChecked()) {
    hasImage = hasImage || PromoUploadFrame->HasPreview();
  } else {
    promoName.clear();
    promoID = 0;
  }
  Require(hasImage, GetUIText(TUIText::NoImageForToken));
  const bool hasPromo = promoID != 0 || !promoName.empty();

  // Read every field before anything is written, so that a refusal writes nothing.
  uint64_t supply = ReadSupply(SupplyEdit->text());
  const std::vector<TCoautor> coauthors =
      AddCoautorsSwitch->IsChecked() ? CoautorsList->GetCoautors() : std::vector<TCoautor>{};
  // Names of a closed (or, for a single NFT, hidden) parameters section are not sent.
  const std::string keys = !FIsSingle && AddValuesSwitch->IsChecked() ? ValuesList->GetKeys() : std::string();
  if (FIsSingle) supply = 1;
  const long double royalty = ParseFloatOrDefault(RoyaltyEdit->text().toStdString(), 0);

  if (!hasPromo) {
    if (DataUploadFrame->FPreviewIsSource) {
      if (dataID <= 0) {
        promoName = dataName;
      } else {
        promoID = dataID;
      }
    } else if (DataUploadFrame->HasPreview()) {
      promoName = SavePromoPicture(*DataUploadFrame->FPreview);
    }
  }
  AppCore().DoNftForge(NameEdit->text().toStdString(), DescriptionEdit->text().toStdString(), "", "", false,
                       AvailableSwitch->IsChecked(), hasPromo, royalty, coauthors, supply, keys, dataID,
                       dataName, promoID, promoName, coverID, coverName);
}

void TNftCreateForm::ShowForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                                           long double commissionDataFile, int32_t targetID) {
  FConfirmationTargetID = targetID;
  if (FCommissionsFrame == nullptr) {
    FCommissionsFrame = new TNftCommissionsFrame(FPickerView);
    FCommissionsFrame->hide();
    FCommissionsFrame->FOnPayClick = [this] {
      GuardedCall([this] { AppCore().ConfirmResult(true, FConfirmationTargetID); });
    };
    FCommissionsFrame->FOnEditClick = [this] {
      GuardedCall([this] {
        FPickerView->Close();
        AppCore().ConfirmResult(false, FConfirmationTargetID);
      });
    };
  }
  FCommissionsFrame->SetCommissions(commissionSymbol, commissionCreate, commissionDataFile);
  FCommissionsFrame->SetBalance(commissionSymbol, AppCore().GetBalance(commissionSymbol, true));
  FCommissionsFrame->SetAccountAddress(FAccountAddress);
  FPickerView->ShowFrame(this, FCommissionsFrame, true);
}

void TNftCreateForm::ShowGetAssetConfirmation(const std::string& commissionSymbol, long double,
                                              int32_t targetID) {
  FConfirmationGetAssetTargetID = targetID;
  if (FNftGetAssetFrame == nullptr) {
    FNftGetAssetFrame = new TNftGetAssetFrame;
    FNftGetAssetFrame->hide();
    const auto answer = [this](bool ok) {
      GuardedCall([this, ok] {
        FDialog->Hide();
        AppCore().ConfirmResult(ok, FConfirmationGetAssetTargetID);
      });
    };
    FNftGetAssetFrame->FOnGetClick = [answer] { answer(true); };
    FNftGetAssetFrame->FOnCancelClick = [answer] { answer(false); };
  }
  FNftGetAssetFrame->SetAsset(commissionSymbol);
  FDialog->ShowFrame(FNftGetAssetFrame, this);
}

void TNftCreateForm::ShowForging() {
  FPickerView->Close();
  FExecuteFrame->Show(this);
  FExecuteFrame->Circle->SetCancelVisible(true);
  FExecuteFrame->Circle->SetSpinning(true);
}

void TNftCreateForm::ShowWait(bool wait) {
  if (!wait) FExecuteFrame->Hide();
}

void TNftCreateForm::ShowCongratulation() {
  for (QLineEdit* edit : {NameEdit, DescriptionEdit, RoyaltyEdit, SupplyEdit}) edit->clear();
  CoautorsList->Reset();
  FExecuteFrame->Hide();
  if (FCongratulationFrame == nullptr) {
    FCongratulationFrame = new TNftCreateCongratulationFrame(FPickerView);
    FCongratulationFrame->hide();
    FCongratulationFrame->FOnButtonClick = [this] { BackAction(); };
  }
  // After the event that reported the NFT has finished.
  QTimer::singleShot(0, this, [this] { FPickerView->ShowFrame(this, FCongratulationFrame, true); });
}

void TNftCreateForm::BackAction() { NavigationBar->BackButtonClick(); }

void TNftCreateForm::FormShow() {
  ClearFormFocus(this);
  for (TNftUploadFrame* frame : {DataUploadFrame, CoverUploadFrame, PromoUploadFrame}) frame->Clear();
  FExecuteFrame->Hide();
  ScrollBoxScrollTo(ScrollContent, 0, 0, false);
}

void TNftCreateForm::FormClose() {
  ClearFormFocus(this);
  FPickerView->Close();
}

bool TNftCreateForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollContent->widget() && event->type() == QEvent::LayoutRequest)
    QTimer::singleShot(0, this, [this] { FitPage(); });
  return TBaseForm::eventFilter(watched, event);
}

void TNftCreateForm::FitPage() {
  QWidget* page = ScrollContent->widget();
  QLayout* rows = page->layout();
  const int width = ScrollContent->viewport()->width();
  const int height =
      rows->hasHeightForWidth() ? rows->totalHeightForWidth(width) : rows->totalSizeHint().height();
  const QSize size(width, std::max(height, ScrollContent->viewport()->height()));
  if (page->size() != size) page->resize(size);
}

void TNftCreateForm::closeEvent(QCloseEvent* event) {
  FormClose();
  TBaseForm::closeEvent(event);
}

void RegisterNftCreateScreen() {
  RegisterScreen(TScreenSlot::NftCreate, [] { return new TNftCreateForm; });
}
