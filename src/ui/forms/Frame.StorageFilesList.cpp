#include "Frame.StorageFilesList.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"

TStorageFilesListFrame::TStorageFilesListFrame(QWidget* parent) : TBaseFrame(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 10, 0, 0);
  column->setSpacing(0);
  ClosedBar = new TClosedBarFrame;
  ClosedBar->ActionNameLabel->setText(UIText(TUIText::Storage));
  column->addWidget(ClosedBar);
  RectFilter = new QWidget;
  auto* filter = new QVBoxLayout(RectFilter);
  filter->setContentsMargins(kScreenMargin, 8, kScreenMargin, 8);
  edtSearch = new TFileSearchEdit;
  ClearEditButton1 = edtSearch->ClearButton;
  filter->addWidget(edtSearch);
  column->addWidget(RectFilter);
  FilesView = new TScrollViewFrame;
  column->addWidget(FilesView, 1);
  QObject::connect(edtSearch, &QLineEdit::textChanged, this,
                   [this] { GuardedCall([this] { ApplyFilter(); }); });
  QObject::connect(FilesView->ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { Ani.Leave(true); });
}

void TStorageFilesListFrame::SetFiles(const std::vector<Queries::TFileItem>& files) {
  FFiles = files;
  std::vector<size_t> order(FFiles.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return FFiles[a].CreationTime > FFiles[b].CreationTime; });
  Ani.Cancel();
  FilesView->Content->Clear();
  // After the call that opened the panel; the files passed last are built.
  QTimer::singleShot(0, this, [this, order = std::move(order), number = ++FListNumber] {
    if (number == FListNumber) GuardedCall([&] { BuildRows(order); });
  });
}

void TStorageFilesListFrame::BuildRows(const std::vector<size_t>& order) {
  ScrollBoxScrollTo(FilesView->ScrollBox, 0, 0, false);
  FilesView->Content->setUpdatesEnabled(false);
  FilesView->Content->Clear();
  for (size_t index : order) {
    auto* row = new TFileItemFrame(FilesView->Content);
    row->SetFileItem(FFiles[index]);
    row->Tag = static_cast<int32_t>(index);
    row->OnMouseDown = [this](TFileItemFrame* pressed, QPointF point) {
      Ani.Start(pressed->Rectangle1, point);
    };
    row->OnMouseUp = [this](TFileItemFrame*) { Ani.Leave(false); };
    row->OnClick = [this, row] {
      FSelectedFileIndex = row->Tag;
      if (FOnItemClick) FOnItemClick(this);
    };
    row->show();
  }
  ApplyFilter();
  FilesView->Content->setUpdatesEnabled(true);
}

std::vector<TFileItemFrame*> TStorageFilesListFrame::Rows() const {
  std::vector<TFileItemFrame*> rows;
  for (QObject* child : FilesView->Content->children())
    if (auto* row = dynamic_cast<TFileItemFrame*>(child)) rows.push_back(row);
  return rows;
}

void TStorageFilesListFrame::ApplyFilter() {
  const QString search = edtSearch->text().toUpper();
  FilesView->Content->setUpdatesEnabled(false);
  TFileItemFrame* last = nullptr;
  for (TFileItemFrame* row : Rows()) {
    const bool shown = FileMatches(FFiles[static_cast<size_t>(row->Tag)], search);
    row->setVisible(shown);
    row->SetDividerVisible(true);
    if (shown) last = row;
  }
  if (last != nullptr) last->SetDividerVisible(false);
  FilesView->Content->DoRealign();
  FilesView->Content->setUpdatesEnabled(true);
}

Queries::TFileItem TStorageFilesListFrame::GetSelectedFile() const {
  if (FSelectedFileIndex < 0 || static_cast<size_t>(FSelectedFileIndex) >= FFiles.size()) return {};
  return FFiles[static_cast<size_t>(FSelectedFileIndex)];
}
