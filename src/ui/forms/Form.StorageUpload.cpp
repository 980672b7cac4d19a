#include "Form.StorageUpload.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.Resources.h"
#include "UI.StorageSize.h"

namespace {

constexpr int kFileIconSize = 96;
// The keyboard covers this much of the spacer's room.
constexpr int kKeyboardOverlap = 70;

QLineEdit* MakeEdit(TUIText promptText) {
  auto* edit = new QLineEdit;
  SetPrompt(edit, UIText(promptText));
  SetWidgetFontSize(edit, kTypeBody);
  ApplyAppStyle(edit, "UEditStyle");
  return edit;
}

}  // namespace

void TPreviewRectangle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipPath(RoundedRectPath(QRectF(rect()), XRadius, YRadius, Corners));
  painter.drawImage(rect(), Picture);
}

TStorageUploadForm::TStorageUploadForm() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);
  // The kit's back button is its text alone, so the text stays.
  NavigationBar = AddCaptionBar(column, UIText(TUIText::UploadFile));

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both,
                                         {kScreenMargin, 0, kScreenMargin, kScreenMargin});
  FillPage(VertScrollBox->viewport(), kBackground);
  rows->setSpacing(10);

  PreviewLayout = new QWidget;
  auto* preview = new QVBoxLayout(PreviewLayout);
  preview->setContentsMargins(0, 0, 0, 0);
  PreviewRectangle = new TPreviewRectangle;
  PreviewRectangle->XRadius = PreviewRectangle->YRadius = kCardRadius;
  PreviewRectangle->setFixedSize(kPreviewWidth, kPreviewHeight);
  preview->addWidget(PreviewRectangle, 0, Qt::AlignHCenter);
  rows->addWidget(PreviewLayout);
  imgFile = new TImagePanel;
  imgFile->setFixedSize(kFileIconSize, kFileIconSize);
  rows->addWidget(imgFile, 0, Qt::AlignHCenter);
  // Until a file is handed over there is nothing to upload: the screen says
  // so, and Upload waits for the file.
  lblFileName = MakeLabel(nullptr, UIText(TUIText::NoFileChosen), kTypeButton, kHeadline);
  lblFileName->setWordWrap(true);
  lblFileName->setAlignment(Qt::AlignCenter);
  SetTextWeightMedium(lblFileName);
  rows->addWidget(lblFileName);
  lblFileSize = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  lblFileSize->setAlignment(Qt::AlignCenter);
  lblFileSize->hide();
  rows->addWidget(lblFileSize);

  Edit3 = MakeEdit(TUIText::FileNameInStorage);
  Edit1 = MakeEdit(TUIText::FileDescription);
  Edit2 = MakePasswordEdit(UIText(TUIText::Password));
  // The password reads at the size of the two fields above it.
  SetWidgetFontSize(Edit2, kTypeBody);
  AddRevealButton(Edit2);
  for (QLineEdit* edit : {Edit3, Edit1, Edit2}) rows->addWidget(edit);

  Rectangle5 = new TWaitButton(UIText(TUIText::ButtonUpload));
  Label2 = Rectangle5->Label;
  Circle = Rectangle5->Circle;
  Circle->StrokeColor = kSpinnerTrack;
  rows->addWidget(Rectangle5);
  BottomLayout = new TKeyboardSpacer(0);
  BottomLayout->Animation.OnFinish = [this] {
    ScrollIntoView(focusWidget(), VertScrollBox, QMarginsF(0, 20, 0, BottomLayout->height() + 20), true);
  };
  rows->addWidget(BottomLayout);
  rows->addStretch(1);
  SetDisableDisappearRecursive(VertScrollBox);

  ExecuteFrame = new TExecuteFrame(this);
  ExecuteFrame->hide();
  ExecuteFrame->Circle->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  ExecuteFrame->Circle->SetCancelVisible(true);
  ExecuteFrame->Circle->FOnCancel = [] { GuardedCall([] { UI().ShowToastMessage("can't cancel"); }); };

  Rectangle5->OnClick = [this] { GuardedCall([this] { Rectangle5Click(); }); };
  OnShow = [this] { FormShow(); };
  OnVirtualKeyboard(this, [this](bool shown, int height) { FormVirtualKeyboardShown(shown, height); });
  ShowAddFile({}, 0);
  ShowWait(false);
}

