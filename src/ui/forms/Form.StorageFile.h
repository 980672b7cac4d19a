#pragma once
// One stored file: its name, size and type icon, and whether a valid copy of
// it lies in the download folder. Without a copy "Download" asks for the
// file's password and starts the download under a progress overlay (its
// cancel stops the download); with one "Open with..." (or the icon) opens the
// copy, and a press held 5001 ms or longer on either asks whether to delete
// the copy. Only the press that starts the same click counts: a click from
// the keyboard always opens. Events of other files are ignored.

#include <QLabel>
#include <optional>

#include "Frame.Execute.h"
#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Path.h"
#include "UI.Screens.h"

class TStorageFileForm : public TBaseForm, public IStorageFileForm {
 public:
  // A press held this long or longer asks to delete the local copy.
  static constexpr uint32_t kDeletePressMs = 5001;
  TStorageFileForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* vrtscrlbxStorageFile;
  QLabel* lblFileName2;
  TRectangle* rctnglBackMiddleRectangleDescription;
  TClickRectangle* Circle3;
  TImagePanel* imgFile;
  TPath* imgIconCheck;
  QLabel* lblFileName;
  QLabel* Text1;
  QLabel* lblFileSize;
  TClickRectangle* rctnglBackOpenWith;
  QLabel* lblOpenWith;
  TClickRectangle* CancelButton;
  QLabel* Label1;
  TClickRectangle* rctnglBackCreateLink;
  QLabel* lblCreateLink;
  TExecuteFrame* ExecuteFrame;

  Queries::TFileItem FFileItem;
  // The tick count of the pointer press that the next click ends, and the
  // control it was on; none for a click from the keyboard.
  std::optional<uint64_t> PressedTickCount;
  QWidget* PressedControl = nullptr;

  // IStorageFileForm
  void RefreshInfo(const Queries::TFileItem& fileItem) override;
  void ShowWait(bool wait) override;
  void BeginDownload(int64_t fileID) override;
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override;
  void EndDownload(const Queries::TFileItem& fileItem) override;

  // The click of `control` (the action button or the icon) with a copy known.
  void rctnglBackOpenWithClick(QWidget* control);
  void Rectangle1Click();
  void Image4Click();
  void NavigationBarCaptionResized();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DeleteLocalCopy();
};

void RegisterStorageFileScreen();
