/*
 * Drives the storage explorer through clicks, typing and direct calls, then checks its file lists,
 * usage card, upload menu and tab layout. The fixture gives the core a set of files, opens the
 * form, lets the event loop run and empties the record of calls, so that a test compares just the
 * calls its own actions cause. Lists are read back as the names of their visible rows. Rows are
 * built when the event loop next runs, so a test that hands files over itself must process events
 * before reading them.
 */
#include "Form.StorageExplorer.h"

#include "KitFieldClicks.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "StorageTestSupport.h"

namespace {

class StorageExplorerTest : public StorageFormsTest {
 protected:
  void SetUp() override {
    StorageFormsTest::SetUp();
    RegisterStorageExplorerScreen();
  }
  // Returns with the form shown, its lists built and the record of calls empty. The qualified
  // TUICore:: calls run the base versions and bypass overrides in derived UI classes. Without the
  // event processing the lists would still be unbuilt.
  TStorageExplorerForm* Show(const std::vector<Queries::TFileItem>& files,
                             const Queries::TStorage& storage = Queries::TStorage()) {
    StorageCore->Files = files;
    UI->TUICore::SetStorageScope(storage);
    UI->TUICore::ShowStorage();
    QCoreApplication::processEvents();
    TakeCalls();
    return Active<TStorageExplorerForm>();
  }
  // The file names a list shows, top to bottom.
  static std::vector<std::string> Names(const TScrollViewFrame* list) {
    std::vector<std::string> names;
    // Visibility is asked relative to the list's content, so a list on a tab that is not current
    // still reports its rows, while rows hidden by the search are left out.
    for (TFileItemFrame* row : TStorageExplorerForm::Rows(list))
      if (row->isVisibleTo(list->Content)) names.push_back(row->TagString.toStdString());
    return names;
  }
};

TEST_F(StorageExplorerTest, TheListsAreBuiltAfterTheCallFromTheFilesOfThatMoment) {
  TStorageExplorerForm* form = Show({});
  ASSERT_NE(form, nullptr);
  form->SetFiles({StoredFile(1, "first.txt", 100)});
  // The second call comes before the event loop runs, so nothing is built yet, and what is built
  // afterwards must come from this set: first.txt may not appear on any list.
  form->SetFiles({StoredFile(2, "second.txt", 100)});
  EXPECT_TRUE(TStorageExplorerForm::Rows(form->FilesView).empty());
  QCoreApplication::processEvents();
  for (const TScrollViewFrame* list : {form->FilesView, form->SelfView, form->LastView})
    EXPECT_EQ(Names(list), (std::vector<std::string>{"second.txt"}));
}

TEST_F(StorageExplorerTest, TheTabsHoldAllFilesTheOwnOnesAndTheTenNewest) {
  std::vector<Queries::TFileItem> files;
  // The third argument grows from 100 for f0 to 111 for f11. The last tab orders by it downwards
  // and stops at ten rows, f11 (111) to f2 (102), which leaves out f1, f0 and other.txt with its
  // 50.
  for (int i = 0; i < 12; ++i) files.push_back(StoredFile(i + 1, "f" + std::to_string(i), 100 + i));
  // The 99 is what keeps this file off the own list: the first tab has 13 rows, the second 12.
  files.push_back(StoredFile(20, "other.txt", 50, 10, 99));
  TStorageExplorerForm* form = Show(files);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Names(form->FilesView).size(), 13u);
  const std::vector<std::string> own = Names(form->SelfView);
  EXPECT_EQ(own.size(), 12u);
  EXPECT_EQ(std::count(own.begin(), own.end(), "other.txt"), 0);
  EXPECT_EQ(Names(form->LastView),
            (std::vector<std::string>{"f11", "f10", "f9", "f8", "f7", "f6", "f5", "f4", "f3", "f2"}));
  // Showing the screen again without files must leave no rows from the showing before.
  form = Show({});
  for (const TScrollViewFrame* list : {form->FilesView, form->SelfView, form->LastView})
    EXPECT_TRUE(Names(list).empty());
}

