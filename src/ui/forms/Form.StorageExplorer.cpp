#include "Form.StorageExplorer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.ScrollBox.h"
#include "UI.StorageSize.h"

namespace {

constexpr int kCardArcSide = 64;
constexpr int kTabHeight = 49;
constexpr int kSortBoxHeight = 36;
enum TSortOrder { kByName = 0, kBySize = 1, kByDate = 2 };

// Ascending, the letters a to z without regard to case; other code units
// compared as they are; a prefix before the longer name.
bool NameBefore(const std::string& a, const std::string& b) {
  const std::u16string x = QString::fromStdString(a).toStdU16String();
  const std::u16string y = QString::fromStdString(b).toStdU16String();
  const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                      [&](char16_t l, char16_t r) { return fold(l) < fold(r); });
}

TKitChoice* MakeSortBox() {
  auto* box = new TKitChoice;
  for (TUIText text : {TUIText::Name, TUIText::Size, TUIText::Date}) box->addItem(UIText(text));
  box->setMinimumHeight(kSortBoxHeight);
  return box;
}

QWidget* MakeTab(TKitChoice* sortBox, TListStatesFrame* list) {
  auto* tab = new QWidget;
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(6);
  if (sortBox != nullptr) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
    line->addStretch();
    line->addWidget(sortBox);
    column->addLayout(line);
  }
  column->addWidget(list, 1);
  return tab;
}

}  // namespace

TStorageExplorerForm::TStorageExplorerForm() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);
  NavigationBar = AddMenuBar(column, UIText(TUIText::Storage));

  // The usage card.
  MiddleRectangle = new TClickRectangle;
  MiddleRectangle->FillColor = kWhite;
  MiddleRectangle->StrokeColor = kStroke;
  MiddleRectangle->XRadius = MiddleRectangle->YRadius = kCardRadius;
  auto* card = new QHBoxLayout(MiddleRectangle);
  card->setContentsMargins(12, 10, 12, 10);
  card->setSpacing(12);
  Circle = MakeShareRing(kCardArcSide, kTypeSmall, PercentsText);
  card->addWidget(Circle);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  HowMuchIsFreeLabel = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  HowMuchIsFreeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  ControlStorageLabel = new TClickRectangle;
  ControlStorageLabel->FillColor = 0;
  auto* manage = new QHBoxLayout(ControlStorageLabel);
  manage->setContentsMargins(0, 0, 0, 0);
  QLabel* manageText = MakeLabel(nullptr, UIText(TUIText::ManageStorage), kTypeSmall, kAccent);
  manageText->setAttribute(Qt::WA_TransparentForMouseEvents);
  manage->addWidget(manageText);
  texts->addStretch();
  texts->addWidget(HowMuchIsFreeLabel);
  texts->addWidget(ControlStorageLabel, 0, Qt::AlignLeft);
  texts->addStretch();
  card->addLayout(texts, 1);
  auto* cardRow = new QHBoxLayout;
  cardRow->setContentsMargins(kScreenMargin, 0, kScreenMargin, 8);
  cardRow->addWidget(MiddleRectangle);
  column->addLayout(cardRow);

  edtSearch = new TFileSearchEdit;
  ClearEditButton1 = edtSearch->ClearButton;
  auto* searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(kScreenMargin, 0, kScreenMargin, kSpaceSmall);
  searchRow->addWidget(edtSearch);
  column->addLayout(searchRow);

  FilesView = new TScrollViewFrame;
  SelfView = new TScrollViewFrame;
  LastView = new TScrollViewFrame;
  cbbFilterFile = MakeSortBox();
  cbbSave = MakeSortBox();
  TabControl = new QTabWidget;
  TabControl->setDocumentMode(true);
  TabControl->tabBar()->setExpanding(true);
  TabControl->tabBar()->setUsesScrollButtons(false);
  TabControl->tabBar()->setElideMode(Qt::ElideRight);
  ApplyAppStyle(TabControl, "TabControlstyleMainMenu");
  // The tab widget places its pages under the strip's size hint, so the
  // height is the tabs' own, not a minimum the strip would draw over them.
  TabControl->tabBar()->setStyleSheet(
      QString("QTabBar::tab { padding-top: 0; padding-bottom: 0; height: %1px; }").arg(kTabHeight));
  FilesStates = new TListStatesFrame(FilesView, "storage", UIText(TUIText::EmptyFolder));
  SelfStates = new TListStatesFrame(SelfView, "storage", UIText(TUIText::EmptyFolder));
  LastStates = new TListStatesFrame(LastView, "storage", UIText(TUIText::EmptyFolder));
  TabItem1 = MakeTab(cbbFilterFile, FilesStates);
  TabItem2 = MakeTab(cbbSave, SelfStates);
  TabItem3 = MakeTab(nullptr, LastStates);
  TabControl->addTab(TabItem1, UIText(TUIText::Files));
  TabControl->addTab(TabItem2, UIText(TUIText::MyFiles));
  TabControl->addTab(TabItem3, UIText(TUIText::StorageLast));
  TabControl->setCurrentIndex(0);
  column->addWidget(TabControl, 1);

  NavigationFrame = new TStorageNavigationFrame;
  NavigationFrame->SetActiveTab(0);
  column->addWidget(NavigationFrame);

  PickerView = new TPickerViewFrame(this);
  PickerView->hide();
  ActionsFrame = new TStorageFileActionsFrame(PickerView);
  ActionsFrame->hide();
  ActionsFrame->resize(kWidth, ActionsFrame->MenuHeight());

  NavigationBar->ActionButton->OnClick = [] { GuardedCall([] { UI().ShowQuickAccess(); }); };
  MiddleRectangle->OnClick = [this] { GuardedCall([this] { Image7Click(); }); };
  ControlStorageLabel->OnClick = [this] { GuardedCall([this] { Image7Click(); }); };
  NavigationFrame->CreateLayout->OnClick = [this] { GuardedCall([this] { Image6Click(); }); };
  ActionsFrame->CopyAddressRectangle->OnClick = [this] { GuardedCall([this] { ClickImageMenu(); }); };
  ActionsFrame->Rectangle1->OnClick = [this] { GuardedCall([this] { ClickFileMenu(); }); };
  ActionsFrame->ClosedBarFrame1->BackButton->OnClick = [this] { CloseMultiView(); };
  QObject::connect(edtSearch, &QLineEdit::textChanged, this,
                   [this] { GuardedCall([this] { ApplyFilter(); }); });
  cbbFilterFile->OnChange = [this] { GuardedCall([this] { cbbFilterFileChange(); }); };
  cbbSave->OnChange = [this] { GuardedCall([this] { cbbSaveChange(); }); };
  for (TScrollViewFrame* list : {FilesView, SelfView, LastView}) {
    list->Content->installEventFilter(this);
    // The viewport moving ends a row's press effect at once.
    QObject::connect(list->ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { Ani.Leave(true); });
  }
  InstallStorageBackKeys(this);
  SetStorageScope(Queries::TStorage());
}

