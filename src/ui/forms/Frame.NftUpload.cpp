#include "Frame.NftUpload.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "Lib.Utils.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Graphics.h"
#include "UI.NftRows.h"
#include "UI.Resources.h"

namespace {

// The file name under a picture: the room kept at each side, and the
// characters kept before and after its cut.
constexpr int kNameMargin = 40;
constexpr int kNameHead = 10;
constexpr int kNameTail = 8;

// The cache key of a symbol's picture.
constexpr char kEmblemPrefix[] = "wallet_emblem_";

// The frame around a file to choose: a rounded rectangle with a dashed line.
class TDashedRectangle : public TRectangle {
 public:
  using TRectangle::TRectangle;

 protected:
  void paintEvent(QPaintEvent* event) override {
    TRectangle::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ArgbColor(kNftFileStroke), 1);
    pen.setDashPattern({1.5, 4});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), XRadius, YRadius);
  }
};

QString TextWithBreaks(const std::string& text) { return QString::fromStdString(text).replace('\r', '\n'); }

}  // namespace

TNftUploadFrame::TNftUploadFrame(QWidget* parent) : QWidget(parent) {
  auto* content = new TDashedRectangle(this);
  content->XRadius = content->YRadius = 12;
  RectFileContent = content;
  auto* inside = new QVBoxLayout(RectFileContent);
  inside->setContentsMargins(12, 12, 12, 12);

  ImageLayout = new QWidget;
  auto* imageRows = new QVBoxLayout(ImageLayout);
  imageRows->setContentsMargins(0, 0, 0, 0);
  imageRows->setSpacing(6);
  ClearButton = MakeNftRowClearButton();
  ClearButton->OnClick = [this] { ClearButtonClick(); };
  imageRows->addWidget(ClearButton, 0, Qt::AlignRight);
  PreviewFrame = new TNftPreviewFrame;
  imageRows->addWidget(PreviewFrame, 1);
  FileSizeLabel = MakeLabel(nullptr, QString(), kTypeSmall, kSecondary);
  FileSizeLabel->setAlignment(Qt::AlignHCenter);
  imageRows->addWidget(FileSizeLabel);
  inside->addWidget(ImageLayout);

  LayChooseFile = new QWidget;
  auto* chooseRows = new QVBoxLayout(LayChooseFile);
  chooseRows->setContentsMargins(0, 0, 0, 0);
  chooseRows->setSpacing(10);
  chooseRows->addStretch(1);
  lbChooseFile = MakeLabel(nullptr, QString(), kTypeSmall, kSecondary);
  lbChooseFile->setWordWrap(true);
  lbChooseFile->setAlignment(Qt::AlignHCenter);
  chooseRows->addWidget(lbChooseFile);
  RectButtonChooseInStorage = new TClickRectangle;
  lbChooseInStorage =
      SetUpTextButton(RectButtonChooseInStorage, QString::fromStdString(GetUIText(TUIText::ChooseInStorage)),
                      kAccentPale, kAccent);
  chooseRows->addWidget(RectButtonChooseInStorage);
  // Storage files are not offered here.
  RectButtonChooseInStorage->hide();
  RectButtonUploadNewFile = new TClickRectangle;
  lbButtonUploadNewFile = SetUpTextButton(
      RectButtonUploadNewFile, QString::fromStdString(GetUIText(TUIText::UploadNewFile)), kAccent, kWhite);
  chooseRows->addWidget(RectButtonUploadNewFile);
  chooseRows->addStretch(1);
  inside->addWidget(LayChooseFile);
  Clear();
}

TNftUploadFrame::~TNftUploadFrame() {
  // The preview frame shows the bitmap without owning it.
  PreviewFrame->SetBitmap(nullptr);
}

void TNftUploadFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RectFileContent->setGeometry(0, 0, width(), RectFileContent->height());
  if (!FDataFileName.empty()) ShowSizeLine();
}

void TNftUploadFrame::SetContentHeight(int height) {
  RectFileContent->setGeometry(0, 0, width(), height);
  // The owner opens its section to the frame's height.
  setFixedHeight(height);
}

void TNftUploadFrame::Clear() {
  FPreviewFileID = 0;
  FDataFileID = 0;
  FDataFileSize = 0;
  FPreviewIsSource = false;
  FDataFileName.clear();
  PreviewFrame->SetBitmap(nullptr);
  FPreview.reset();
  ImageLayout->hide();
  LayChooseFile->show();
  SetContentHeight(kEmptyHeight);
}

void TNftUploadFrame::SetLimitFileSize(int64_t limitKb) {
  lbChooseFile->setText(TextWithBreaks(FormatUIText(TUIText::ChooseOtherFileMax, {FormatFileSize(limitKb)})));
}