void TStorageUploadForm::ShowAddFile(const std::string& filePath, int32_t fileCategory) {
  ForgetUpload();
  FFileName = filePath;
  FFileCategory = fileCategory;
  Rectangle5->setEnabled(!filePath.empty());
  if (filePath.empty()) {
    lblFileName->setText(UIText(TUIText::NoFileChosen));
    lblFileSize->clear();
    lblFileSize->hide();
    PreviewLayout->hide();
    // The file's place shows a plain file, the one yet to come.
    ShowFileIcon(filePath);
    return;
  }
  lblFileName->setText(QString::fromStdString(std::filesystem::path(filePath).filename().string()));
  lblFileSize->setText(QString::fromStdString(FormatFileSize(GetFileSizeKB(filePath))));
  lblFileSize->show();
  // A new file starts empty: the previous file's name, typed on, would name
  // this one wrong (the core takes the local file's name for an empty one).
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  // Decoded under the cap and straight at the preview's size, so that a huge
  // picture costs neither the memory nor the time of its full size.
  QImage picture;
  if (TryLoadPreview(QString::fromStdString(filePath), PreviewRectangle->size(), kPreviewPixelCap, picture)) {
    PreviewRectangle->Picture = picture;
    PreviewRectangle->update();
    PreviewLayout->show();
    imgFile->hide();
  } else {
    PreviewRectangle->Picture = QImage();
    PreviewLayout->hide();
    ShowFileIcon(filePath);
  }
}

void TStorageUploadForm::ShowFileIcon(const std::string& filePath) {
  imgFile->StyleLookup = TResourcesForm::GetFileImageStyle(filePath, true);
  imgFile->update();
  imgFile->show();
}

void TStorageUploadForm::ShowWait(bool wait) { Rectangle5->ShowWait(wait); }

void TStorageUploadForm::DoAddUploadFile(const std::string& fileIdentity) {
  if (fileIdentity == FFileIdentity) ShowWait(true);
}

void TStorageUploadForm::SetFileIdentity(const std::string& fileIdentity, int64_t fileID) {
  if (!FFileIdentity.empty() && fileIdentity == FFileIdentity) FFileID = fileID;
}

void TStorageUploadForm::BeginUpload(int64_t fileID) {
  if (FFileID == 0 || fileID != FFileID) return;
  ShowWait(false);
  ExecuteFrame->Show(this);
  ExecuteFrame->Circle->SetCancelVisible(true);
  DoProcessUploadFile(FFileID, 100, 0);
}

void TStorageUploadForm::DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) {
  if (FFileID == 0 || fileID != FFileID) return;
  ExecuteFrame->DoProcess(size, ShownProgress(size, position));
}

void TStorageUploadForm::EndUpload(int64_t fileID, bool success, const std::string& reason) {
  if (FFileID == 0 || fileID != FFileID) return;
  // Told once: the later tries of a file that failed go on in the background
  // and are not this screen's to report.
  ForgetUpload();
  ExecuteFrame->Hide();
  std::string message = GetUIText(success ? TUIText::UploadedSuccessfully : TUIText::FilePartsUploadedLater);
  if (!success && !reason.empty()) message += "\r\r" + reason;
  // OK closes the message; it leaves the upload screen only while that is
  // still the one shown, never a screen the user has gone on to.
  UI().ShowMessageOK(message, [form = QPointer<TStorageUploadForm>(this)] {
    if (form != nullptr && Application().ActiveForm() == form) UI().Backward();
  });
}

void TStorageUploadForm::FormShow() {
  ClearFormFocus(this);
  ShowWait(false);
}

void TStorageUploadForm::ForgetUpload() {
  FFileIdentity.clear();
  FFileID = 0;
}

void TStorageUploadForm::Rectangle5Click() {
  ClearFormFocus(this);
  ForgetUpload();
  // The core sets the identity before it asks anything, so that its report
  // of the queued file finds it here.
  AppCore().DoAddFile(FFileName, Edit3->text().toStdString(), Edit1->text().toStdString(),
                      Edit2->text().toStdString(), 0, FFileIdentity);
}

void TStorageUploadForm::FormVirtualKeyboardShown(bool shown, int height) {
  BottomLayout->AnimateTo(shown ? std::max(0, height - kKeyboardOverlap) : 0);
}

void RegisterStorageUploadScreen() {
  RegisterScreen(TScreenSlot::StorageUpload, [] { return new TStorageUploadForm; });
}
