#pragma once
// Uploads one local file to the distributed storage: the file's name and
// size, a preview when it is a picture (else its file-type icon), its
// description, password and the name it is stored under. Upload hands them
// to the core, which asks about the fee; then the screen follows the upload's
// events (its identity, then its file ID; others pass it by) with a progress
// overlay, and ends with a message that sends the user back. The overlay
// cannot cancel an upload.

#include <QLabel>
#include <QLineEdit>

#include "Frame.Execute.h"
#include "Frame.NavigationTextBar.h"
#include "UI.AccountFields.h"
#include "UI.BaseForm.h"
#include "UI.Rectangle.h"
#include "UI.Screens.h"

// A rounded rectangle filled with a picture.
class TPreviewRectangle : public TRectangle {
 public:
  using TRectangle::TRectangle;
  QImage Picture;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TStorageUploadForm : public TBaseForm, public IStorageUploadForm {
 public:
  // The largest picture, in pixels, that is decoded for the preview.
  static constexpr int64_t kPreviewPixelCap = 4096 * 4096;
  static constexpr int kPreviewWidth = 306;
  static constexpr int kPreviewHeight = 180;
  TStorageUploadForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* lblFileName;
  QLabel* lblFileSize;
  QWidget* PreviewLayout;
  TPreviewRectangle* PreviewRectangle;
  TImagePanel* imgFile;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  TWaitButton* Rectangle5;
  QLabel* Label2;
  TArcFrame* Circle;
  TKeyboardSpacer* BottomLayout;
  TExecuteFrame* ExecuteFrame;

  std::string FFileName;
  // The upload this screen started: its identity, then the file ID the core
  // gave that identity; both empty before a start and after its end.
  std::string FFileIdentity;
  int64_t FFileID = 0;
  void ForgetUpload();
  int32_t FFileCategory = 0;

  // IStorageUploadForm
  void ShowAddFile(const std::string& filePath, int32_t fileCategory) override;
  void ShowWait(bool wait) override;
  void DoAddUploadFile(const std::string& fileIdentity) override;
  void SetFileIdentity(const std::string& fileIdentity, int64_t fileID) override;
  void BeginUpload(int64_t fileID) override;
  void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) override;
  void EndUpload(int64_t fileID, bool success, const std::string& reason) override;

  void FormShow();
  void Rectangle5Click();

 private:
  void FormVirtualKeyboardShown(bool shown, int height);
  // Shows the icon of `filePath`'s type in the file's place.
  void ShowFileIcon(const std::string& filePath);
};

void RegisterStorageUploadScreen();
