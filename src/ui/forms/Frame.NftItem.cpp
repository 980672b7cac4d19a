/*
 * Builds the card shared by the NFT lists and keeps its picture, badges and height in step with
 * the record shown. A descendant turns its record into TTileData and hands it to Fill, which also
 * stores the picture's file ID; the download methods compare against that ID, so events for other
 * files pass by. Before a tile takes another record, Reset must end the old arc, because Fill does
 * not. The height is fitted again after a fill, a resize and a layout request.
 */
#include "Frame.NftItem.h"

#include <QEvent>
#include <algorithm>

#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.NftTiles.h"

namespace {

constexpr int kNftTilePadding = 16;
constexpr int kDesktopNarrower = 20;
// Side of the two marks and also the uploading badge's height, so that all three line up in their
// row.
constexpr int kNftMarkSide = 24;
// Room kept under the placeholder's name for the copies badge.
constexpr int kNftBadgeRoom = 30;
constexpr int kNftPictureHeight = 220;

}  // namespace

TNftItemFrame::TNftItemFrame(QWidget* parent) : QWidget(parent) {
  const bool desktop = UI().IsDesktop();
  FColumn = new QVBoxLayout(this);
  FColumn->setContentsMargins(kNftTilePadding, kNftTilePadding, kNftTilePadding, kNftTilePadding);
  FColumn->setSpacing(10);

  PreviewLayout = new TClickRectangle;
  PreviewLayout->FillColor = 0;
  PreviewLayout->XRadius = PreviewLayout->YRadius = 10;
  // The picture and the bar are children of PreviewLayout but stand in no layout; resizeEvent
  // gives them their places.
  PreviewFrame = new TNftPreviewFrame(PreviewLayout);
  BarFrame = new TNftItemBarFrame(PreviewLayout);
  PreviewLayout->OnClick = [this] { RectButtonOpenClick(); };
  FColumn->addWidget(PreviewLayout);

  lbNftName = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  SetTextWeightMedium(lbNftName);
  FColumn->addWidget(lbNftName);
  PropertiesLabel = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  PropertiesLabel->setWordWrap(true);
  FColumn->addWidget(PropertiesLabel);

  StatusLayout = new QWidget;
  auto* marks = new QHBoxLayout(StatusLayout);
  marks->setContentsMargins(0, 0, 0, 0);
  marks->setSpacing(6);
  Panel1 = new TImagePanel(nullptr, "logosmall_zentalor");
  Panel2 = new TImagePanel(nullptr, "logo_authorsmall");
  for (TImagePanel* mark : {Panel1, Panel2}) {
    mark->setFixedSize(kNftMarkSide, kNftMarkSide);
    marks->addWidget(mark);
  }
  UploadingRectangle = new TRectangle;
  UploadingRectangle->FillColor = kNftUploading;
  UploadingRectangle->XRadius = UploadingRectangle->YRadius = 6;
  UploadingRectangle->setFixedHeight(kNftMarkSide);
  auto* uploading = new QHBoxLayout(UploadingRectangle);
  // The badge is 10 wider than its text's right edge.
  uploading->setContentsMargins(6, 0, 10, 0);
  // The badge takes its size from its layout, so it is as wide as its text needs and cannot be
  // stretched by the row.
  uploading->setSizeConstraint(QLayout::SetFixedSize);
  UploadingLabel = MakeLabel(nullptr, UIText(TUIText::NftItemUploading), kTypeCaption, kHeadline);
  uploading->addWidget(UploadingLabel);
  marks->addWidget(UploadingRectangle);
  marks->addStretch(1);
  FColumn->addWidget(StatusLayout);

  FStates = new QVBoxLayout;
  // The state frames stand in the tile's one column, under its name.
  FStates->setContentsMargins(0, 0, 0, 0);
  FStates->setSpacing(10);
  FColumn->addLayout(FStates);

  ButtonLayout = new QWidget;
  auto* button = new QHBoxLayout(ButtonLayout);
  // As wide as the state buttons above it in the tile's column; on a desktop
  // 20 narrower.
  button->setContentsMargins(0, 0, desktop ? kDesktopNarrower : 0, 0);
  RectButtonOpen = new TClickRectangle;
  lbButtonOpen =
      SetUpNftButton(RectButtonOpen, UIText(TUIText::OpenNFT),
                     desktop ? TTypeStep(kTypeButton) : TTypeStep(kTypeTitle), kSecondaryFill, kAccent, 50);
  RectButtonOpen->OnClick = [this] { RectButtonOpenClick(); };
  button->addWidget(RectButtonOpen);
  FColumn->addWidget(ButtonLayout);

  UploadingRectangle->hide();
  SetDisableDisappearRecursive(this);
}

