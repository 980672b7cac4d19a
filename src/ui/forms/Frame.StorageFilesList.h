#pragma once
// The panel that picks one of the account's stored files: its files newest
// first under a search over name and description (upper-cased), every shown
// row but the last over a divider. The owner passes the files and reads the
// tapped one back in its OnItemClick; the rows are built after the call that
// passed them has returned.

#include <QLineEdit>
#include <functional>
#include <vector>

#include "Frame.ClosedBar.h"
#include "Frame.FileItem.h"
#include "Frame.ScrollView.h"
#include "UI.BaseForm.h"
#include "UI.TouchAnimation.h"

class TStorageFilesListFrame : public TBaseFrame {
 public:
  explicit TStorageFilesListFrame(QWidget* parent = nullptr);

  TClosedBarFrame* ClosedBar;
  QWidget* RectFilter;
  TFileSearchEdit* edtSearch;
  TToolButton* ClearEditButton1;
  TScrollViewFrame* FilesView;

  std::vector<Queries::TFileItem> FFiles;
  int32_t FSelectedFileIndex = -1;
  std::function<void(TStorageFilesListFrame* sender)> FOnItemClick;
  TTouchAnimation Ani;

  void SetFiles(const std::vector<Queries::TFileItem>& files);
  // A copy of the last tapped file; an empty record before the first tap.
  Queries::TFileItem GetSelectedFile() const;
  std::vector<TFileItemFrame*> Rows() const;

 private:
  void BuildRows(const std::vector<size_t>& order);
  // Counts the lists passed, so that only the last one passed is built.
  uint64_t FListNumber = 0;
  void ApplyFilter();
};