void TStorageExplorerForm::SetStorageScope(const Queries::TStorage& storage) {
  if (storage.StorageID == 0) {
    Circle->SetEndAngle(0);
    // No storage yet: an empty ring, and words instead of a size.
    PercentsText->setText(SharePercent(0, 0));
    HowMuchIsFreeLabel->setText(UIText(TUIText::NoStorageYet));
    return;
  }
  Circle->SetEndAngle(ShareSweep(storage.UsedKb, storage.SizeKb));
  PercentsText->setText(SharePercent(storage.UsedKb, storage.SizeKb));
  HowMuchIsFreeLabel->setText(SizeOfText(storage.UsedKb, storage.SizeKb));
}

void TStorageExplorerForm::SetFiles(const std::vector<Queries::TFileItem>& files) {
  Files = files;
  // After the current call: each queued rebuild takes the files current then.
  QTimer::singleShot(0, this, [this] { GuardedCall([this] { RebuildLists(); }); });
}

void TStorageExplorerForm::DoSelectFile(const std::string& fileName, int32_t targetID) {
  if (targetID != kUploadCode && targetID != kUploadOtherCode) return;
  UI().ShowAddStorageFile(fileName);
}

std::vector<TFileItemFrame*> TStorageExplorerForm::Rows(const TScrollViewFrame* list) {
  std::vector<TFileItemFrame*> rows;
  for (QObject* child : list->Content->children())
    if (auto* row = dynamic_cast<TFileItemFrame*>(child)) rows.push_back(row);
  return rows;
}

void TStorageExplorerForm::AddRow(TScrollViewFrame* list, size_t index) {
  auto* row = new TFileItemFrame(list->Content);
  row->Tag = static_cast<int32_t>(index);
  row->SetFileItem(Files[index]);
  row->OnMouseDown = [this](TFileItemFrame* pressed, QPointF point) {
    Ani.Start(pressed->Rectangle1, point);
  };
  row->OnMouseUp = [this](TFileItemFrame*) { Ani.Leave(false); };
  row->OnClick = [this, row] {
    const auto index = static_cast<size_t>(row->Tag);
    if (index < Files.size()) GuardedCall([id = Files[index].FileID] { AppCore().ShowStorageFile(id); });
  };
  row->show();
}

