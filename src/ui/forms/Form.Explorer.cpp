#include "Form.Explorer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <filesystem>

#include "Lib.Folders.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.Path.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHeaderHeight = 56;
constexpr int kToolHeight = 48;
constexpr int kEntryIconSide = 24;

// The icon of an entry kind and its colour.
std::pair<const char*, uint32_t> EntryIcon(int kind) {
  switch (kind) {
    case TExplorerForm::kFileEntry: return {"copy", kSecondary};
    case TExplorerForm::kUpEntry: return {"back", kAccent};
    default: return {"storage", kAccent};
  }
}

TClickRectangle* MakeToolButton(const char* icon, const QString& name) {
  auto* button = new TClickRectangle;
  button->FillColor = kLightButton;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(kToolHeight);
  button->setAccessibleName(name);
  auto* path = new TPath(button);
  path->Data = KitIcon(icon);
  path->SetFillColor(kAccent);
  path->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* box = new QVBoxLayout(button);
  box->setContentsMargins(0, 0, 0, 0);
  path->setFixedSize(kEntryIconSide, kEntryIconSide);
  box->addWidget(path, 0, Qt::AlignCenter);
  return button;
}

// The last element of a path ("" for a root).
std::string LastElement(const std::string& path) {
  fs::path p(path);
  if (p.has_filename()) return p.filename().string();
  return p.parent_path().filename().string();
}

}  // namespace

TExplorerRow::TExplorerRow(QWidget* parent) : TClickRectangle(parent) {
  FillColor = kSurface;
  setFixedHeight(TExplorerForm::kItemHeight);
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  line->setSpacing(kSpaceMedium);
  Icon = new TPath;
  Icon->setFixedSize(kEntryIconSide, kEntryIconSide);
  Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(Icon);
  Caption = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(Caption, 1);
}

void TExplorerRow::mousePressEvent(QMouseEvent* event) {
  TClickRectangle::mousePressEvent(event);
  // The list routed it here: it goes no further.
  event->accept();
}

void TExplorerRow::mouseReleaseEvent(QMouseEvent*) {
  // The list has given the click already (or the press became a scroll).
  EndPress();
}

TExplorerForm::TExplorerForm() {
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  auto* header = new TRectangle;
  header->FillColor = kAccent;
  header->setFixedHeight(kHeaderHeight);
  auto* headerBox = new QVBoxLayout(header);
  headerBox->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  Label17 = MakeLabel(nullptr, {}, kTypeTitle, kWhite);
  Label17->setAlignment(Qt::AlignCenter);
  SetTextWeightMedium(Label17);
  headerBox->addWidget(Label17);
  column->addWidget(header);

  ListBox1 = new TScrollRecyclerViewFrame;
  ListBox1->Content->FOnAppearEvent = [this](TRecyclerViewFrame&, int32_t index,
                                             TRecyclerViewFrame::TRecyclerControl& item) {
    SupplyRow(index, item);
  };
  // A row scrolling out is free again for another entry.
  ListBox1->Content->FOnDisappearEvent = [](TRecyclerViewFrame&, int32_t,
                                            TRecyclerViewFrame::TRecyclerControl& item) {
    item.Control = nullptr;
  };
  ListBox1->ScrollBox->viewport()->installEventFilter(this);
  // A folder with nothing to list says so over the list's place.
  auto* listPlace = new QWidget;
  auto* stack = new QGridLayout(listPlace);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(ListBox1, 0, 0);
  EmptyState = new TEmptyStateFrame("storage", UIText(TUIText::EmptyFolder));
  stack->addWidget(EmptyState, 0, 0, Qt::AlignCenter);
  column->addWidget(listPlace, 1);

  auto* bottom = new QWidget;
  auto* bottomBox = new QVBoxLayout(bottom);
  bottomBox->setContentsMargins(kScreenMargin, 8, kScreenMargin, kScreenMargin);
  bottomBox->setSpacing(8);
  Rectangle5 = new TClickRectangle;
  Label2 = SetUpTextButton(Rectangle5, UIText(TUIText::ButtonSelect), kAccent, kWhite);
  bottomBox->addWidget(Rectangle5);
  auto* tools = new QGridLayout;
  tools->setSpacing(6);
  Button1 = MakeToolButton("back", UIText(TUIText::Back));
  Button4 = MakeToolButton("tab_home", UIText(TUIText::Home));
  Button5 = MakeToolButton("star", UIText(TUIText::Pictures));
  Button6 = MakeToolButton("import", UIText(TUIText::Downloads));
  Button7 = MakeToolButton("copy", UIText(TUIText::Documents));
  int place = 0;
  for (TClickRectangle* button : {Button1, Button4, Button5, Button6, Button7}) {
    tools->addWidget(button, 0, place);
    tools->setColumnStretch(place++, 1);
  }
  bottomBox->addLayout(tools);
  column->addWidget(bottom);
  Label17->setText(UIText(TUIText::SelectFile));

  FLoadProc = [this](const std::string& path) { LoadFolder(path, true); };
  Rectangle5->OnClick = [this] { GuardedCall([this] { Button3Click(); }); };
  Button1->OnClick = [this] { GuardedCall([this] { Button1Click(); }); };
  Button4->OnClick = [this] { GuardedCall([this] { TFolder::GetPermissionsHomePath(FLoadProc); }); };
  Button5->OnClick = [this] { GuardedCall([this] { TFolder::GetPermissionsPicturesPath(FLoadProc); }); };
  Button6->OnClick = [this] { GuardedCall([this] { TFolder::GetPermissionsDownloadsPath(FLoadProc); }); };
  Button7->OnClick = [this] { GuardedCall([this] { TFolder::GetPermissionsDocumentsPath(FLoadProc); }); };
}