TEST_F(StorageExplorerTest, TheSortBoxesMoveTheRowsOfTheirList) {
  TStorageExplorerForm* form = Show(
      {StoredFile(1, "B.txt", 300, 10), StoredFile(2, "a.txt", 100, 30), StoredFile(3, "c.txt", 200, 20)});
  ASSERT_NE(form, nullptr);
  const std::vector<TFileItemFrame*> before = TStorageExplorerForm::Rows(form->FilesView);
  // Index 1 orders by the third argument (100, 200, 300), index 2 by the fourth (10, 20, 30) and
  // index 0 by name regardless of case, since a plain character comparison would put B.txt first.
  // Neighbouring rows expect different orders, so a box that does nothing cannot pass.
  const struct {
    int Index;
    std::vector<std::string> Order;
  } cases[] = {
      {1, {"a.txt", "c.txt", "B.txt"}}, {2, {"B.txt", "c.txt", "a.txt"}}, {0, {"a.txt", "B.txt", "c.txt"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    // Chosen as a user does: the sort box drops its options down, a tap takes one.
    ClickThroughWindow(form->cbbFilterFile);
    ASSERT_EQ(form->cbbFilterFile->count(), 3);
    ClickOption(form->cbbFilterFile, c.Index);
    EXPECT_EQ(form->cbbFilterFile->currentIndex(), c.Index);
    EXPECT_EQ(Names(form->FilesView), c.Order);
    form->cbbSave->setCurrentIndex(c.Index);
    EXPECT_EQ(Names(form->SelfView), c.Order);
  }
  // Moved, not made again.
  std::vector<TFileItemFrame*> after = TStorageExplorerForm::Rows(form->FilesView);
  // Both vectors are sorted by address because the order on screen has changed; equality then
  // means the same row widgets are still in use.
  std::sort(after.begin(), after.end());
  std::vector<TFileItemFrame*> sorted = before;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(after, sorted);
}

TEST_F(StorageExplorerTest, TheSearchMatchesNameAndDescriptionUpperCasedOnEveryList) {
  TStorageExplorerForm* form =
      Show({StoredFile(1, "report.pdf", 300), StoredFile(2, "notes.txt", 200, 10, 7, "my pdf"),
            StoredFile(3, "ab", 100, 10, 7, "cd"), StoredFile(4, "photo.png", 50)});
  ASSERT_NE(form, nullptr);
  // "PDF" finds report.pdf by its name and notes.txt by its description. "bc" matches only across
  // the seam of "ab" and "cd", so name and description are searched as one string with nothing
  // between them. An empty search brings back all four rows, in name order.
  const struct {
    QString Search;
    std::vector<std::string> Shown;
  } cases[] = {{"PDF", {"notes.txt", "report.pdf"}},
               {"bc", {"ab"}},
               {"nothing", {}},
               {"", {"ab", "notes.txt", "photo.png", "report.pdf"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Search.toStdString());
    TypeText(form->edtSearch, c.Search);
    EXPECT_EQ(Names(form->FilesView), c.Shown);
    EXPECT_EQ(Names(form->SelfView), c.Shown);
    EXPECT_EQ(form->ClearEditButton1->isVisibleTo(form), !c.Search.isEmpty());
  }
}

TEST_F(StorageExplorerTest, TheUsageCardSaysThereIsNoStorageWithoutOne) {
  TStorageExplorerForm* form = Show({StoredFile(1, "a.txt", 1)});
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->PercentsText->text(), "0%");
  EXPECT_EQ(form->HowMuchIsFreeLabel->text(), QString::fromStdString(GetUIText(TUIText::NoStorageYet)));
  // A default storage has no size to divide by, so the arc must come out as 0; the files are
  // listed all the same.
  EXPECT_EQ(form->Circle->EndAngle(), 0);
  EXPECT_EQ(Names(form->FilesView), (std::vector<std::string>{"a.txt"}));
  Queries::TStorage storage;
  storage.StorageID = 1;
  storage.SizeKb = 400 * 1024;
  storage.UsedKb = 100 * 1024;
  // The open form must take the new storage at once, with no second showing: 100 of 400 MB is 25%,
  // a quarter of the ring, 90 degrees.
  UI->TUICore::SetStorageScope(storage);
  EXPECT_EQ(form->PercentsText->text(), "25%");
  EXPECT_EQ(form->HowMuchIsFreeLabel->text(), "100 MB / 400 MB");
  EXPECT_NEAR(form->Circle->EndAngle(), 90, 0.01);
}

TEST_F(StorageExplorerTest, ARowOpensItsFileAndTheCardAndBarOpenTheirScreens) {
  TStorageExplorerForm* form = Show({StoredFile(5, "a.txt", 2), StoredFile(9, "b.txt", 1)});
  ASSERT_NE(form, nullptr);
  // Rows stand in name order, so index 1 is b.txt with ID 9. Ordered by the third argument, 2 and
  // 1, it would be the other file.
  Tap(TStorageExplorerForm::Rows(form->FilesView)[1]);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ShowStorageFile 9"}));
  Tap(form->MiddleRectangle);
  Tap(form->ControlStorageLabel);
  Tap(form->NavigationFrame->SettingsLayout);
  Tap(form->NavigationBar->ActionButton);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.ShowStorageSettings", "UI.ShowStorageSettings",
                                                   "UI.ShowStorageSettings", "UI.ShowQuickAccess"}));
}

