#include "Frame.NftPreview.h"

#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Graphics.h"
#include "UI.Resources.h"

namespace {

constexpr int kNftCircleSide = 48;
constexpr int kNftFileImageSide = 64;
constexpr int kNftFileNameMargin = 20;
// The shortened name keeps this many leading characters, and the two before
// the extension's point.
constexpr int kNftFileNameHead = 10;
constexpr int kNftFileNameBeforePoint = 2;

// Lives as long as the process; holds only live frames.
std::vector<TNftPreviewFrame*>& NftPreviewList() {
  static std::vector<TNftPreviewFrame*> list;
  return list;
}

int64_t gNftScalings = 0;

}  // namespace

TNftPreviewFrame::TNftPreviewFrame(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  PreviewImage = new TBitmapRectangle(this);
  PreviewImage->XRadius = PreviewImage->YRadius = 10;
  PreviewImage->FillColor = kMenuArea;

  FileLayout = new QWidget(this);
  auto* file = new QVBoxLayout(FileLayout);
  file->setContentsMargins(0, 0, 0, 0);
  file->setSpacing(8);
  FileImage = new TImagePanel(nullptr, "emblem_nft");
  FileImage->setFixedSize(kNftFileImageSide, kNftFileImageSide);
  file->addWidget(FileImage, 0, Qt::AlignHCenter);
  FileNameLabel = MakeLabel(nullptr, {}, kTypeSmall, kHeadline);
  FileNameLabel->setAlignment(Qt::AlignCenter);
  FileNameLabel->setWordWrap(false);
  FileNameLabel->setContentsMargins(0, 0, 0, 0);
  auto* name = new QVBoxLayout;
  name->setContentsMargins(kNftFileNameMargin, 0, kNftFileNameMargin, 0);
  name->addWidget(FileNameLabel);
  file->addLayout(name);
  FileNameLabel->installEventFilter(this);

  Circle = new TArcFrame(this);
  Circle->resize(kNftCircleSide, kNftCircleSide);
  Circle->CircleFillColor = kExecuteCircle;
  Circle->StrokeColor = kControlGrey;
  Circle->StrokeThickness = 2;
  Circle->SetCancelVisible(false);
  ShowProgress(false);

  NftPreviewList().push_back(this);
}

TNftPreviewFrame::~TNftPreviewFrame() {
  std::vector<TNftPreviewFrame*>& list = NftPreviewList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<TNftPreviewFrame*>& TNftPreviewFrame::Previews() { return NftPreviewList(); }

int64_t TNftPreviewFrame::Scalings() { return gNftScalings; }

void TNftPreviewFrame::SetImageName(const std::string& name) {
  FImageName = name;
  Update();
}

void TNftPreviewFrame::SetBitmap(const QImage* bitmap) { FBitmap = bitmap; }

void TNftPreviewFrame::SetFileName(const std::string& fileName) {
  FFileName = fileName;
  FileImage->StyleLookup = TResourcesForm::GetFileImageStyle(fileName, true);
  FileImage->update();
  ShortenFileName();
}

void TNftPreviewFrame::Update() {
  const QImage* picture = FBitmap;
  if (picture == nullptr && ResourcesForm != nullptr && !FImageName.empty())
    picture = ResourcesForm->GetBitmap("wallet_emblem_" + FImageName);
  if (picture != nullptr && !picture->isNull()) {
    FBitmapFill = true;
    AssignSharedBitmap(*picture);
    FileLayout->hide();
  } else {
    FBitmapFill = false;
    SetFillBitmap({});
    FileLayout->show();
  }
}

bool TNftPreviewFrame::ShowsSameImage(const TNftPreviewFrame& other) const {
  return &other != this && !other.FImageName.empty() && other.FImageName == FImageName &&
         other.PreviewImage->size() == PreviewImage->size();
}

void TNftPreviewFrame::AssignSharedBitmap(const QImage& picture) {
  const std::vector<TNftPreviewFrame*>& list = NftPreviewList();
  for (TNftPreviewFrame* other : list) {
    if (ShowsSameImage(*other) && !other->FFillBitmap.isNull()) return SetFillBitmap(other->FFillBitmap);
  }
  const QSize size = PreviewImage->size();
  // Not laid out yet: the resize that follows draws it.
  if (size.isEmpty()) return SetFillBitmap({});
  const qreal ratio = devicePixelRatioF();
  QImage scaled = ScaleCentredCrop(picture, size * ratio);
  scaled.setDevicePixelRatio(ratio);
  ++gNftScalings;
  SetFillBitmap(scaled);
  for (TNftPreviewFrame* other : list) {
    if (ShowsSameImage(*other)) other->SetFillBitmap(scaled);
  }
}

void TNftPreviewFrame::SetFillBitmap(const QImage& bitmap) {
  FFillBitmap = bitmap;
  PreviewImage->SetBitmap(FBitmapFill ? bitmap : QImage());
}

void TNftPreviewFrame::SetFileBottomMargin(int margin) {
  SetControlMargins(FileLayout, QMarginsF(0, 0, 0, margin));
  resizeEvent(nullptr);
}

void TNftPreviewFrame::BeginDownload() { ShowProgress(true); }

void TNftPreviewFrame::DoProcessDownloadFile(int64_t total, int64_t done) {
  if (Circle->isHidden()) ShowProgress(true);
  Circle->AnimateProgressTo(done, total, kLeastSweep);
}

void TNftPreviewFrame::EndDownload() { ShowProgress(false); }

void TNftPreviewFrame::ShowProgress(bool on) {
  Circle->setVisible(on);
  Circle->Reset();
  // A sweep still moving from the last download must not overrun the reset.
  Circle->EndAngleAnimation.StopAtCurrent();
  Circle->SetEndAngle(kLeastSweep);
  Circle->SetRotating(on);
}

void TNftPreviewFrame::ShortenFileName() {
  const QString full = QString::fromStdString(FFileName);
  const int point = full.lastIndexOf('.');
  // A name without an extension keeps its whole text.
  if (point < 0) return FileNameLabel->setText(full);
  const int tail = static_cast<int>(full.size()) - point + kNftFileNameBeforePoint;
  FileNameLabel->setText(
      EllipsisText(full, FileNameLabel->width() - 20, FileNameLabel->font(), kNftFileNameHead, tail));
}

void TNftPreviewFrame::resizeEvent(QResizeEvent* event) {
  if (event != nullptr) QWidget::resizeEvent(event);
  const bool resized = PreviewImage->size() != size();
  PreviewImage->setGeometry(rect());
  const QMarginsF margins = ControlMargins(FileLayout);
  const int fileHeight = FileLayout->sizeHint().height();
  const int room = height() - static_cast<int>(margins.top() + margins.bottom());
  FileLayout->setGeometry(0, static_cast<int>(margins.top()) + (room - fileHeight) / 2, width(), fileHeight);
  Circle->move((width() - Circle->width()) / 2, (height() - Circle->height()) / 2);
  Circle->raise();
  if (resized) Update();
}

bool TNftPreviewFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FileNameLabel && event->type() == QEvent::Resize) ShortenFileName();
  return QWidget::eventFilter(watched, event);
}
