#include "Form.StorageFile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Graphics.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.Resources.h"
#include "UI.StorageSize.h"

namespace {

constexpr int kIconCircleSide = 96;
constexpr int kFileIconSide = 56;
constexpr int kCheckSide = 24;

// Whole milliseconds of the screens' clock.
uint64_t TickMs() { return static_cast<uint64_t>(std::llround(UIClockNow() * 1000)); }

bool LocalCopyExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

TStorageFileForm::TStorageFileForm() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);
  NavigationBar = AddMenuBar(column, {});
  NavigationBar->ActionButton->OnClick = [] { GuardedCall([] { UI().ShowQuickAccess(); }); };

  QVBoxLayout* rows = nullptr;
  vrtscrlbxStorageFile = AddControlledScrollBox(this, column, rows, TPageScroll::Both,
                                                {kScreenMargin, 0, kScreenMargin, kScreenMargin});
  FillPage(vrtscrlbxStorageFile->viewport(), kBackground);
  rows->setSpacing(12);

  // The card names the file in full and the top bar shortened: a title
  // with the name a third time would only push the actions down.
  lblFileName2 = MakeLabel(this, {}, kTypeDisplay, kHeadline);
  lblFileName2->hide();

  rctnglBackMiddleRectangleDescription = new TRectangle;
  rctnglBackMiddleRectangleDescription->FillColor = kWhite;
  rctnglBackMiddleRectangleDescription->XRadius = rctnglBackMiddleRectangleDescription->YRadius = kCardRadius;
  auto* card = new QVBoxLayout(rctnglBackMiddleRectangleDescription);
  card->setContentsMargins(16, 16, 16, 16);
  card->setSpacing(6);
  Circle3 = new TClickRectangle;
  Circle3->FillColor = kLightPanel;
  Circle3->XRadius = Circle3->YRadius = kIconCircleSide / 2.0;
  Circle3->setFixedSize(kIconCircleSide, kIconCircleSide);
  // The file's picture opens it, as the action under it does.
  Circle3->setAccessibleName(UIText(TUIText::StorageFileOpenWith));
  imgFile = new TImagePanel(Circle3);
  imgFile->setGeometry((kIconCircleSide - kFileIconSide) / 2, (kIconCircleSide - kFileIconSide) / 2,
                       kFileIconSide, kFileIconSide);
  imgFile->setAttribute(Qt::WA_TransparentForMouseEvents);
  imgIconCheck = new TPath(Circle3);
  imgIconCheck->Data = KitIcon("check");
  imgIconCheck->SetFillColor(kRise);
  imgIconCheck->setGeometry(kIconCircleSide - kCheckSide - 4, kIconCircleSide - kCheckSide - 4, kCheckSide,
                            kCheckSide);
  imgIconCheck->setAttribute(Qt::WA_TransparentForMouseEvents);
  card->addWidget(Circle3, 0, Qt::AlignHCenter);
  lblFileName = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  lblFileName->setWordWrap(true);
  lblFileName->setAlignment(Qt::AlignCenter);
  Text1 = MakeLabel(nullptr, UIText(TUIText::StorageFileOfflineAccess), kTypeSmall, kSecondary);
  Text1->setAlignment(Qt::AlignCenter);
  lblFileSize = MakeLabel(nullptr, UIText(TUIText::FileSize), kTypeSmall, kSecondary);
  lblFileSize->setAlignment(Qt::AlignCenter);
  for (QLabel* label : {lblFileName, Text1, lblFileSize}) card->addWidget(label);
  rows->addWidget(rctnglBackMiddleRectangleDescription);

  rctnglBackOpenWith = new TClickRectangle;
  lblOpenWith = SetUpTextButton(rctnglBackOpenWith, UIText(TUIText::StorageFileOpenWith), kAccent, kWhite);
  rows->addWidget(rctnglBackOpenWith);
  // The top bar's Back is the way back; a second one under the action
  // would repeat it.
  CancelButton = new TClickRectangle(this);
  Label1 = SetUpTextButton(CancelButton, UIText(TUIText::Back), kSecondaryFill, kAccent);
  CancelButton->hide();
  rctnglBackCreateLink = new TClickRectangle;
  lblCreateLink = SetUpTextButton(rctnglBackCreateLink, UIText(TUIText::CreateLink), kWhite, kAccent);
  rctnglBackCreateLink->StrokeColor = kStroke;
  rows->addWidget(rctnglBackCreateLink);
  rows->addStretch(1);

  ExecuteFrame = new TExecuteFrame(this);
  ExecuteFrame->hide();
  ExecuteFrame->Circle->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  ExecuteFrame->Circle->SetCancelVisible(true);
  ExecuteFrame->Circle->FOnCancel = [this] {
    GuardedCall([this] {
      ShowWait(false);
      AppCore().CancelDownload(FFileItem.FileID);
    });
  };

  CancelButton->OnClick = [this] { NavigationBar->BackButtonClick(); };
  rctnglBackCreateLink->OnClick = [this] { GuardedCall([this] { Image4Click(); }); };
  for (QWidget* control : {static_cast<QWidget*>(rctnglBackOpenWith), static_cast<QWidget*>(Circle3)})
    control->installEventFilter(this);
  // Until a file is handed over there is no name, size or copy to tell of,
  // and nothing to open, fetch or link.
  lblFileName->setText(kNoValue);
  lblFileSize->setText(UIText(TUIText::FileSize) + " " + kNoValue);
  Text1->hide();
  imgIconCheck->hide();
  for (TClickRectangle* action : {rctnglBackOpenWith, rctnglBackCreateLink, Circle3})
    action->setEnabled(false);
}