TEST_F(StorageExplorerTest, TheUploadMenuAsksForADialogAndOnlyCodes200And201OpenTheUpload) {
  TStorageExplorerForm* form = Show({});
  ASSERT_NE(form, nullptr);
  // Entries are pointers to members, applied to the form's own menu in the loop. The menu must
  // close on the tap, and the dialog is asked for with code 200.
  const struct {
    TClickRectangle* TStorageFileActionsFrame::*Entry;
    const char* Call;
  } entries[] = {{&TStorageFileActionsFrame::CopyAddressRectangle, "UI.ShowOpenPhoto 200"},
                 {&TStorageFileActionsFrame::Rectangle1, "UI.ShowOpenFile */* 200"}};
  for (const auto& e : entries) {
    SCOPED_TRACE(e.Call);
    Tap(form->NavigationFrame->CreateLayout);
    ASSERT_TRUE(form->PickerView->IsShowFrame(form->ActionsFrame));
    Tap(form->ActionsFrame->*e.Entry);
    EXPECT_FALSE(form->PickerView->IsShowFrame(form->ActionsFrame));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{e.Call}));
  }
  Tap(form->NavigationFrame->CreateLayout);
  Tap(form->ActionsFrame->ClosedBarFrame1->BackButton);
  EXPECT_FALSE(form->PickerView->IsShowFrame(form->ActionsFrame));
  // Of the five codes just 200 and 201 open the upload, hence two equal calls. The record was last
  // emptied before the menu's Back button was tapped, so this also shows that closing the menu
  // calls nothing.
  for (int32_t code : {100, 199, 200, 201, 202}) form->DoSelectFile("/tmp/x.png", code);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.ShowAddStorageFile /tmp/x.png",
                                                   "UI.ShowAddStorageFile /tmp/x.png"}));
}

TEST_F(StorageExplorerTest, ALongNameIsShortenedInTheMiddleAndKeptWholeInTheTag) {
  const std::string name = "a-very-long-file-name-that-cannot-fit-in-one-row-of-the-list.txt";
  TStorageExplorerForm* form = Show({StoredFile(1, name, 1)});
  ASSERT_NE(form, nullptr);
  TFileItemFrame* row = TStorageExplorerForm::Rows(form->FilesView)[0];
  EXPECT_EQ(row->TagString.toStdString(), name);
  // The first twelve characters, "a-very-long-", and the extension must survive on the label; the
  // tag keeps the full name, which Names reads.
  EXPECT_TRUE(row->Label1->text().contains("..."));
  EXPECT_TRUE(row->Label1->text().startsWith(QString::fromStdString(name.substr(0, 12))));
  EXPECT_TRUE(row->Label1->text().endsWith(".txt"));
}

}  // namespace

TEST_F(StorageExplorerTest, TheTabStripLeavesTheSearchFieldAndTheSortBoxesClear) {
  TStorageExplorerForm* form = Show({});
  ASSERT_NE(form, nullptr);
  const QWidget* window = form->window();
  // The widgets have different parents, so their tops are compared in the window's coordinates.
  const auto top = [window](const QWidget* w) { return w->mapTo(window, QPoint(0, 0)).y(); };
  const QTabBar* strip = form->TabControl->tabBar();
  EXPECT_EQ(strip->height(), 49);
  EXPECT_GE(top(strip) - (top(form->edtSearch) + form->edtSearch->height()), kSpaceSmall);
  for (int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    form->TabControl->setCurrentIndex(tab);
    // The newly chosen tab is laid out before its sort box is measured.
    QCoreApplication::processEvents();
    const TKitChoice* sortBox = tab == 0 ? form->cbbFilterFile : form->cbbSave;
    EXPECT_GE(top(sortBox), top(strip) + strip->height());
  }
}