void TStorageExplorerForm::RebuildLists() {
  Ani.Cancel();
  const int64_t self = AppCore().GetAccountID();
  std::vector<size_t> newest(Files.size());
  std::iota(newest.begin(), newest.end(), size_t{0});
  std::stable_sort(newest.begin(), newest.end(),
                   [this](size_t a, size_t b) { return Files[a].CreationTime > Files[b].CreationTime; });
  if (newest.size() > kLastCount) newest.resize(kLastCount);
  for (TScrollViewFrame* list : {FilesView, SelfView, LastView}) {
    list->Content->setUpdatesEnabled(false);
    ScrollBoxScrollTo(list->ScrollBox, 0, 0, false);
    list->Content->Clear();
  }
  for (size_t i = 0; i < Files.size(); ++i) {
    AddRow(FilesView, i);
    if (Files[i].OwnerID == self) AddRow(SelfView, i);
  }
  for (size_t i : newest) AddRow(LastView, i);
  SortList(FilesView, cbbFilterFile->currentIndex());
  SortList(SelfView, cbbSave->currentIndex());
  FFilesKnown = true;
  ApplyFilter();
  for (TScrollViewFrame* list : {FilesView, SelfView, LastView}) list->Content->setUpdatesEnabled(true);
}

void TStorageExplorerForm::SortList(TScrollViewFrame* list, int order) {
  if (order != kByName && order != kBySize && order != kByDate) return;
  std::vector<TFileItemFrame*> rows = Rows(list);
  const auto fileOf = [this](const TFileItemFrame* row) -> const Queries::TFileItem& {
    return Files[static_cast<size_t>(row->Tag)];
  };
  std::sort(rows.begin(), rows.end(), [&](const TFileItemFrame* a, const TFileItemFrame* b) {
    const Queries::TFileItem& x = fileOf(a);
    const Queries::TFileItem& y = fileOf(b);
    switch (order) {
      case kByName: return NameBefore(x.FileName, y.FileName);
      case kBySize: return x.FileSize > y.FileSize;
      default: return x.CreationTime > y.CreationTime;
    }
  });
  // The same rows, moved: each raised in turn goes to the end of the stack.
  list->Content->setUpdatesEnabled(false);
  for (TFileItemFrame* row : rows) row->raise();
  list->Content->DoRealign();
  list->Content->setUpdatesEnabled(true);
}

void TStorageExplorerForm::ApplyFilter() {
  const QString search = edtSearch->text().toUpper();
  for (TScrollViewFrame* list : {FilesView, SelfView, LastView}) {
    list->Content->setUpdatesEnabled(false);
    for (TFileItemFrame* row : Rows(list))
      row->setVisible(FileMatches(Files[static_cast<size_t>(row->Tag)], search));
    list->Content->DoRealign();
    list->Content->setUpdatesEnabled(true);
  }
  if (!FFilesKnown) return;
  const auto nothingShown = [](const TScrollViewFrame* list) {
    const std::vector<TFileItemFrame*> rows = Rows(list);
    return std::all_of(rows.begin(), rows.end(), [](const TFileItemFrame* row) { return row->isHidden(); });
  };
  FilesStates->ShowAnswer(nothingShown(FilesView));
  SelfStates->ShowAnswer(nothingShown(SelfView));
  LastStates->ShowAnswer(nothingShown(LastView));
}

void TStorageExplorerForm::CloseMultiView() {
  ClearFormFocus(this);
  PickerView->Close();
}

void TStorageExplorerForm::Image6Click() { PickerView->ShowFrame(this, ActionsFrame, false); }

void TStorageExplorerForm::ClickImageMenu() {
  CloseMultiView();
  UI().ShowOpenPhoto(kUploadCode);
}

void TStorageExplorerForm::ClickFileMenu() {
  CloseMultiView();
  UI().ShowOpenFile("*/*", kUploadCode);
}

void TStorageExplorerForm::Image7Click() { UI().ShowStorageSettings(); }
void TStorageExplorerForm::cbbFilterFileChange() { SortList(FilesView, cbbFilterFile->currentIndex()); }
void TStorageExplorerForm::cbbSaveChange() { SortList(SelfView, cbbSave->currentIndex()); }

void TStorageExplorerForm::closeEvent(QCloseEvent* event) {
  CloseMultiView();
  TBaseForm::closeEvent(event);
}

void TStorageExplorerForm::keyReleaseEvent(QKeyEvent* event) {
  if (!StorageBackspaceReleased(this, event)) TBaseForm::keyReleaseEvent(event);
}

bool TStorageExplorerForm::eventFilter(QObject* watched, QEvent* event) {
  // A tab shown the first time gives its list a new width: the rows follow it.
  if (event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    for (TScrollViewFrame* list : {FilesView, SelfView, LastView})
      if (watched == list->Content && resize->oldSize().width() != resize->size().width())
        QTimer::singleShot(0, list->Content, [content = list->Content] { content->DoRealign(); });
  }
  return TBaseForm::eventFilter(watched, event);
}

void RegisterStorageExplorerScreen() {
  RegisterScreen(TScreenSlot::StorageExplorer, [] { return new TStorageExplorerForm; });
}
