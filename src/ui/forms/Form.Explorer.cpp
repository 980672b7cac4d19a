#include "Form.Explorer.h"

#include <QGridLayout>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <filesystem>

#include "Lib.Folders.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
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
constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

QIcon EntryIcon(int kind) {
  switch (kind) {
    case TExplorerForm::kFileEntry: return KitQIcon("copy", kEntryIconSide, kSecondary);
    case TExplorerForm::kUpEntry: return KitQIcon("back", kEntryIconSide, kAccent);
    default: return KitQIcon("storage", kEntryIconSide, kAccent);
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

TExplorerForm::TExplorerForm() {
  QVBoxLayout* column = MakePageColumn(this);
  resize(kWidth, kHeight);
  SetWindowColor(this, kWhite);
  auto* header = new TRectangle;
  header->FillColor = kAccent;
  header->setFixedHeight(kHeaderHeight);
  auto* headerBox = new QVBoxLayout(header);
  headerBox->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  Label17 = MakeLabel(nullptr, {}, 20, kWhite);
  Label17->setAlignment(Qt::AlignCenter);
  SetTextWeightMedium(Label17);
  headerBox->addWidget(Label17);
  column->addWidget(header);

  ListBox1 = new QListWidget;
  ListBox1->setFrameShape(QFrame::NoFrame);
  ListBox1->setIconSize(QSize(kEntryIconSide - 3, kEntryIconSide));
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox1->setTextElideMode(Qt::ElideMiddle);
  ListBox1->setUniformItemSizes(true);
  SetWidgetFontSize(ListBox1, 15);
  // A folder with nothing to list says so over the list's place.
  auto* listPlace = new QWidget;
  auto* stack = new QGridLayout(listPlace);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(ListBox1, 0, 0);
  EmptyState = new TEmptyStateFrame("storage", UIText(658));
  stack->addWidget(EmptyState, 0, 0, Qt::AlignCenter);
  column->addWidget(listPlace, 1);

  auto* bottom = new QWidget;
  auto* bottomBox = new QVBoxLayout(bottom);
  bottomBox->setContentsMargins(kScreenMargin, 8, kScreenMargin, kScreenMargin);
  bottomBox->setSpacing(8);
  Rectangle5 = new TClickRectangle;
  Label2 = SetUpTextButton(Rectangle5, UIText(1102), kAccent, kWhite);
  bottomBox->addWidget(Rectangle5);
  auto* tools = new QGridLayout;
  tools->setSpacing(6);
  Button1 = MakeToolButton("back", UIText(8));
  Button4 = MakeToolButton("tab_home", UIText(278));
  Button5 = MakeToolButton("star", UIText(1103));
  Button6 = MakeToolButton("import", UIText(1104));
  Button7 = MakeToolButton("copy", UIText(674));
  int place = 0;
  for (TClickRectangle* button : {Button1, Button4, Button5, Button6, Button7}) {
    tools->addWidget(button, 0, place);
    tools->setColumnStretch(place++, 1);
  }
  bottomBox->addLayout(tools);
  column->addWidget(bottom);
  Label17->setText(UIText(1105));

  FLoadProc = [this](const std::string& path) { LoadFolder(path, true); };
  Rectangle5->OnClick = [this] { GuardedCall([this] { Button3Click(); }); };
  Button1->OnClick = [this] { GuardedCall([this] { Button1Click(); }); };
  Button4->OnClick = [this] { GuardedCall([this] { TFolder::GetPermissionsHomePath(FLoadProc); }); };
  Button5->OnClick = [this] { GuardedCall([this] { TFolder::GetPermissionsPicturesPath(FLoadProc); }); };
  Button6->OnClick = [this] { GuardedCall([this] { TFolder::GetPermissionsDownloadsPath(FLoadProc); }); };
  Button7->OnClick = [this] { GuardedCall([this] { TFolder::GetPermissionsDocumentsPath(FLoadProc); }); };
  QObject::connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    GuardedCall([&] { ItemClick(EntryPath(item), EntryKind(item)); });
  });
  QObject::connect(ListBox1, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    if (EntryKind(item) == kFileEntry) GuardedCall([&] { OpenFile(EntryPath(item)); });
  });
}

std::string TExplorerForm::EntryPath(const QListWidgetItem* item) {
  return item->data(kPathRole).toString().toStdString();
}

int TExplorerForm::EntryKind(const QListWidgetItem* item) { return item->data(kKindRole).toInt(); }

void TExplorerForm::SelectFile(TFileNameProc proc) { Start(std::move(proc), 1, UIText(1105)); }

void TExplorerForm::SelectFolder(TFileNameProc proc) {
  Start(std::move(proc), 2, UIText(1106));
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
    ListBox1->clearSelection();
  }
  Show();
}

void TExplorerForm::AddEntry(const QString& text, const std::string& path, int kind) {
  auto* item = new QListWidgetItem(EntryIcon(kind), text, ListBox1);
  item->setData(kPathRole, QString::fromStdString(path));
  item->setData(kKindRole, kind);
  item->setSizeHint(QSize(0, kItemHeight));
}

void TExplorerForm::LoadFolder(const std::string& path, bool addToHistory) {
  if (addToHistory && path != FSelectedDirectory) FHistory.push_back(path);
  FSelectedDirectory = path;
  ListBox1->setUpdatesEnabled(false);
  ListBox1->clear();
  // Turned back on also when a folder cannot be listed.
  struct TUpdatesOn {
    QWidget* List;
    ~TUpdatesOn() { List->setUpdatesEnabled(true); }
  } updatesOn{ListBox1};
  struct TEmptyShown {
    TExplorerForm* Form;
    ~TEmptyShown() { Form->EmptyState->setVisible(Form->ListBox1->count() == 0); }
  } emptyShown{this};
  if (path.empty()) {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
      if (volume.isValid() && volume.isReady()) AddEntry(volume.rootPath(), volume.rootPath().toStdString(), kFolderEntry);
    return;
  }
  const std::string last = LastElement(path);
  AddEntry(QString::fromStdString(last.empty() ? path : last), fs::path(path).parent_path().string(), kUpEntry);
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
