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
#include <string>
#include <vector>

#include "Frame.PageState.h"
#include "Frame.ScrollRecyclerView.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TPath;

// A row of the list: the entry's icon and its name. The list routes its
// presses and gives its click.
class TExplorerRow : public TClickRectangle {
 public:
  explicit TExplorerRow(QWidget* parent = nullptr);
  TPath* Icon;
  QLabel* Caption;
  // The entry shown, an index into the form's entries.
  int Entry = -1;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TExplorerForm : public TBaseForm, public IExplorerForm {
 public:
  enum TEntryKind : int { kFileEntry = 1, kFolderEntry = 2, kUpEntry = 3 };
  static constexpr int kItemHeight = 44;
  struct TEntry {
    QString Text;
    std::string Path;
    int Kind;
  };
  TExplorerForm();

  QLabel* Label17;
  // The entries in rows made only while in view: a folder may hold many.
  TScrollRecyclerViewFrame* ListBox1;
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

  // The entries listed, in order.
  const std::vector<TEntry>& Entries() const { return FEntries; }
  // The row that shows entry `index`, the list scrolled to it first;
  // nullptr for an index outside the entries.
  TExplorerRow* RowOf(int index);

 protected:
  // A double click on a file's row opens the file.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Start(TFileNameProc proc, uint8_t selectType, const QString& title);
  void AddEntry(const QString& text, const std::string& path, int kind);
  void ShowEntries();
  void SupplyRow(int index, TRecyclerViewFrame::TRecyclerControl& item);
  void RowClick(const TExplorerRow* row);
  std::vector<TEntry> FEntries;
  std::vector<TExplorerRow*> FRows;
};

void RegisterExplorerScreen();
