#pragma once
// The home screen of the distributed storage: the usage of the node's
// storage, the files it is given in three tabs (all, the logged-in
// account's own, the ten newest) under one search over name and
// description, the first two sorted by name, size or date. A row opens the
// file's screen; the Create tab opens the upload menu, whose entries ask for
// the system's photo or file dialog (code 200); the chosen path opens the
// upload screen. The lists are rebuilt after the call that gave the files has
// returned; a list without a row to show says so.

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <vector>

#include "Frame.FileItem.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.PageState.h"
#include "Frame.PickerView.h"
#include "Frame.ScrollView.h"
#include "Frame.StorageFileActions.h"
#include "Frame.StorageNavigation.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.KitChoice.h"
#include "UI.Screens.h"
#include "UI.StorageSize.h"
#include "UI.TouchAnimation.h"

class TStorageExplorerForm : public TBaseForm, public IStorageExplorerForm {
 public:
  // How many of the newest files "Last" lists.
  static constexpr size_t kLastCount = 10;
  // The request code of both dialogs, and the other code this screen takes.
  static constexpr int32_t kUploadCode = 200;
  static constexpr int32_t kUploadOtherCode = 201;
  TStorageExplorerForm();

  TNavigationTextBarFrame* NavigationBar;
  TClickRectangle* MiddleRectangle;
  TArcFrame* Circle;
  QLabel* PercentsText;
  QLabel* HowMuchIsFreeLabel;
  TClickRectangle* ControlStorageLabel;
  TFileSearchEdit* edtSearch;
  TToolButton* ClearEditButton1;
  QTabWidget* TabControl;
  QWidget* TabItem1;
  QWidget* TabItem2;
  QWidget* TabItem3;
  TKitChoice* cbbFilterFile;
  TKitChoice* cbbSave;
  TScrollViewFrame* FilesView;
  TScrollViewFrame* SelfView;
  TScrollViewFrame* LastView;
  // Each list with its loading and empty states.
  TListStatesFrame* FilesStates;
  TListStatesFrame* SelfStates;
  TListStatesFrame* LastStates;
  TStorageNavigationFrame* NavigationFrame;
  TPickerViewFrame* PickerView;
  TStorageFileActionsFrame* ActionsFrame;

  std::vector<Queries::TFileItem> Files;
  TTouchAnimation Ani;

  // IStorageExplorerForm
  void SetStorageScope(const Queries::TStorage& storage) override;
  void SetFiles(const std::vector<Queries::TFileItem>& files) override;
  void DoSelectFile(const std::string& fileName, int32_t targetID) override;

  void CloseMultiView();
  void Image6Click();
  void ClickImageMenu();
  void ClickFileMenu();
  void Image7Click();
  void cbbFilterFileChange();
  void cbbSaveChange();
  // The rows of a list in their order.
  static std::vector<TFileItemFrame*> Rows(const TScrollViewFrame* list);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RebuildLists();
  void AddRow(TScrollViewFrame* list, size_t index);
  void SortList(TScrollViewFrame* list, int order);
  void ApplyFilter();

  bool FFilesKnown = false;
};

void RegisterStorageExplorerScreen();