void TNftUploadFrame::SetLocalFile(const std::string& path) {
  // Read first: a file that cannot be examined changes nothing.
  const int64_t size = GetFileSize(path);
  FDataFileID = 0;
  FDataFileName = path;
  FDataFileSize = size;
  if (!IsImageFile(path)) return ShowFileName();
  const QString file = QString::fromStdString(path);
  const QSize announced = QImageReader(file).size();
  if (!announced.isValid() || announced.width() <= 0 || announced.height() <= 0 ||
      int64_t{announced.width()} * announced.height() > kMaxPicturePixels)
    return ShowFileName();
  FPreviewIsSource = (announced.width() < kPreviewSide && announced.height() < kPreviewSide) ||
                     FDataFileSize < kSmallFileBytes;
  QImage picture;
  // Decoded straight at its preview's size, also when the file is small: a
  // few bytes may hold a picture of many pixels.
  const QSize previewSize = announced.boundedTo(QSize(kPreviewSide, kPreviewSide));
  if (!TryLoadPreview(file, previewSize, kMaxPicturePixels, picture)) return ShowFileName();
  ShowPreview(std::make_unique<QImage>(std::move(picture)));
}

void TNftUploadFrame::SetStorageFile(const Queries::TFileItem& item) {
  FDataFileName = item.FileName;
  FDataFileID = item.FileID;
  FDataFileSize = item.FileSize;
  if (!IsImageFile(item.FileName)) return ShowFileName();
  const std::string symbol = FImageName + std::to_string(item.FileID);
  const QImage* cached =
      ResourcesForm != nullptr ? ResourcesForm->GetBitmap(kEmblemPrefix + symbol) : nullptr;
  if (cached != nullptr) return ShowPreviewOf(*cached);
  ShowFileName();
  AppCore().LoadSymbolImage(symbol, item.FileID);
}

void TNftUploadFrame::UpdateSymbolImage(const std::string& symbol) {
  if (!symbol.starts_with(FImageName) || FDataFileName.empty()) return;
  const QImage* cached =
      ResourcesForm != nullptr ? ResourcesForm->GetBitmap(kEmblemPrefix + symbol) : nullptr;
  if (cached != nullptr) return ShowPreviewOf(*cached);
  ShowFileName();
}

void TNftUploadFrame::ShowPreviewOf(const QImage& source) {
  FPreviewIsSource =
      (source.width() < kPreviewSide && source.height() < kPreviewSide) || FDataFileSize < kSmallFileBytes;
  const bool small = source.width() <= kPreviewSide && source.height() <= kPreviewSide;
  ShowPreview(
      std::make_unique<QImage>(small ? source.copy() : MakeThumbnail(source, kPreviewSide, kPreviewSide)));
}

void TNftUploadFrame::ShowPreview(std::unique_ptr<QImage> preview) {
  // The preview frame lets go of the old picture before it is freed.
  PreviewFrame->SetBitmap(preview.get());
  FPreview = std::move(preview);
  PreviewFrame->Update();
  ShowChosen();
}

void TNftUploadFrame::ShowFileName() {
  PreviewFrame->SetBitmap(nullptr);
  FPreview.reset();
  FPreviewIsSource = false;
  PreviewFrame->SetFileName(FileNamePart(FDataFileName));
  PreviewFrame->Update();
  ShowChosen();
}

void TNftUploadFrame::ShowChosen() {
  ShowSizeLine();
  LayChooseFile->hide();
  ImageLayout->show();
  SetContentHeight(kFileHeight);
}

void TNftUploadFrame::ShowSizeLine() {
  const QString size = QString::fromStdString(FormatFileSize(BytesToKB(FDataFileSize)));
  if (FPreview == nullptr) {
    // The placeholder names the file already.
    FileSizeLabel->setText(size);
  } else {
    // Under a picture the file's name follows its size, shortened in its
    // middle to the line's room.
    const QString head = size + " \u00B7 ";
    const QFontMetricsF metrics(FileSizeLabel->font());
    const qreal room = std::max(width() - 2 * kNameMargin, kNameMargin) - metrics.horizontalAdvance(head);
    FileSizeLabel->setText(head + EllipsisText(QString::fromStdString(FileNamePart(FDataFileName)), room,
                                               FileSizeLabel->font(), kNameHead, kNameTail));
  }
}

void TNftUploadFrame::BeginDownload(int64_t fileID) {
  if (fileID == FDataFileID && fileID != 0) PreviewFrame->BeginDownload();
}

void TNftUploadFrame::DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) {
  if (fileID == FDataFileID && fileID != 0) PreviewFrame->DoProcessDownloadFile(size, position);
}

void TNftUploadFrame::EndDownload(const Queries::TFileItem& item) {
  if (item.FileID == FDataFileID && item.FileID != 0) PreviewFrame->EndDownload();
}