void TExplorerForm::SupplyRow(int index, TRecyclerViewFrame::TRecyclerControl& item) {
  if (index < 0 || index >= std::ssize(FEntries)) return;
  TExplorerRow* row = nullptr;
  // A row the list hid is free; one never shown yet is not in the pool.
  for (TExplorerRow* candidate : FRows) {
    if (candidate->isHidden()) {
      row = candidate;
      break;
    }
  }
  if (row == nullptr) {
    row = new TExplorerRow(this);
    row->hide();
    // Set once: a click that lists another folder reuses the row it came from.
    row->OnClick = [this, row] { GuardedCall([this, row] { RowClick(row); }); };
    FRows.push_back(row);
  }
  const TEntry& entry = FEntries[static_cast<size_t>(index)];
  row->Entry = index;
  const auto [icon, color] = EntryIcon(entry.Kind);
  row->Icon->Data = KitIcon(icon);
  row->Icon->SetFillColor(color);
  row->Caption->setText(entry.Text);
  row->FillColor = entry.Kind == kFileEntry && entry.Path == FSelected ? kSecondaryFill : kSurface;
  row->update();
  item.Control = row;
}

bool TExplorerForm::eventFilter(QObject* watched, QEvent* event) {
  // The list's rows take no pointer input of their own: the double click
  // reaches the list's viewport.
  if (watched == ListBox1->ScrollBox->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* click = static_cast<QMouseEvent*>(event);
    const QPoint at =
        ListBox1->Content->mapFrom(ListBox1->ScrollBox->viewport(), click->position().toPoint());
    for (QWidget* w = ListBox1->Content->childAt(at); w != nullptr && w != ListBox1->Content;
         w = w->parentWidget()) {
      const auto* row = dynamic_cast<TExplorerRow*>(w);
      if (row == nullptr || row->Entry < 0 || row->Entry >= std::ssize(FEntries)) continue;
      const TEntry entry = FEntries[static_cast<size_t>(row->Entry)];
      if (entry.Kind == kFileEntry) GuardedCall([&] { OpenFile(entry.Path); });
      return true;
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void TExplorerForm::RowClick(const TExplorerRow* row) {
  if (row->Entry < 0 || row->Entry >= std::ssize(FEntries)) return;
  const TEntry entry = FEntries[static_cast<size_t>(row->Entry)];
  ItemClick(entry.Path, entry.Kind);
}

TExplorerRow* TExplorerForm::RowOf(int index) {
  if (index < 0 || index >= std::ssize(FEntries)) return nullptr;
  TScrollBox* box = ListBox1->ScrollBox;
  const int top = index * kItemHeight;
  QScrollBar* bar = box->verticalScrollBar();
  if (top < bar->value()) bar->setValue(top);
  if (top + kItemHeight > bar->value() + box->viewport()->height())
    bar->setValue(top + kItemHeight - box->viewport()->height());
  ListBox1->Content->UpdateControls();
  return static_cast<TExplorerRow*>(ListBox1->Content->Item(index).Control.data());
}

void TExplorerForm::ShowEntries() {
  ListBox1->ScrollBox->verticalScrollBar()->setValue(0);
  // Every row is handed back first: each entry gets its row afresh.
  ListBox1->Content->SetControlsCount(static_cast<int32_t>(FEntries.size()));
  ListBox1->Content->UpdateControls();
  EmptyState->setVisible(FEntries.empty());
}

void TExplorerForm::SelectFile(TFileNameProc proc) { Start(std::move(proc), 1, UIText(TUIText::SelectFile)); }

void TExplorerForm::SelectFolder(TFileNameProc proc) {
  Start(std::move(proc), 2, UIText(TUIText::SelectFolderTitle));
}

void TExplorerForm::Start(TFileNameProc proc, uint8_t selectType, const QString& title) {
  Label17->setText(title);
  const bool otherKind = FSelectType != selectType;
  const bool pickedFolders = FSelectType == 2;
  FProc = std::move(proc);
  FHistory.clear();
  FSelected.clear();
  FSelectType = selectType;
  if (FSelectedDirectory.empty()) {
    TFolder::GetPermissionsDocumentsPath([this](const std::string& path) {
      std::error_code error;
      // A home without a Documents folder: the picker starts at home.
      LoadFolder(std::filesystem::is_directory(path, error) ? path : TFolder::GetHomePath(), true);
      Show();
    });
    return;
  }
  if (selectType == 2) FSelected = FSelectedDirectory;
  // Files are listed only when a file is picked: a folder pick before left
  // them out.
  if (otherKind && pickedFolders) {
    LoadFolder(FSelectedDirectory, true);
  } else {
    ShowEntries();
  }
  Show();
}

void TExplorerForm::AddEntry(const QString& text, const std::string& path, int kind) {
  FEntries.push_back({text, path, kind});
}

void TExplorerForm::LoadFolder(const std::string& path, bool addToHistory) {
  if (addToHistory && path != FSelectedDirectory) FHistory.push_back(path);
  FSelectedDirectory = path;
  FEntries.clear();
  // Shown also when a folder cannot be listed: what was read so far.
  struct TShown {
    TExplorerForm* Form;
    ~TShown() { Form->ShowEntries(); }
  } shown{this};
  if (path.empty()) {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
      if (volume.isValid() && volume.isReady())
        AddEntry(volume.rootPath(), volume.rootPath().toStdString(), kFolderEntry);
    return;
  }
  const std::string last = LastElement(path);
  AddEntry(QString::fromStdString(last.empty() ? path : last), fs::path(path).parent_path().string(),
           kUpEntry);
  std::vector<fs::directory_entry> files;
  // An unreadable folder raises the library's error, which the core shows.
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
    std::error_code error;
    if (entry.is_directory(error)) {
      const std::string name = entry.path().filename().string();
      AddEntry(QString::fromStdString(name.empty() ? entry.path().string() : name), entry.path().string(),
               kFolderEntry);
    } else if (FSelectType == 1) {
      files.push_back(entry);
    }
  }
  for (const fs::directory_entry& entry : files)
    AddEntry(QString::fromStdString(entry.path().filename().string()), entry.path().string(), kFileEntry);
}

void TExplorerForm::ItemClick(const std::string& path, int kind) {
  if (kind == kFileEntry) {
    FSelected = path;
    for (TExplorerRow* row : FRows) {
      if (row->isHidden() || row->Entry < 0 || row->Entry >= std::ssize(FEntries)) continue;
      const TEntry& entry = FEntries[static_cast<size_t>(row->Entry)];
      row->FillColor = entry.Kind == kFileEntry && entry.Path == FSelected ? kSecondaryFill : kSurface;
      row->update();
    }
    return;
  }
  FSelected = FSelectType == 2 ? path : std::string();
  LoadFolder(path, true);
}

void TExplorerForm::Button3Click() {
  if (FSelected.empty()) return;
  const std::string chosen = FSelected;
  if (FProc) FProc(chosen);
  UI().Backward();
}

void TExplorerForm::Button1Click() {
  if (FHistory.size() < 2) return;
  FHistory.pop_back();
  LoadFolder(FHistory.back(), false);
}

void RegisterExplorerScreen() {
  RegisterScreen(TScreenSlot::Explorer, [] { return new TExplorerForm; });
}