void TStorageFileForm::RefreshInfo(const Queries::TFileItem& fileItem) {
  FFileItem = fileItem;
  NavigationBarCaptionResized();
  const QString name = QString::fromStdString(fileItem.FileName);
  lblFileName2->setText(name);
  lblFileName->setText(name);
  lblFileSize->setText(UIText(TUIText::FileSize) + " " +
                       QString::fromStdString(FormatFileSize(BytesToKB(fileItem.FileSize))));
  imgFile->StyleLookup = TResourcesForm::GetFileImageStyle(fileItem.FileName, true);
  imgFile->update();
  const bool local = !fileItem.LocalFilePath.empty();
  Text1->show();
  for (TClickRectangle* action : {rctnglBackOpenWith, rctnglBackCreateLink, Circle3})
    action->setEnabled(true);
  imgIconCheck->setVisible(local);
  imgIconCheck->raise();
  // A listed file is there to fetch: without a copy here it is not downloaded yet.
  Text1->setText(UIText(local ? TUIText::StorageFileOfflineAccess : TUIText::NotDownloadedYet));
  lblOpenWith->setText(UIText(local ? TUIText::StorageFileOpenWith : TUIText::StorageFileDownload));
  if (local) {
    Circle3->OnClick = [this] { GuardedCall([this] { rctnglBackOpenWithClick(Circle3); }); };
    rctnglBackOpenWith->OnClick = [this] {
      GuardedCall([this] { rctnglBackOpenWithClick(rctnglBackOpenWith); });
    };
  } else {
    Circle3->OnClick = nullptr;
    rctnglBackOpenWith->OnClick = [this] { GuardedCall([this] { Rectangle1Click(); }); };
  }
}

void TStorageFileForm::ShowWait(bool wait) {
  if (wait) {
    ExecuteFrame->Show(this);
    ExecuteFrame->Circle->SetCancelVisible(true);
  } else {
    ExecuteFrame->Hide();
  }
}

void TStorageFileForm::BeginDownload(int64_t fileID) {
  if (fileID != FFileItem.FileID) return;
  ShowWait(true);
  DoProcessDownloadFile(fileID, 100, 0);
}

void TStorageFileForm::DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) {
  if (fileID != FFileItem.FileID) return;
  ExecuteFrame->DoProcess(size, ShownProgress(size, position));
}

void TStorageFileForm::EndDownload(const Queries::TFileItem& fileItem) {
  if (fileItem.FileID != FFileItem.FileID) return;
  RefreshInfo(fileItem);
  ShowWait(false);
  UI().ShowMessage(GetUIText(TUIText::DownloadedSuccessfully));
}

void TStorageFileForm::rctnglBackOpenWithClick(QWidget* control) {
  const bool pressedHere = PressedTickCount.has_value() && PressedControl == control;
  // Unsigned, so that a tick count that wrapped still gives the time held.
  const uint32_t held = pressedHere ? static_cast<uint32_t>(TickMs() - *PressedTickCount) : 0;
  PressedTickCount.reset();
  PressedControl = nullptr;
  if (!LocalCopyExists(FFileItem.LocalFilePath)) {
    UI().ShowToastMessage(GetUIText(TUIText::NotDownloadedYet));
    return;
  }
  if (held < kDeletePressMs) {
    UI().ShowPreviewFile(FFileItem.LocalFilePath);
    return;
  }
  // Deleting is asked first; the copy stays on Cancel.
  UI().ShowMessageOKCancel(
      GetUIText(TUIText::DeleteDownloadedCopy),
      [this, fileID = FFileItem.FileID](bool ok) {
        if (ok && fileID == FFileItem.FileID) GuardedCall([this] { DeleteLocalCopy(); });
      },
      false);
}

void TStorageFileForm::DeleteLocalCopy() {
  if (LocalCopyExists(FFileItem.LocalFilePath)) TFolder::DeleteFile(FFileItem.LocalFilePath);
  FFileItem.LocalFilePath.clear();
  RefreshInfo(FFileItem);
}

void TStorageFileForm::Rectangle1Click() {
  UI().ShowQueryPassword("Enter file password", [fileID = FFileItem.FileID](const std::string& password) {
    GuardedCall([&] { AppCore().DownloadFile(fileID, password); });
  });
}

void TStorageFileForm::Image4Click() { UI().ShowUnderConstruction(); }

void TStorageFileForm::NavigationBarCaptionResized() {
  QLabel* caption = NavigationBar->Caption;
  caption->setText(EllipsisText(QString::fromStdString(FFileItem.FileName), caption->width() - 220,
                                caption->font(), 3, 5));
}

bool TStorageFileForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rctnglBackOpenWith || watched == Circle3) {
    if (event->type() == QEvent::MouseButtonPress) {
      PressedTickCount = TickMs();
      PressedControl = static_cast<QWidget*>(watched);
    }
    // A click from the keyboard is never held, whatever press came before.
    if (event->type() == QEvent::KeyPress) {
      PressedTickCount.reset();
      PressedControl = nullptr;
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void TStorageFileForm::resizeEvent(QResizeEvent* event) {
  TBaseForm::resizeEvent(event);
  NavigationBarCaptionResized();
}

void RegisterStorageFileScreen() {
  RegisterScreen(TScreenSlot::StorageFile, [] { return new TStorageFileForm; });
}
