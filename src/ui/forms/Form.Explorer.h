#pragma once
// A browser of the local file system for picking a file (or a folder): the
// folder's "up" entry, its subfolders and (when a file is picked) its files;
// an empty folder path lists the volume roots. A tap on a file selects it, on
// a folder enters it; a double click on a file opens it with its default
// application. Back returns through the folders visited since the picker was
// opened; the four buttons open the home, pictures, downloads and documents
// folders. "Select" hands the chosen path to the caller and goes back. The
// folder shown is kept between uses; the history is not.

#include <QLabel>
#include <QListWidget>
#include <string>
#include <vector>

#include "Frame.PageState.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TExplorerForm : public TBaseForm, public IExplorerForm {
 public:
  // The kinds of entries, kept in each item's tag.
  enum TEntryKind : int { kFileEntry = 1, kFolderEntry = 2, kUpEntry = 3 };
  static constexpr int kItemHeight = 30;
  TExplorerForm();

  QLabel* Label17;
  QListWidget* ListBox1;
  // Shown over the list while it lists nothing.
  TEmptyStateFrame* EmptyState;
  TClickRectangle* Rectangle5;
  QLabel* Label2;
  TClickRectangle* Button1;
  TClickRectangle* Button4;
  TClickRectangle* Button5;
  TClickRectangle* Button6;
  TClickRectangle* Button7;

  std::vector<std::string> FHistory;
  std::string FSelectedDirectory;
  std::string FSelected;
  TFileNameProc FProc;
  std::function<void(const std::string&)> FLoadProc;
  uint8_t FSelectType = 0;

  // IExplorerForm
  void SelectFile(TFileNameProc proc) override;
  void SelectFolder(TFileNameProc proc);

  void LoadFolder(const std::string& path, bool addToHistory);
  void ItemClick(const std::string& path, int kind);
  void Button3Click();
  void Button1Click();

  // An entry's path and kind.
  static std::string EntryPath(const QListWidgetItem* item);
  static int EntryKind(const QListWidgetItem* item);

 private:
  void Start(TFileNameProc proc, uint8_t selectType, const QString& title);
  void AddEntry(const QString& text, const std::string& path, int kind);
};

void RegisterExplorerScreen();