// The texts, FImageName and FPreviewFileID stay those of the old record until the next Fill.
void TNftItemFrame::Reset() {
  PreviewFrame->EndDownload();
  UploadingRectangle->hide();
}

void TNftItemFrame::UpdateImage() { PreviewFrame->Update(); }

void TNftItemFrame::BeginDownload(int64_t fileID) {
  if (fileID == FPreviewFileID) PreviewFrame->BeginDownload();
}

void TNftItemFrame::DoProcessDownloadFile(int64_t fileID, int64_t total, int64_t done) {
  if (fileID == FPreviewFileID) PreviewFrame->DoProcessDownloadFile(total, done);
}

void TNftItemFrame::EndDownload(int64_t fileID) {
  if (fileID == FPreviewFileID) PreviewFrame->EndDownload();
}

// The base keeps no NFT ID to compare with, so it ignores the event; a descendant that shows
// uploads overrides this, as TNftCreatedItemFrame does.
void TNftItemFrame::Uploaded(int64_t) {}

// The tile passes itself, so one handler can serve many tiles. Both the picture and the button
// come here.
void TNftItemFrame::RectButtonOpenClick() {
  if (FOnOpenClick) GuardedCall([this] { FOnOpenClick(this); });
}

void TNftItemFrame::Fill(const TTileData& data) {
  FImageName = "$NFT_" + std::to_string(data.NftID);
  FPreviewFileID = data.ImageFileID;
  lbNftName->setText(QString::fromStdString(data.Name));
  PropertiesLabel->setText(QString::fromStdString(data.Properties));
  PropertiesLabel->setVisible(!data.Properties.empty());
  // A supply of 0 or 1 counts as a single item: no collection mark, no copies bar and no room kept
  // for the badge.
  const bool multiple = data.TotalSupply > 1;
  Panel2->setVisible(multiple);
  BarFrame->setVisible(multiple);
  PreviewFrame->SetFileBottomMargin(multiple ? kNftBadgeRoom : 0);
  UploadingRectangle->setVisible(data.IsUploading);
  // Number 3 of a supply of 10 gives the caption, a blank and "3/10". It is set for a single item
  // too, where the bar is hidden.
  BarFrame->CopiesLabel->setText(QString::fromStdString(GetUIText(data.CopiesText) + " " +
                                                        std::to_string(data.Number) + "/" +
                                                        std::to_string(data.TotalSupply)));
  PreviewFrame->SetFileName(data.DataFileName);
  PreviewFrame->SetImageName(FImageName);
  // A longer name, properties that appear or a hidden mark can change the height the column needs,
  // so this comes last.
  FitHeight();
}

void TNftItemFrame::FitHeight() { FitNftCardHeight(this, FColumn); }

void TNftItemFrame::paintEvent(QPaintEvent*) { PaintNftCardOutline(this); }

bool TNftItemFrame::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The fit follows QWidget's own handling and leaves its answer, which is returned, untouched.
  if (event->type() == QEvent::LayoutRequest) FitHeight();
  return handled;
}

void TNftItemFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The picture across the card, at most kNftPictureHeight high.
  const int side = std::max(0, width() - 2 * kNftTilePadding);
  // A tile 300 wide leaves 268 for the picture, cut to 220 high; one 200 wide leaves 168 and the
  // picture area is square.
  const int high = std::min(side, kNftPictureHeight);
  // A new fixed height makes the column lay itself out again, so it is set only when it differs.
  if (PreviewLayout->height() != high) PreviewLayout->setFixedHeight(high);
  PreviewFrame->setGeometry(0, 0, side, high);
  const int bar = BarFrame->sizeHint().height();
  // The bar lies along the picture's bottom edge: with a picture 220 high and a bar of 48 it
  // starts at 172.
  BarFrame->setGeometry(0, high - bar, side, bar);
  FitHeight();
}
